--TEST--
qk_query: statements without result columns return a result; affected rows
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'QB', 'ID INTEGER, NAME VARCHAR(20)');
$r = qk_query("INSERT INTO QB VALUES (1, 'a')", $l);
var_dump(get_resource_type($r), qk_affected_rows($l), qk_num_rows($r));
qk_query("INSERT INTO QB VALUES (2, 'b')");
qk_query("INSERT INTO QB VALUES (3, 'c')");
var_dump(qk_affected_rows());
$r = qk_query("SELECT ID, NAME FROM QB ORDER BY ID", $l);
var_dump(qk_affected_rows($l), qk_num_rows($r), qk_num_fields($r));
while ($row = qk_fetch_row($r)) echo implode(',', $row), "\n";
var_dump(qk_fetch_row($r), qk_errno($l), qk_error($l));
// qk_unbuffered_query leaves the count of the statement before
qk_query("UPDATE QB SET NAME = 'z' WHERE ID > 1", $l);
var_dump(qk_affected_rows($l), qk_unbuffered_query("DELETE FROM QB WHERE ID = 1", $l), qk_affected_rows($l));
?>
--EXPECTF--
Warning: %s(): Statement does not generate a resultset in %s on line %d
string(9) "qk result"
int(1)
bool(false)
int(1)
int(-1)
int(3)
int(2)
1,a
2,b
3,c
bool(false)
int(0)
string(0) ""
int(2)
bool(true)
int(2)
