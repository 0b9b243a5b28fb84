--TEST--
qk_prepare and qk_execute: values bound with their length, NULL as SQL NULL
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'PE', 'ID INTEGER, V VARCHAR(20), B VARBINARY(20)');
$values = array('b' => 1, 'a' => "x\0y", 'c' => "\0\1");
var_dump(is_resource(qk_execute($l, 'INSERT INTO PE VALUES (?, ?, ?)', $values)), qk_affected_rows($l));
var_dump($values['b'], qk_insert_id_ex($l));
var_dump(is_resource(qk_execute($l, 'INSERT INTO PE VALUES (?, ?, ?)', array(2, null, null))));
$r = qk_execute($l, 'SELECT ID, V, B FROM PE WHERE ID >= ? ORDER BY ID', array(1));
while ($row = qk_fetch_row($r)) var_dump($row[0], is_null($row[1]) ? null : bin2hex($row[1]), is_null($row[2]) ? null : bin2hex($row[2]));
var_dump(qk_execute($l, 'SELECT * FROM PE WHERE ID = ? AND V = ? AND B = ?', array(1, 2)), qk_errno($l));
var_dump(qk_execute($l, 'SELECT * FROM PE WHERE ID = ?', 1));
var_dump(is_resource(qk_execute($l, 'SELECT 1', array())));
var_dump(qk_execute($l, ''));
var_dump(qk_execute($l, 'INSERT INTO PE VALUES (?, ?, ?)', array('x', 'toolongtoolongtoolongtoolong', '')), qk_errno($l) < 0);
$p = qk_prepare('SELECT ID, V FROM PE');
var_dump(qk_num_fields($p), qk_field_name($p, 0), qk_fetch_lengths($p));
var_dump(qk_prepare($l, 'SELECT * FROM NOPE'), qk_errno($l) < 0);
var_dump(qk_execute($l));
?>
--EXPECTF--
bool(true)
int(1)
int(1)
int(-1)
bool(true)
string(1) "1"
string(6) "780079"
string(4) "0001"
string(1) "2"
NULL
NULL
bool(false)
int(0)

Warning: %s(): The parameters must be given as an array in %s on line %d
bool(false)
bool(true)

Warning: %s(): Invalid buffer length! in %s on line %d
bool(false)
bool(false)
bool(true)

Warning: %s(): Wrong field pointer! in %s on line %d

Warning: %s(): Statement does not generate a resultset in %s on line %d
int(2)
bool(false)
bool(false)
bool(false)
bool(true)

Warning: Wrong parameter count for %s() in %s on line %d
NULL
