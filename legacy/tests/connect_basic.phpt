--TEST--
qk_connect: the same arguments give the same link, new_link a new one; the default link
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$a = qk_connect($host, $user, $password);
$b = qk_connect($host, $user, $password);
$c = qk_connect($host, $user, $password, true);
var_dump(get_resource_type($a), $a === $b, $a == $c);
// The last connect is the default link.
var_dump(qk_insert_id_ex(), qk_insert_id_ex($a));
qk_query('SELECT 1', $a);
var_dump(qk_insert_id_ex($a), qk_insert_id_ex($c), qk_insert_id_ex());
// Closing a link that is not the default leaves the default.
var_dump(qk_close($a), qk_insert_id_ex());
var_dump(qk_close(), qk_close());
?>
--EXPECTF--
string(7) "qk link"
bool(true)
bool(false)
int(0)
int(0)
int(-1)
int(0)
int(0)
bool(true)
int(0)

Warning: %s(): no QK-Link resource supplied in %s on line %d
bool(true)
bool(false)
