--TEST--
qk_more_result: the next result set is described anew; FALSE at the end
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
$r = qk_execute($l, 'SELECT 1 AS A; SELECT 2 AS B, 3 AS C', array());
var_dump(qk_field_name($r, 0), qk_field_seek($r, 0));
var_dump(qk_more_result($r), qk_num_fields($r), qk_field_name($r, 1), qk_fetch_row($r));
var_dump(qk_more_result($r), qk_num_fields($r), qk_errno($l));
var_dump(qk_more_result());
// The first set's bound buffers are released with its columns: a long
// column of the next set at the same place is read, not written into them.
qk_test_table($l, 'MR1', 'A VARCHAR(5), B VARCHAR(5), C VARCHAR(5)', array("'a', 'b', 'c'"));
qk_test_table($l, 'MR2', 'A VARCHAR(5), C TEXT', array("'x', '" . str_repeat('long text ', 20) . "'"));
$r = qk_execute($l, 'SELECT A, B, C FROM MR1; SELECT A, C FROM MR2', array());
echo implode(',', qk_fetch_row($r)), "\n";
var_dump(qk_more_result($r), qk_field_type($r, 1));
$row = qk_fetch_row($r);
var_dump($row[0], strlen($row[1]));
?>
--EXPECTF--
string(1) "A"
int(0)
bool(true)
int(2)
string(1) "C"
array(2) {
  [0]=>
  string(1) "2"
  [1]=>
  string(1) "3"
}
bool(false)
int(0)
int(0)

Warning: Wrong parameter count for %s() in %s on line %d
NULL
a,b,c
bool(true)
string(4) "TEXT"
string(1) "x"
int(200)
