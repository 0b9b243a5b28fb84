--TEST--
Transactions and options, PHP 7 builds: warnings for an unknown kind, an integer autocommit flag, failures
--SKIPIF--
<?php
if (!extension_loaded('qk')) die('skip qk extension not loaded');
if (PHP_VERSION_ID >= 80000) die('skip PHP 7 builds only');
?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
$r = qk_exec($l, "SELECT 1 AS one");

var_dump(qk_setoption($l, 3, 102, 0));
var_dump(qk_commit($r));

// Any nonzero integer switches autocommit on.
var_dump(qk_autocommit($l, 0), qk_autocommit($l));
var_dump(qk_autocommit($l, 7), qk_autocommit($l));

// Client failures give FALSE; these builds show only the client's message.
$calls = [
    ['qcl_set_con_attr', function () use ($l) { return qk_autocommit($l, 0); }],
    ['qcl_get_con_attr', function () use ($l) { return qk_autocommit($l); }],
    ['qcl_end_tran', function () use ($l) { return qk_commit($l); }],
    ['qcl_end_tran', function () use ($l) { return qk_rollback($l); }],
    ['qcl_set_con_attr', function () use ($l) { return qk_setoption($l, 1, 102, 0); }],
    ['qcl_set_stmt_attr', function () use ($r) { return qk_setoption($r, 2, 6, 0); }],
];
foreach ($calls as list($entry, $call)) {
    putenv("QKQCL_TEST_FAIL=$entry=-1");
    var_dump($call());
}
putenv("QKQCL_TEST_FAIL=");
echo qk_error(), ' ', qk_error($l), "\n";
?>
--EXPECTF--
Warning: qk_setoption(): Unknown option type in %s on line %d
bool(false)

Warning: qk_commit(): supplied resource is not a valid QK-Link resource in %s on line %d
bool(false)
bool(true)
int(0)
bool(true)
int(1)

Warning: qk_autocommit(): SQL error: Test hook: qcl_set_con_attr returned -1 in %s on line %d
bool(false)

Warning: qk_autocommit(): SQL error: Test hook: qcl_get_con_attr returned -1 in %s on line %d
bool(false)

Warning: qk_commit(): SQL error: Test hook: qcl_end_tran returned -1 in %s on line %d
bool(false)

Warning: qk_rollback(): SQL error: Test hook: qcl_end_tran returned -1 in %s on line %d
bool(false)

Warning: qk_setoption(): SQL error: Test hook: qcl_set_con_attr returned -1 in %s on line %d
bool(false)

Warning: qk_setoption(): SQL error: Test hook: qcl_set_stmt_attr returned -1 in %s on line %d
bool(false)
-9999 -9999
