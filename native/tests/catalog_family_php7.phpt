--TEST--
Catalog functions, PHP 7 builds: argument counts of qk_procedures and qk_procedurecolumns, the connection's diagnostic, warnings
--SKIPIF--
<?php
if (!extension_loaded('qk')) die('skip qk extension not loaded');
if (PHP_VERSION_ID >= 80000) die('skip PHP 7 builds only');
?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);

function show($r) {
    echo is_resource($r) ? 'result' : var_export($r, true), "\n";
}

// A failed call reads the diagnostic record of the connection, which has none here.
putenv('QKQCL_TEST_FAIL=qcl_columns=-1');
show(qk_columns($l, null, 'S'));
echo qk_error(), ' ', qk_errormsg(), "\n";

// Only the link, or every argument.
putenv('QKQCL_TEST_FAIL=qcl_procedures=0;qcl_procedurecolumns=0;qcl_columns=0;qcl_specialcolumns=0');
show(qk_procedures($l));
show(qk_procedures($l, null, 'S'));
show(qk_procedures($l, null, 'S', 'P'));
show(qk_procedurecolumns($l, null, 'S', 'P'));
show(qk_procedurecolumns($l, null, 'S', 'P', 'C'));

// Names too long for 16 bits.
show(qk_columns($l, null, str_repeat('s', 32768)));
show(qk_columns($l, null, str_repeat('s', 32767)));

// A failed parse of qk_specialcolumns also counts as a wrong parameter count.
show(qk_specialcolumns($l, 'x', null, 'S', 'T', 0, 0));
putenv('QKQCL_TEST_FAIL=');

$r = qk_exec($l, "SELECT 1 AS one");
show(qk_tables($r));
show(qk_tablename($r));
show(qk_tablename($l, 0));
// Empty names of qk_foreignkeys: they go as no text, so any schema matches.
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
false
-1 Failed to fetch error message
result

Warning: Wrong parameter count for qk_procedures() in %s on line %d
NULL
result

Warning: Wrong parameter count for qk_procedurecolumns() in %s on line %d
NULL
result

Warning: qk_columns(): Argument #3 must not be longer than 32767 bytes in %s on line %d
false
result

Warning: qk_specialcolumns() expects parameter 2 to be %r(int|integer)%r, string given in %s on line %d

Warning: Wrong parameter count for qk_specialcolumns() in %s on line %d
NULL

Warning: qk_tables(): supplied resource is not a valid QK-Link resource in %s on line %d
false

Warning: Wrong parameter count for qk_tablename() in %s on line %d
NULL

Warning: qk_tablename(): supplied resource is not a valid QK result resource in %s on line %d
false
bool(true)
