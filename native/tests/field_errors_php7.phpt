--TEST--
Field metadata, PHP 7 builds: warnings for field numbers below 1, checked after the columns
--SKIPIF--
<?php
if (!extension_loaded('qk')) die('skip qk extension not loaded');
if (PHP_VERSION_ID >= 80000) die('skip PHP 7 builds only');
?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
$r = qk_exec($l, "SELECT 1 AS one");
@qk_exec($l, "DROP TABLE fe_none");
$u = qk_exec($l, "CREATE TABLE fe_none (v INTEGER)");

var_dump(qk_field_name($r, 0));
var_dump(qk_field_type($r, -1));
var_dump(qk_field_len($u, 0));
var_dump(qk_field_scale($u, 1));
var_dump(qk_field_precision($r, 2));
var_dump(qk_field_flags($r));
var_dump(qk_field_flags($l, 0));
var_dump(qk_field_table($r));
var_dump(qk_num_fields($l));
var_dump(qk_fetch_field($r, 0));
qk_exec($l, "DROP TABLE fe_none");
?>
--EXPECTF--
Warning: qk_field_name(): Field numbering starts at 1 in %s on line %d
bool(false)

Warning: qk_field_type(): Field numbering starts at 1 in %s on line %d
bool(false)

Warning: qk_field_len(): Statement does not generate a resultset in %s on line %d
bool(false)

Warning: qk_field_scale(): Statement does not generate a resultset in %s on line %d
bool(false)

Warning: qk_field_precision(): Field index larger than number of fields in %s on line %d
bool(false)

Warning: Wrong parameter count for qk_field_flags() in %s on line %d
NULL

Warning: qk_field_flags(): supplied resource is not a valid QK result resource in %s on line %d
bool(false)
bool(false)

Warning: qk_num_fields(): supplied resource is not a valid QK result resource in %s on line %d
bool(false)
object(stdClass)#%d (10) {
  ["name"]=>
  string(3) "one"
  ["type"]=>
  string(%d) "%s"
  ["length"]=>
  int(%d)
  ["table"]=>
  string(0) ""
  ["auto_uniq"]=>
  int(-1)
  ["max_length"]=>
  int(%d)
  ["not_null"]=>
  int(%i)
  ["numeric"]=>
  int(%i)
  ["blob"]=>
  int(-1)
  ["unsigned"]=>
  int(-1)
}
