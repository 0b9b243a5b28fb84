--TEST--
qk_result: a field by number or by name, fetching the first row once, NULL and the error cases
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
@qk_exec($l, "DROP TABLE out_res");
qk_exec($l, "CREATE TABLE out_res (id INTEGER, name VARCHAR(20), note VARCHAR(20), Name2 VARCHAR(5))");
qk_exec($l, "INSERT INTO out_res VALUES (1, 'first', NULL, 'x')");
qk_exec($l, "INSERT INTO out_res VALUES (2, 'second', 'n2', 'y')");

$r = qk_exec($l, "SELECT id, name, note, name AS NAME FROM out_res ORDER BY id");
// No row fetched yet: the first call fetches row 1, later calls read the same row.
var_dump(qk_result($r, 1), qk_result($r, 'NAME'), qk_result($r, 'Note'), qk_result($r, 4));
// After an explicit fetch the current row is read.
qk_fetch_row($r);
var_dump(qk_result($r, 'id'), qk_result($r, 'note'));

// Errors: number out of range (0 included), unknown name.
var_dump(qk_result($r, 0), qk_result($r, 5), qk_result($r, -1), qk_result($r, 'missing'));

// A result without columns.
$u = qk_exec($l, "UPDATE out_res SET note = 'u' WHERE id = 3");
var_dump(qk_result($u, 1));

// A result without rows: the first fetch fails silently.
$e = qk_exec($l, "SELECT id FROM out_res WHERE id > 5");
var_dump(qk_result($e, 1));
@qk_exec($l, "DROP TABLE out_res");
?>
--EXPECTF--
string(1) "1"
string(5) "first"
NULL
string(5) "first"
string(1) "2"
string(2) "n2"

Warning: qk_result(): Field index is larger than the number of fields in %s on line %d

Warning: qk_result(): Field index is larger than the number of fields in %s on line %d

Warning: qk_result(): Field index is larger than the number of fields in %s on line %d

Warning: qk_result(): Field missing not found in %s on line %d
bool(false)
bool(false)
bool(false)
bool(false)

Warning: qk_result(): Statement does not generate a resultset in %s on line %d
bool(false)
bool(false)
