--TEST--
Transactions: one whose snapshot another link's commit made stale fails its write at once with a serialization failure also while a third link holds the write lock; run again, it goes through
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';

$check = qk_test_connect();
qk_test_table($check, 'STL_COUNTER', 'N INTEGER', array('0'));
$reader = qk_test_connect(true);
$holder = qk_test_connect(true);
var_dump(qk_begin_trans($reader), qk_begin_trans($holder));
echo "reader reads ", qk_test_value($reader, 'SELECT N FROM STL_COUNTER'), "\n";
var_dump(qk_query('UPDATE STL_COUNTER SET N = N + 1', $check) !== false);
var_dump(qk_query('UPDATE STL_COUNTER SET N = N + 100', $holder) !== false);
$started = microtime(true);
$done = qk_query('UPDATE STL_COUNTER SET N = N + 10', $reader);
$took = microtime(true) - $started;
echo "reader writes: ", $done ? "ran" : qk_errno($reader) . " " . qk_error($reader), "\n";
echo "at once: ", $took < 1 ? "yes" : sprintf("no, after %.1f s", $took), "\n";
var_dump(qk_abort($holder), qk_abort($reader));
// Run again, the transaction goes through.
echo "reader reads ", qk_test_value($reader, 'SELECT N FROM STL_COUNTER'), "\n";
var_dump(qk_query('UPDATE STL_COUNTER SET N = N + 10', $reader) !== false);
var_dump(qk_commit($reader));
echo "committed: ", qk_test_value($check, 'SELECT N FROM STL_COUNTER'), "\n";
qk_unbuffered_query('DROP TABLE STL_COUNTER', $check);
?>
--EXPECT--
bool(true)
bool(true)
reader reads 0
bool(true)
bool(true)
reader writes: -10517 Serialization failure: another session committed a change after this transaction first read; roll the transaction back and run it again
at once: yes
bool(true)
bool(true)
reader reads 1
bool(true)
bool(true)
committed: 11
