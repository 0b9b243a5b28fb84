--TEST--
qk_data_seek and qk_result: rows and fields; rows beyond 16 bits are not wrapped
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'DS', 'ID INTEGER, NAME VARCHAR(10)', array("0, 'r0'", "1, 'r1'", "2, 'r2'", "3, 'r3'"));
$r = qk_query('SELECT ID, NAME FROM DS ORDER BY ID', $l);
var_dump(qk_data_seek($r, 2));
$a = qk_fetch_row($r); $b = qk_fetch_row($r);
echo $a[1], ' ', $b[1], "\n";
var_dump(qk_data_seek($r, 4), qk_data_seek($r, -1), qk_data_seek($r, 65536), qk_data_seek($r, 4294967296));
var_dump(qk_result($r, 1), qk_result($r, 1, 'name'), qk_result($r, 2, 'ds.NAME'), qk_result($r, 3, 1));
// The cursor stands on the row qk_result read.
qk_result($r, 0);
$c = qk_fetch_row($r); echo $c[1], "\n";
var_dump(qk_result($r, 65536), qk_result($r, -1), qk_result($r, 4294967296));
var_dump(qk_result($r, 0, 'NOPE'), qk_result($r, 0, 'x.NAME'), qk_result($r, 0, 5), qk_result($r, 0, -1),
         qk_result($r, -1, 'NOPE'));
var_dump(qk_result($r, 9), qk_errno($l));
var_dump(qk_data_seek($r));
?>
--EXPECTF--
bool(true)
r2 r3
bool(false)
bool(false)
bool(false)
bool(false)
string(1) "1"
string(2) "r1"
string(2) "r2"
string(2) "r3"
r1
bool(false)
bool(false)
bool(false)

Warning: %s(): (NOPE) does not match any column in the resultset in %s on line %d

Warning: %s(): (x.NAME) does not match any column in the resultset in %s on line %d

Warning: %s(): Field index out of the resultset range - should be(0 ~ 2) in %s on line %d

Warning: %s(): Field index out of the resultset range - should be(0 ~ 2) in %s on line %d

Warning: %s(): (NOPE) does not match any column in the resultset in %s on line %d
bool(false)
bool(false)
bool(false)
bool(false)
bool(false)
bool(false)
int(0)

Warning: Wrong parameter count for %s() in %s on line %d
NULL
