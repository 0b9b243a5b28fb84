--TEST--
Statements that touch no row succeed with 0 affected rows
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'QZ', 'ID INTEGER', array('1'));
var_dump(is_resource(qk_query('UPDATE QZ SET ID = 2 WHERE ID = 5', $l)), qk_affected_rows($l), qk_errno($l));
var_dump(is_resource(qk_query('DELETE FROM QZ WHERE ID = 5', $l)), qk_affected_rows($l));
var_dump(qk_unbuffered_query('DELETE FROM QZ WHERE ID = 5', $l));
var_dump(is_resource(qk_execute($l, 'DELETE FROM QZ WHERE ID = ?', array(5))), qk_affected_rows($l));
var_dump(is_resource(qk_execute($l, 'DELETE FROM QZ WHERE ID = 7')));
?>
--EXPECT--
bool(true)
int(0)
int(0)
bool(true)
int(0)
bool(true)
bool(true)
int(0)
bool(true)
