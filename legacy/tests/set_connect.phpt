--TEST--
qk_set_connect: text and integer values; failures keep the client's record
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'SC', 'ID INTEGER');
var_dump(qk_set_connect(102, 0, $l));
qk_query('INSERT INTO SC VALUES (1)', $l);
qk_abort($l);
var_dump(qk_result(qk_query('SELECT COUNT(*) FROM SC', $l), 0));
var_dump(qk_set_connect(102, 1));
var_dump(qk_set_connect(99999, 'x', $l), qk_errno($l) < 0);
var_dump(qk_set_connect(102));
?>
--EXPECTF--
bool(true)
string(1) "0"
bool(true)
bool(false)
bool(true)

Warning: Wrong parameter count for %s() in %s on line %d
NULL
