--TEST--
qk.allow_persistent=0: qk_pconnect opens a regular link
--SKIPIF--
<?php require 'skipif.inc'; ?>
--INI--
qk.allow_persistent=0
--FILE--
<?php
require 'connect.inc';
var_dump(get_resource_type(qk_pconnect($host, $user, $password)));
?>
--EXPECT--
string(7) "qk link"
