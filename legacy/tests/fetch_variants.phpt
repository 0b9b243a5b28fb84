--TEST--
Fetch variants: keys by result type, NULL values, same-named columns, lengths
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'FV', 'A INTEGER, B VARCHAR(10)', array("1, 'x'", "2, NULL"));
$r = qk_query('SELECT A, B FROM FV ORDER BY A', $l);
var_dump(qk_fetch_lengths($r));
var_dump(qk_fetch_array($r));
var_dump(qk_fetch_lengths($r));
var_dump(qk_fetch_array($r, QK_NUM));
qk_data_seek($r, 0);
var_dump(qk_fetch_array($r, QK_ASSOC));
qk_data_seek($r, 1);
var_dump(qk_fetch_lengths($r), qk_fetch_object($r));
qk_data_seek($r, 0);
var_dump(qk_fetch_array($r, 0), qk_fetch_array($r, 4));
$r = qk_query('SELECT A AS X, B AS X FROM FV ORDER BY A', $l);
var_dump(qk_fetch_assoc($r));
var_dump(qk_fetch_row(qk_query('DELETE FROM FV WHERE A = 9', $l)));
var_dump(qk_fetch_row($r, 1));
?>
--EXPECTF--
array(2) {
  [0]=>
  int(10)
  [1]=>
  int(10)
}
array(4) {
  [0]=>
  string(1) "1"
  ["A"]=>
  string(1) "1"
  [1]=>
  string(1) "x"
  ["B"]=>
  string(1) "x"
}
array(2) {
  [0]=>
  int(1)
  [1]=>
  int(1)
}
array(2) {
  [0]=>
  string(1) "2"
  [1]=>
  NULL
}
array(2) {
  ["A"]=>
  string(1) "1"
  ["B"]=>
  string(1) "x"
}
array(2) {
  [0]=>
  int(1)
  [1]=>
  int(1)
}
object(stdClass)#%d (2) {
  ["A"]=>
  string(1) "2"
  ["B"]=>
  NULL
}
array(0) {
}
array(0) {
}
array(1) {
  ["X"]=>
  string(1) "x"
}

Warning: %s(): Statement does not generate a resultset in %s on line %d
bool(false)

Warning: Wrong parameter count for %s() in %s on line %d
NULL
