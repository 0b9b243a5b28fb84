--TEST--
The mysql_* build end to end under its own names
--SKIPIF--
<?php require 'skipif.inc';
if (!function_exists('mysql_connect')) die('skip only the mysql_* build'); ?>
--FILE--
<?php
require 'connect.inc';
$l = mysql_connect($host, $user, $password);
mysql_query('DROP TABLE IF EXISTS MN', $l);
mysql_query('CREATE TABLE MN (ID INTEGER, NAME VARCHAR(10))', $l);
mysql_query("INSERT INTO MN VALUES (1, 'one')", $l);
var_dump(mysql_affected_rows($l));
$r = mysql_query('SELECT ID, NAME FROM MN');
var_dump(mysql_fetch_assoc($r), mysql_fetch_assoc($r), mysql_errno(), MYSQL_BOTH);
var_dump(function_exists('mysql_autocommit'), get_resource_type($r));
var_dump(mysql_set_object_name_case(9));
var_dump(mysql_close($l));
?>
--EXPECTF--
int(1)
array(2) {
  ["ID"]=>
  string(1) "1"
  ["NAME"]=>
  string(3) "one"
}
bool(false)
int(0)
int(3)
bool(false)
string(9) "qk result"

Warning: mysql_set_object_name_case(): Invalid argument:'case_sensitive' must be set as QK_LOWERCASE,QK_UPPERCASE or QK_DONOT in %s on line %d
bool(false)
bool(true)
