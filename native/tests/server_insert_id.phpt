--TEST--
qk_insert_id: identity values beyond 32 bits, a session without identity inserts, a statement that cannot be allocated
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
@qk_exec($l, "DROP TABLE srv_ident");
@qk_exec($l, "DROP TABLE srv_small");
qk_exec($l, "CREATE TABLE srv_ident (id BIGINT IDENTITY(2147483646, 1), v VARCHAR(10))");
qk_exec($l, "CREATE TABLE srv_small (id INTEGER IDENTITY, v VARCHAR(10))");

var_dump(qk_insert_id($l));
foreach (['a', 'b', 'c'] as $v) {
    qk_exec($l, "INSERT INTO srv_ident (v) VALUES ('$v')");
    var_dump(qk_insert_id($l));
}
qk_exec($l, "INSERT INTO srv_small (v) VALUES ('x')");
var_dump(qk_insert_id($l));

// Another session has not inserted anything.
$other = qk_connect($host, $user, $password, 1);
var_dump(qk_insert_id($other));

// The statement of the identity query cannot be allocated.
putenv('QKQCL_TEST_FAIL=qcl_alloc_stmt=-2');
var_dump(qk_insert_id($l));
putenv('QKQCL_TEST_FAIL=qcl_alloc_stmt=-1');
var_dump(qk_insert_id($l));
putenv('QKQCL_TEST_FAIL=qcl_exec_direct=-1');
var_dump(qk_insert_id($l));
putenv('QKQCL_TEST_FAIL=');
var_dump(qk_insert_id($l));
@qk_exec($l, "DROP TABLE srv_ident");
@qk_exec($l, "DROP TABLE srv_small");
?>
--EXPECTF--
int(0)
int(2147483646)
int(2147483647)
int(2147483648)
int(1)
int(0)

Warning: qk_insert_id(): qcl_alloc_stmt error 'Invalid Handle' in %s on line %d
bool(false)

Warning: qk_insert_id(): SQL error: %STest hook: qcl_alloc_stmt returned -1%S in %s on line %d
bool(false)

Warning: qk_insert_id(): SQL error: %STest hook: qcl_exec_direct returned -1%S in %s on line %d
bool(false)
int(1)
