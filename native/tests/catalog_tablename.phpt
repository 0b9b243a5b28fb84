--TEST--
qk_tablename: the TABLE_NAME column of successive rows of a result shaped like a tables result
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
@qk_exec($l, "DROP TABLE tn_t");
qk_exec($l, "CREATE TABLE tn_t (cat VARCHAR(10), sch VARCHAR(10), table_name VARCHAR(30), typ VARCHAR(10), n INTEGER)");
qk_exec($l, "INSERT INTO tn_t VALUES ('c', 's', 'FIRST', 'TABLE', 1)");
qk_exec($l, "INSERT INTO tn_t VALUES ('c', 's', NULL, 'TABLE', 2)");
qk_exec($l, "INSERT INTO tn_t VALUES ('c', 's', 'third', 'VIEW', 3)");

// Five columns, the third named TABLE_NAME in any case: one row per call, whatever the index.
$r = qk_exec($l, "SELECT * FROM tn_t ORDER BY n");
var_dump(qk_tablename($r, 0), qk_tablename($r, 0), qk_tablename($r, 17));
// After the last row: FALSE, and the error capture finds no diagnostic.
var_dump(qk_tablename($r, 0));
echo qk_error(), ' ', qk_errormsg(), "\n";

// The rows it moved over are gone for the other fetch functions.
$r = qk_exec($l, "SELECT * FROM tn_t ORDER BY n");
qk_tablename($r, 0);
$row = qk_fetch_array($r);
echo $row['n'], "\n";

// A third column that is not VARCHAR gives NULL.
$r = qk_exec($l, "SELECT cat, sch, n AS TABLE_NAME, typ, n FROM tn_t");
var_dump(qk_tablename($r, 0));

// Other shapes are refused.
var_dump(qk_tablename(qk_exec($l, "SELECT cat, sch, table_name, typ FROM tn_t"), 0));
var_dump(qk_tablename(qk_exec($l, "SELECT cat, sch, typ, table_name, n FROM tn_t"), 0));
qk_exec($l, "DROP TABLE tn_t");
?>
--EXPECTF--
string(5) "FIRST"
NULL
string(5) "third"
bool(false)
-1 Failed to fetch error message
2
NULL

Warning: qk_tablename(): Table name missing from resultset! in %s on line %d
bool(false)

Warning: qk_tablename(): Table name missing from resultset! in %s on line %d
bool(false)
