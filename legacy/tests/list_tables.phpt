--TEST--
qk_list_tables and qk_tablename
--SKIPIF--
<?php require 'skipif.inc';
require 'connect.inc';
$l = qk_connect($host, $user, $password);
if (!@qk_list_tables('x', $l)) die('skip the client does not answer the table listing');
?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'LT_ONE', 'ID INTEGER');
qk_test_table($l, 'LT_TWO', 'ID INTEGER');
// "_" is a wildcard of the pattern: every LT?... table of the schema.
$r = qk_list_tables('x', $l, $user, 'LT_');
var_dump(qk_num_fields($r), qk_num_rows($r), qk_tablename($r, 0), qk_tablename($r, 1), qk_tablename($r, 2));
var_dump(qk_tablename($r, 65536), qk_tablename($r, -1));
$row = qk_fetch_assoc($r);
var_dump($row['TABLE_SCHEM'] == $user, $row['TABLE_TYPE']);
var_dump(qk_num_rows(qk_list_tables('x', $l, $user, "it's")));
var_dump(qk_list_tables('x', $l, str_repeat("'", 4000)));
var_dump(qk_tablename(qk_query('SELECT 1', $l), 0));
?>
--EXPECTF--
int(5)
int(2)
string(6) "LT_ONE"
string(6) "LT_TWO"
bool(false)
bool(false)
bool(false)
bool(true)
string(10) "USER TABLE"
int(0)

Warning: %s(): The statement text would be longer than 8191 bytes in %s on line %d
bool(false)

Warning: %s(): Table name missing from resultset! in %s on line %d
bool(false)
