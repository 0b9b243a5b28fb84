--TEST--
qk_get_server_info: the version text; the empty string when the query or its statement fails
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
var_dump(qk_get_server_info($l));

// A failed query is not reported.
putenv('QKQCL_TEST_FAIL=qcl_exec_direct=-1');
var_dump(qk_get_server_info($l), qk_error());

// A statement that cannot be allocated is.
putenv('QKQCL_TEST_FAIL=qcl_alloc_stmt=-1');
var_dump(qk_get_server_info($l), qk_error());
putenv('QKQCL_TEST_FAIL=');
?>
--EXPECTF--
string(%d) "qkqcl embedded server %s"
string(0) ""
string(0) ""

Warning: qk_get_server_info(): SQL error: %STest hook: qcl_alloc_stmt returned -1%S in %s on line %d
string(0) ""
string(5) "-9999"
