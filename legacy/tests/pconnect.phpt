--TEST--
qk_pconnect: one persistent link under several resources, client flags in the key
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$a = qk_pconnect($host, $user, $password);
$b = qk_pconnect($host, $user, $password);
var_dump(get_resource_type($a), $a == $b);
ob_start(); phpinfo(INFO_MODULES); $info = ob_get_clean();
preg_match('/Active Persistent Links => (\d+)/', $info, $m); echo "persistent: $m[1]\n";
// The flags are part of the key: another link.
$c = qk_pconnect($host, $user, $password, QK_CLIENT_SSL);
ob_start(); phpinfo(INFO_MODULES); $info = ob_get_clean();
preg_match('/Active Persistent Links => (\d+)/', $info, $m); echo "persistent: $m[1]\n";
// Closing the resource registered last ends the link: the older resource
// of the same link is then no longer valid, and never reaches it.
var_dump(qk_close($b));
var_dump(qk_query('SELECT 1', $a));
var_dump(is_resource(qk_query('SELECT 1', $c)));
?>
--EXPECTF--
string(18) "qk link persistent"
bool(false)
persistent: 1
persistent: 2
bool(true)

Warning: %s(): %d is not a valid QK-Link resource in %s on line %d
bool(false)
bool(true)
