--TEST--
Field metadata: names, types, tables, lengths, flags, the field cursor
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'FM', 'ID INTEGER IDENTITY NOT NULL, NAME VARCHAR(20), CODE CHAR(5000), DATA BLOB');
$r = qk_query('SELECT ID, NAME, CODE, DATA FROM FM', $l);
for ($i = 0; $i < qk_num_fields($r); $i++)
    echo qk_field_name($r, $i), ' ', qk_field_type($r, $i), ' ', qk_field_table($r, $i), ' ',
         qk_field_len($r, $i), ' [', qk_field_flags($r, $i), "]\n";
var_dump(qk_field_name($r, 4), qk_field_type($r, 4), qk_field_len($r, -1), qk_field_flags($r, 4));
var_dump(qk_fetch_field($r));
$f = qk_fetch_field($r); echo $f->name, "\n";
var_dump(qk_field_seek($r, 3));
$f = qk_fetch_field($r, -1); echo $f->name, "\n";
$f = qk_fetch_field($r, 0); echo $f->name, "\n";
$f = qk_fetch_field($r); echo $f->name, "\n";
var_dump(qk_fetch_field($r, 9), qk_field_seek($r, 9));
var_dump(qk_num_fields(), qk_field_name($r), qk_fetch_field($r, 1, 2));
?>
--EXPECTF--
ID INTEGER FM 10 [not_null auto_uniq numeric]
NAME VARCHAR FM 20 []
CODE CHAR FM 4096 []
DATA BLOB FM 4096 [blob]

Warning: %s(): Wrong field pointer! in %s on line %d
bool(false)
bool(false)
bool(false)
bool(false)
object(stdClass)#%d (9) {
  ["name"]=>
  string(2) "ID"
  ["table"]=>
  string(2) "FM"
  ["auto_uniq"]=>
  int(1)
  ["max_length"]=>
  int(10)
  ["not_null"]=>
  int(1)
  ["numeric"]=>
  int(1)
  ["blob"]=>
  int(-1)
  ["type"]=>
  string(7) "INTEGER"
  ["unsigned"]=>
  int(-1)
}
NAME
int(2)
DATA
ID
NAME
bool(false)
bool(false)

Warning: Wrong parameter count for %s() in %s on line %d

Warning: Wrong parameter count for %s() in %s on line %d

Warning: Wrong parameter count for %s() in %s on line %d
NULL
NULL
NULL
