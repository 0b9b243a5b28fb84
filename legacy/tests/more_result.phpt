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
