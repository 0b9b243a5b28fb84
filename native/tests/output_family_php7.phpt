--TEST--
qk_result and qk_result_all, PHP 7 builds: any field argument that is not a string is a number; "no data" is FALSE
--SKIPIF--
<?php
if (!extension_loaded('qk')) die('skip qk extension not loaded');
if (PHP_VERSION_ID >= 80000) die('skip PHP 7 builds only');
?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
@qk_exec($l, "DROP TABLE of7_t");
qk_exec($l, "CREATE TABLE of7_t (id INTEGER, b BLOB)");
qk_exec($l, "INSERT INTO of7_t VALUES (1, 'abc')");

$r = qk_exec($l, "SELECT id, b FROM of7_t");
var_dump(qk_result($r, 1.9), qk_result($r, true), qk_result($r, '2'), qk_result($r, null));

foreach (['100', '-1'] as $code) {
    $r = qk_exec($l, "SELECT b FROM of7_t");
    qk_fetch_row($r);
    putenv("QKQCL_TEST_FAIL=qcl_get_data=$code");
    var_dump(qk_result($r, 'b'));
    putenv('QKQCL_TEST_FAIL=');
}
var_dump(qk_result($l, 1), qk_result_all($l));
qk_exec($l, "DROP TABLE of7_t");
?>
--EXPECTF--
Warning: qk_result(): Field 2 not found in %s on line %d

Warning: qk_result(): Field index is larger than the number of fields in %s on line %d
string(1) "1"
string(1) "1"
bool(false)
bool(false)
bool(false)

Warning: qk_result(): SQL error: Test hook: qcl_get_data returned -1 in %s on line %d
bool(false)

Warning: qk_result(): supplied resource is not a valid QK result resource in %s on line %d

Warning: qk_result_all(): supplied resource is not a valid QK result resource in %s on line %d
bool(false)
bool(false)
