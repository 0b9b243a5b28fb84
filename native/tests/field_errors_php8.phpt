--TEST--
Field metadata, PHP 8 builds: ValueError for field numbers below 1, engine errors for wrong arguments
--SKIPIF--
<?php
if (!extension_loaded('qk')) die('skip qk extension not loaded');
if (PHP_VERSION_ID < 80000) die('skip PHP 8 builds only');
?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
$r = qk_exec($l, "SELECT 1 AS one");
@qk_exec($l, "DROP TABLE fe_none");
$u = qk_exec($l, "CREATE TABLE fe_none (v INTEGER)");

function attempt(callable $call) {
    try {
        var_dump($call());
    } catch (Error $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
    }
}

// The field number is checked first, then the columns, then the range.
attempt(fn() => qk_field_name($r, 0));
attempt(fn() => qk_field_type($r, -1));
attempt(fn() => qk_field_len($u, 0));
attempt(fn() => qk_field_scale($u, 1));
attempt(fn() => qk_field_precision($r, 2));
attempt(fn() => qk_field_flags($r));
attempt(fn() => qk_field_flags($r, 0, 1));
attempt(fn() => qk_field_flags($l, 0));
attempt(fn() => qk_field_table($r));
attempt(fn() => qk_num_fields($l));
var_dump(qk_fetch_field($r, 0));
qk_exec($l, "DROP TABLE fe_none");
?>
--EXPECTF--
ValueError: qk_field_name(): Argument #2 ($field) must be greater than 0
ValueError: qk_field_type(): Argument #2 ($field) must be greater than 0
ValueError: qk_field_len(): Argument #2 ($field) must be greater than 0

Warning: qk_field_scale(): Statement does not generate a resultset in %s on line %d
bool(false)

Warning: qk_field_precision(): Field index larger than number of fields in %s on line %d
bool(false)
ArgumentCountError: Wrong parameter count for qk_field_flags()
ArgumentCountError: Wrong parameter count for qk_field_flags()
TypeError: qk_field_flags(): supplied resource is not a valid QK result resource
ArgumentCountError: qk_field_table() expects exactly 2 arguments, 1 given
TypeError: qk_num_fields(): supplied resource is not a valid QK result resource
object(stdClass)#%d (10) {
  ["name"]=>
  string(3) "one"
  ["length"]=>
  int(19)
  ["table"]=>
  string(0) ""
  ["type"]=>
  string(6) "BIGINT"
  ["auto_uniq"]=>
  int(-1)
  ["max_length"]=>
  int(19)
  ["not_null"]=>
  int(-1)
  ["numeric"]=>
  int(1)
  ["blob"]=>
  int(-1)
  ["unsigned"]=>
  int(-1)
}
