--TEST--
Results: freed by qk_free_result, closed with their link
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect(true);
$r = qk_query('SELECT 1', $l);
$s = qk_query('SELECT 2', $l);
var_dump(qk_free_result($r));
var_dump(qk_fetch_row($r));
var_dump(qk_free_result(1 + 1));
var_dump(qk_close($l));
var_dump(qk_fetch_row($s));
var_dump(qk_query('SELECT 1', $l));
?>
--EXPECTF--
bool(true)

Warning: %s(): %d is not a valid QK result resource in %s on line %d
bool(false)

Warning: %s(): supplied argument is not a valid QK result resource in %s on line %d
bool(false)
bool(true)

Warning: %s(): %d is not a valid QK result resource in %s on line %d
bool(false)

Warning: %s(): %d is not a valid QK-Link resource in %s on line %d
bool(false)
