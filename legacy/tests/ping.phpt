--TEST--
qk_ping: a live session stays; a lost one logs in again with its schema
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_select_db('SALES', $l);
qk_test_table($l, 'PG', 'ID INTEGER', array('5'));
var_dump(qk_ping($l), qk_result(qk_query('SELECT ID FROM PG', $l), 0));
qk_unbuffered_query('QKTEST KILL SESSION', $l);
var_dump(qk_ping(), qk_result(qk_query('SELECT ID FROM PG', $l), 0));
putenv('QKQCL_TEST_FAIL=qcl_login=-1');
qk_unbuffered_query('QKTEST KILL SESSION', $l);
var_dump(qk_ping($l), qk_errno($l) != 0);
putenv('QKQCL_TEST_FAIL=');
// The data source's schema is made current again too.
$s = qk_connect("$host:5236:SALES", $user, $password, true);
qk_unbuffered_query('QKTEST KILL SESSION', $s);
var_dump(qk_ping($s), qk_result(qk_query('SELECT ID FROM PG', $s), 0));
?>
--EXPECT--
bool(true)
string(1) "5"
bool(true)
string(1) "5"
bool(false)
bool(true)
bool(true)
string(1) "5"
