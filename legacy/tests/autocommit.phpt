--TEST--
qk_autocommit: reads and switches the mode; any non-zero value means on
--SKIPIF--
<?php require 'skipif.inc';
$p = getenv('QK_LEGACY_PREFIX'); if ($p && $p != 'qk') die('skip the build has no autocommit function'); ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
var_dump(qk_autocommit($l));
var_dump(qk_autocommit($l, false), qk_autocommit($l));
var_dump(qk_autocommit($l, 65536), qk_autocommit($l));
var_dump(qk_autocommit($l, '0'), qk_autocommit($l));
var_dump(qk_autocommit($l, 1, 2), qk_autocommit($l));
var_dump(qk_autocommit());
putenv('QKQCL_TEST_FAIL=qcl_get_con_attr=-1');
var_dump(qk_autocommit($l), qk_errno($l) != 0);
putenv('QKQCL_TEST_FAIL=');
?>
--EXPECT--
int(1)
bool(true)
int(0)
bool(true)
int(1)
bool(true)
int(0)
bool(true)
int(1)
bool(false)
bool(false)
bool(true)
