--TEST--
qk_connect: a schema in the host text is made current; the user's own is not sent
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_connect("$host:5236:SALES", $user, $password);
qk_test_table($l, 'CS', 'ID INTEGER', array('7'));
var_dump(qk_result(qk_query('SELECT ID FROM SALES.CS', $l), 0));
// The user's own schema: current without a schema statement.
$own = qk_connect("$host:5236:$user", $user, $password, true);
qk_test_table($own, 'OWNCS', 'ID INTEGER', array('8'));
var_dump(qk_result(qk_query("SELECT ID FROM $user.OWNCS", $own), 0), qk_result(qk_query('SELECT ID FROM CS', $l), 0));
var_dump(qk_connect("$host:5236:NO_SUCH_SCHEMA", $user, $password), qk_errno() < 0);
?>
--EXPECT--
string(1) "7"
string(1) "8"
string(1) "7"
bool(false)
bool(true)
