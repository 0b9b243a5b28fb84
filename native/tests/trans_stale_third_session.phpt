--TEST--
qk: a transaction that read, and whose snapshot another session's commit made stale, fails its write at once with a serialization failure also while a third session holds the write lock; run again, it goes through
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

$check = qk_test_connect();
qk_test_table($check, 'ST_COUNTER', 'n INTEGER');
qk_test_exec($check, 'INSERT INTO ST_COUNTER VALUES (0)');

// Three links of their own (other data source texts, so that the PHP 7
// builds open another link each).
$reader = qk_test_connect("$host:5236:$user");
$writer = qk_test_connect("$host:5236");
$holder = qk_test_connect("$host:5236:SALES");
var_dump(qk_autocommit($reader, false), qk_autocommit($holder, false));
echo "reader reads ", qk_test_value($reader, 'SELECT n FROM ST_COUNTER'), "\n";
qk_test_exec($writer, 'UPDATE ST_COUNTER SET n = n + 1');
qk_test_exec($holder, "UPDATE $user.ST_COUNTER SET n = n + 100");
$started = microtime(true);
$done = @qk_exec($reader, 'UPDATE ST_COUNTER SET n = n + 10');
$took = microtime(true) - $started;
echo "reader writes: ", $done === false ? "[" . qk_error($reader) . "] " . qk_errormsg($reader) : "ran", "\n";
echo "at once: ", $took < 1 ? "yes" : sprintf("no, after %.1f s", $took), "\n";
var_dump(qk_rollback($holder), qk_rollback($reader));
// Run again, the transaction goes through.
echo "reader reads ", qk_test_value($reader, 'SELECT n FROM ST_COUNTER'), "\n";
echo "reader writes: ", qk_exec($reader, 'UPDATE ST_COUNTER SET n = n + 10') !== false ? "ran" : qk_errormsg($reader), "\n";
var_dump(qk_commit($reader));
echo "committed: ", qk_test_value($check, 'SELECT n FROM ST_COUNTER'), "\n";
qk_test_exec($check, 'DROP TABLE ST_COUNTER');
?>
--EXPECT--
bool(true)
bool(true)
reader reads 0
reader writes: [-10517] Serialization failure: another session committed a change after this transaction first read; roll the transaction back and run it again
at once: yes
bool(true)
bool(true)
reader reads 1
reader writes: ran
bool(true)
committed: 11
