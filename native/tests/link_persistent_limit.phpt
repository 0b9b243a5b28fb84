--TEST--
qk: the persistent-link limit; a found persistent link is reused without counting
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
qk.max_persistent=1
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();
$a = qk_pconnect($host, $user, $password);
echo get_resource_type($a), "\n";
var_dump(qk_pconnect($host, $other_user, $other_password));
$b = qk_pconnect($host, $user, $password);
echo "same arguments: ", get_resource_type($b), "\n";
?>
--EXPECT--
qk link persistent
Warning: Too many persistent connections (1)
bool(false)
same arguments: qk link persistent
