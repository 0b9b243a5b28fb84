--TEST--
Transactions and options, PHP 8 builds: ValueError for an unknown kind, failures named by operation
--SKIPIF--
<?php
if (!extension_loaded('qk')) die('skip qk extension not loaded');
if (PHP_VERSION_ID < 80000) die('skip PHP 8 builds only');
?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
$r = qk_exec($l, "SELECT 1 AS one");

// The kind is tested before the resource is looked at.
foreach ([$l, $r] as $handle) {
    try {
        qk_setoption($handle, 3, 102, 0);
    } catch (ValueError $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
    }
}
try {
    qk_commit($r);
} catch (TypeError $e) {
    echo get_class($e), ': ', $e->getMessage(), "\n";
}

// Client failures are reported under the operation's name and give FALSE.
foreach ([
    ['qcl_set_con_attr', fn() => qk_autocommit($l, false)],
    ['qcl_get_con_attr', fn() => qk_autocommit($l)],
    ['qcl_end_tran', fn() => qk_commit($l)],
    ['qcl_end_tran', fn() => qk_rollback($l)],
    ['qcl_set_con_attr', fn() => qk_setoption($l, 1, 102, 0)],
    ['qcl_set_stmt_attr', fn() => qk_setoption($r, 2, 6, 0)],
] as [$entry, $call]) {
    putenv("QKQCL_TEST_FAIL=$entry=-1");
    var_dump($call());
}
putenv("QKQCL_TEST_FAIL=");
echo qk_error(), ' ', qk_error($l), "\n";

// An attribute the client does not know.
var_dump(qk_setoption($l, 1, 4242, 1));
?>
--EXPECTF--
ValueError: qk_setoption(): Argument #2 ($which) must be 1 for qcl_set_con_attr(), or 2 for qcl_set_stmt_attr()
ValueError: qk_setoption(): Argument #2 ($which) must be 1 for qcl_set_con_attr(), or 2 for qcl_set_stmt_attr()
TypeError: qk_commit(): supplied resource is not a valid QK-Link resource

Warning: qk_autocommit(): SQL error: [-9999]Test hook: qcl_set_con_attr returned -1 in Set autocommit in %s on line %d
bool(false)

Warning: qk_autocommit(): SQL error: [-9999]Test hook: qcl_get_con_attr returned -1 in Get commit status in %s on line %d
bool(false)

Warning: qk_commit(): SQL error: [-9999]Test hook: qcl_end_tran returned -1 in qcl_end_tran in %s on line %d
bool(false)

Warning: qk_rollback(): SQL error: [-9999]Test hook: qcl_end_tran returned -1 in qcl_end_tran in %s on line %d
bool(false)

Warning: qk_setoption(): SQL error: [-9999]Test hook: qcl_set_con_attr returned -1 in qcl_set_con_attr in %s on line %d
bool(false)

Warning: qk_setoption(): SQL error: [-9999]Test hook: qcl_set_stmt_attr returned -1 in qcl_set_stmt_attr in %s on line %d
bool(false)
-9999 -9999

Warning: qk_setoption(): SQL error: [%s]%s in qcl_set_con_attr in %s on line %d
bool(false)
