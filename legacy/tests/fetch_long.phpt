--TEST--
Long columns: read up to the long-read length; binary columns by binary mode
--SKIPIF--
<?php require 'skipif.inc'; ?>
--INI--
qk.defaultlrl=10
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'FL', 'T TEXT, B VARBINARY(40), C CHAR(40)');
$long = str_repeat('abcdefghij', 4);
qk_execute($l, 'INSERT INTO FL VALUES (?, ?, ?)', array($long, "b\0in\xff", $long));
$r = qk_query('SELECT T, B, C FROM FL', $l);
$row = qk_fetch_row($r);
var_dump(strlen($row[0]), $row[1] === "b\0in\xff", strlen($row[2]));
var_dump(qk_fetch_lengths($r));
var_dump(qk_result($r, 0, 0), qk_result($r, 0, 'C'));
ini_set('qk.defaultbinmode', 0);
$r = qk_query('SELECT B FROM FL', $l);
var_dump(qk_fetch_row($r), qk_fetch_lengths($r), qk_field_len($r, 0));
ini_set('qk.defaultlrl', 0);
$r = qk_query('SELECT T FROM FL', $l);
var_dump(qk_fetch_row($r));
?>
--EXPECT--
int(27)
bool(true)
int(29)
array(3) {
  [0]=>
  int(40)
  [1]=>
  int(5)
  [2]=>
  int(40)
}
string(10) "abcdefghij"
string(10) "abcdefghij"
array(1) {
  [0]=>
  NULL
}
array(1) {
  [0]=>
  int(-1)
}
int(0)
array(1) {
  [0]=>
  NULL
}
