--TEST--
qk_pconnect: a persistent link the client reports dead is replaced; its other resources die with it
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$a = qk_pconnect($host, $user, $password);
qk_unbuffered_query('QKTEST KILL SESSION', $a);
$b = qk_pconnect($host, $user, $password);
var_dump(is_resource(qk_query('SELECT 1', $b)));
var_dump(qk_query('SELECT 1', $a));
?>
--EXPECTF--
bool(true)

Warning: %s(): %d is not a valid QK-Link resource in %s on line %d
bool(false)
