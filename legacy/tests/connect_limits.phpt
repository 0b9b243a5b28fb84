--TEST--
qk.max_links: a new link beyond the limit is refused; reuse is not
--SKIPIF--
<?php require 'skipif.inc'; ?>
--INI--
qk.max_links=1
--FILE--
<?php
require 'connect.inc';
$a = qk_connect($host, $user, $password);
var_dump(qk_connect($host, $user, $password) === $a);
var_dump(qk_connect($host, $user, $password, true));
?>
--EXPECTF--
bool(true)

Warning: %s(): Too many connections (1) in %s on line %d
bool(false)
