--TEST--
Catalog functions, PHP 8 builds: failures named by the member, names too long for 16 bits, argument errors
--SKIPIF--
<?php
if (!extension_loaded('qk')) die('skip qk extension not loaded');
if (PHP_VERSION_ID < 80000) die('skip PHP 8 builds only');
?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);

function attempt(callable $call) {
    try {
        $r = $call();
        echo is_resource($r) ? 'result' : var_export($r, true), "\n";
    } catch (Error $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
    }
}

// A failed call is reported with the statement's diagnostic and the member's name.
foreach ([
    'qcl_tables' => fn() => qk_tables($l),
    'qcl_columns' => fn() => qk_columns($l, null, 'S'),
    'qcl_columnprivileges' => fn() => qk_columnprivileges($l, null, 'S', 'T', 'C'),
    'qcl_foreignkeys' => fn() => qk_foreignkeys($l, null, 'S', 'T', '', 'S', 'U'),
    'qcl_primarykeys' => fn() => qk_primarykeys($l, null, 'S', 'T'),
    'qcl_procedurecolumns' => fn() => qk_procedurecolumns($l),
    'qcl_procedures' => fn() => qk_procedures($l),
    'qcl_specialcolumns' => fn() => qk_specialcolumns($l, 1, null, 'S', 'T', 0, 1),
    'qcl_statistics' => fn() => qk_statistics($l, null, 'S', 'T', 0, 1),
    'qcl_tableprivileges' => fn() => qk_tableprivileges($l, null, 'S', 'T'),
] as $entry => $call) {
    putenv("QKQCL_TEST_FAIL=$entry=-1");
    attempt($call);
}
// qk_tablename names the cursor move.
putenv('QKQCL_TEST_FAIL=');
$t = qk_tables($l);
putenv('QKQCL_TEST_FAIL=qcl_fetch_scroll=-1');
attempt(fn() => qk_tablename($t, 0));
putenv('QKQCL_TEST_FAIL=qcl_columns=0');

// qk_columns hands on byte lengths: 32767 bytes still fit, 32768 do not.
attempt(fn() => qk_columns($l, null, str_repeat('s', 32767)));
attempt(fn() => qk_columns($l, null, str_repeat('s', 32768)));
attempt(fn() => qk_columns($l, null, null, null, str_repeat('c', 40000)));
putenv('QKQCL_TEST_FAIL=qcl_procedures=0');
attempt(fn() => qk_procedures($l, null, 'S'));
putenv('QKQCL_TEST_FAIL=');

// Argument errors come from the engine.
attempt(fn() => qk_primarykeys($l));
attempt(fn() => qk_specialcolumns($l, 'x', null, 'S', 'T', 0, 0));
attempt(fn() => qk_tables($l, []));
$r = qk_exec($l, "SELECT 1 AS one");
attempt(fn() => qk_tables($r));
attempt(fn() => qk_tablename($r));
attempt(fn() => qk_tablename($l, 0));
// Empty names of qk_foreignkeys: an empty schema is a name, which no schema has.
@qk_exec($l, "DROP TABLE fk_child");
@qk_exec($l, "DROP TABLE fk_parent");
qk_exec($l, "CREATE TABLE fk_parent (id INTEGER NOT NULL PRIMARY KEY)");
qk_exec($l, "CREATE TABLE fk_child (pid INTEGER REFERENCES fk_parent (id))");
$r = qk_foreignkeys($l, '', '', 'fk_parent', '', '', 'fk_child');
var_dump(qk_fetch_row($r));
qk_exec($l, "DROP TABLE fk_child");
qk_exec($l, "DROP TABLE fk_parent");
?>
--EXPECTF--
Warning: qk_tables(): SQL error: [-9999]Test hook: qcl_tables returned -1 in qcl_tables in %s on line %d
false

Warning: qk_columns(): SQL error: [-9999]Test hook: qcl_columns returned -1 in qcl_columns in %s on line %d
false

Warning: qk_columnprivileges(): SQL error: [-9999]Test hook: qcl_columnprivileges returned -1 in qcl_columnprivileges in %s on line %d
false

Warning: qk_foreignkeys(): SQL error: [-9999]Test hook: qcl_foreignkeys returned -1 in qcl_foreignkeys in %s on line %d
false

Warning: qk_primarykeys(): SQL error: [-9999]Test hook: qcl_primarykeys returned -1 in qcl_primarykeys in %s on line %d
false

Warning: qk_procedurecolumns(): SQL error: [-9999]Test hook: qcl_procedurecolumns returned -1 in qcl_procedurecolumns in %s on line %d
false

Warning: qk_procedures(): SQL error: [-9999]Test hook: qcl_procedures returned -1 in qcl_procedures in %s on line %d
false

Warning: qk_specialcolumns(): SQL error: [-9999]Test hook: qcl_specialcolumns returned -1 in qcl_specialcolumns in %s on line %d
false

Warning: qk_statistics(): SQL error: [-9999]Test hook: qcl_statistics returned -1 in qcl_statistics in %s on line %d
false

Warning: qk_tableprivileges(): SQL error: [-9999]Test hook: qcl_tableprivileges returned -1 in qcl_tableprivileges in %s on line %d
false

Warning: qk_tablename(): SQL error: [-9999]Test hook: qcl_fetch_scroll returned -1 in qk_fetch_scroll in %s on line %d
false
result
ValueError: qk_columns(): Argument #3 ($schema) must not be longer than 32767 bytes
ValueError: qk_columns(): Argument #5 ($column) must not be longer than 32767 bytes
result
ArgumentCountError: qk_primarykeys() expects exactly 4 arguments, 1 given
TypeError: qk_specialcolumns(): Argument #2 ($type) must be of type int, string given
TypeError: qk_tables(): Argument #2 ($catalog) must be of type ?string, array given
TypeError: qk_tables(): supplied resource is not a valid QK-Link resource
ArgumentCountError: Wrong parameter count for qk_tablename()
TypeError: qk_tablename(): supplied resource is not a valid QK result resource
bool(false)
