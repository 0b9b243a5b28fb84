--TEST--
qk_list_fields: the columns of a table without its rows; names checked
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'LF', 'A INTEGER, B VARCHAR(10), C CHAR(3)', array("1, 'x', 'y'"));
$r = qk_list_fields('any', 'LF', $l);
var_dump(qk_num_fields($r), qk_field_name($r, 1), qk_field_len($r, 2), qk_affected_rows($l), qk_insert_id_ex($l));
$r = qk_list_fields('any', 'LF', $l, $user, 'C, A');
var_dump(qk_num_fields($r), qk_field_name($r, 0));
var_dump(qk_list_fields('x', 'LF;DROP TABLE LF', $l), qk_error());
var_dump(qk_list_fields('x', 'LF', $l, null, 'A B'), qk_error());
var_dump(qk_list_fields('x', 'NO_SUCH', $l), qk_error(), qk_errno() != 0);
var_dump(qk_list_fields('x', 'LF', $l, $user, str_repeat('A,', 4200) . 'A'));
var_dump(is_resource(qk_list_fields('x', 'LF')), qk_list_fields('x'));
?>
--EXPECTF--
int(3)
string(1) "B"
int(3)
int(-1)
int(-1)
int(2)
string(1) "C"
bool(false)
string(32) "list_fields function param error"
bool(false)
string(32) "list_fields function param error"
bool(false)
string(32) "list_fields function param error"
bool(true)

Warning: %s(): The statement text would be longer than 8191 bytes in %s on line %d
bool(false)

Warning: Wrong parameter count for %s() in %s on line %d
bool(true)
NULL
