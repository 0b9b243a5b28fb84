--TEST--
qk: with qk.allow_persistent off, qk_pconnect opens regular links
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
qk.allow_persistent=0
qk.max_persistent=0
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();
$l = qk_pconnect($host, $user, $password);
echo get_resource_type($l), "\n";
?>
--EXPECT--
qk link
