--TEST--
Transactions: begin, abort, commit; failures record the client's diagnostic
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'TR', 'ID INTEGER');
var_dump(qk_begin_trans($l));
qk_query('INSERT INTO TR VALUES (1)', $l);
var_dump(qk_abort($l), qk_result(qk_query('SELECT COUNT(*) FROM TR', $l), 0));
qk_query('INSERT INTO TR VALUES (2)', $l);
var_dump(qk_commit(), qk_result(qk_query('SELECT COUNT(*) FROM TR', $l), 0));
putenv('QKQCL_TEST_FAIL=qcl_commit=-1;qcl_rollback=-1');
var_dump(qk_commit($l), qk_errno($l) != 0, qk_error($l) != '');
var_dump(qk_abort($l), qk_errno() != 0);
putenv('QKQCL_TEST_FAIL=qcl_set_con_attr=-1');
var_dump(qk_begin_trans($l), qk_errno($l) != 0);
putenv('QKQCL_TEST_FAIL=');
var_dump(qk_commit($l), qk_errno($l));
var_dump(qk_commit($l, 2));
qk_close($l);
var_dump(qk_commit());
?>
--EXPECTF--
bool(true)
bool(true)
string(1) "0"
bool(true)
string(1) "1"
bool(false)
bool(true)
bool(true)
bool(false)
bool(true)
bool(false)
bool(true)
bool(true)
int(0)

Warning: Wrong parameter count for %s() in %s on line %d
NULL

Warning: %s(): no QK-Link resource supplied in %s on line %d
bool(false)
