--TEST--
qk.max_persistent: a new persistent link beyond the limit is refused; reuse is not
--SKIPIF--
<?php require 'skipif.inc'; ?>
--INI--
qk.max_persistent=1
--FILE--
<?php
require 'connect.inc';
$a = qk_pconnect($host, $user, $password);
var_dump(is_resource(qk_pconnect($host, $user, $password)));
var_dump(qk_pconnect($host, $user, $password, QK_CLIENT_COMPRESS));
// Closing the link frees its place.
var_dump(qk_close(), is_resource(qk_pconnect($host, $user, $password, QK_CLIENT_COMPRESS)));
?>
--EXPECTF--
bool(true)

Warning: %s(): Too many persistent connections (1) in %s on line %d
bool(false)
bool(true)
bool(true)
