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
// A failure that the client explains records its diagnostic record.
putenv('QKQCL_TEST_FAIL=qcl_exec_direct=-2');
var_dump(qk_query('SELECT 1', $a), qk_errno($a), qk_error($a));
// A failure without a diagnostic record still leaves a code and a message.
$calls = array(
    'qcl_exec_direct' => 'return qk_query("SELECT 1", $a);',
    'qcl_commit' => 'return qk_commit($a);',
    'qcl_get_con_attr' => 'return qk_get_version($a);',
);
foreach ($calls as $entry => $call) {
    putenv("QKQCL_TEST_FAIL=$entry=99");
    $result = eval($call);
    echo $entry, ': ', var_export($result, true), ' ', qk_errno($a), ' ', qk_error($a), ' / ', qk_errno(), "\n";
}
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
int(-9999)
string(38) "Test hook: qcl_exec_direct returned -2"
qcl_exec_direct: false -1 The client library reported a failure without a diagnostic record / -1
qcl_commit: false -1 The client library reported a failure without a diagnostic record / -1
qcl_get_con_attr: false -1 The client library reported a failure without a diagnostic record / -1

Warning: %s(): supplied argument is not a valid QK-Link resource in %s on line %d

Warning: Wrong parameter count for %s() in %s on line %d
bool(false)
NULL
