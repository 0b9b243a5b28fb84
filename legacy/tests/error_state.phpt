--TEST--
Error state: the link's and the module's record, cleared by the next call
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$a = qk_test_connect();
$b = qk_test_connect(true);
qk_query('SELECT * FROM NOPE', $a);
$code = qk_errno($a);
var_dump($code < 0, qk_errno() == $code, qk_errno($b), qk_error($b));
// A call on the other link clears the module's record, not the link's.
qk_affected_rows($b);
var_dump(qk_errno(), qk_errno($a) == $code);
// The end of the rows is no error.
$r = qk_query('SELECT 1', $a);
qk_fetch_row($r);
var_dump(qk_fetch_row($r), qk_errno($a), qk_error());
// A failure without a diagnostic record still leaves a code and a message.
putenv('QKQCL_TEST_FAIL=qcl_exec_direct=-2');
var_dump(qk_query('SELECT 1', $a), qk_errno($a) != 0, qk_error($a) != '');
putenv('QKQCL_TEST_FAIL=');
var_dump(qk_errno('x'), qk_error(1, 2));
?>
--EXPECTF--
bool(true)
bool(true)
int(0)
string(0) ""
int(0)
bool(true)
bool(false)
int(0)
string(0) ""
bool(false)
bool(true)
bool(true)

Warning: %s(): supplied argument is not a valid QK-Link resource in %s on line %d

Warning: Wrong parameter count for %s() in %s on line %d
bool(false)
NULL
