--TEST--
qk: a transaction that read two schemas, one of which another session's commit made stale, writes the other one: it waits for another process's write lock there, as for a fresh snapshot, and commits
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_NATIVE_MODULE')) die('skip run by tools/test only');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

$check = qk_test_connect();
qk_test_table($check, 'SW_COUNTER', 'n INTEGER');
qk_test_table($check, 'SALES.SW_COUNTER', 'n INTEGER');
qk_test_exec($check, 'INSERT INTO SW_COUNTER VALUES (0)');
qk_test_exec($check, 'INSERT INTO SALES.SW_COUNTER VALUES (0)');

// The reader and the writer on data source texts of their own, so that the
// PHP 7 builds open another link each.
$reader = qk_test_connect("$host:5236:$user");
$writer = qk_test_connect("$host:5236");
var_dump(qk_autocommit($reader, false));
echo "reader reads ", qk_test_value($reader, "SELECT n FROM SW_COUNTER"), " and ",
    qk_test_value($reader, 'SELECT n FROM SALES.SW_COUNTER'), "\n";
qk_test_exec($writer, 'UPDATE SALES.SW_COUNTER SET n = n + 1');  // SALES's snapshot is stale now

// Another process takes the write lock of the reader's own schema and rolls
// back a second and a half later.
$code = 'require ' . var_export(__DIR__ . '/connect.inc', true) . ';
$l = qk_connect($host, $user, $password);
qk_autocommit($l, false);
if (!qk_exec($l, "UPDATE SW_COUNTER SET n = n + 100")) { echo "cannot lock: ", qk_errormsg(), "\n"; exit(1); }
echo "locked\n";
usleep(1500000);
var_dump(qk_rollback($l));';
$cmd = implode(' ', array_map('escapeshellarg', [getenv('TEST_PHP_EXECUTABLE'), '-n',
    '-dextension=' . getenv('QK_NATIVE_MODULE'), '-r', $code])) . ' 2>&1';
$child = proc_open($cmd, [0 => ['file', '/dev/null', 'r'], 1 => ['pipe', 'w']], $pipes);
echo "child: ", trim(fgets($pipes[1])), "\n";
$started = microtime(true);
$r = @qk_exec($reader, 'UPDATE SW_COUNTER SET n = n + 10');
$took = microtime(true) - $started;
echo "reader writes its own schema: ", $r === false ? "[" . qk_error($reader) . "] " . qk_errormsg($reader) : "ran", "\n";
echo "waited for the lock: ", $took >= 0.3 ? "yes" : sprintf("no, %.2f s", $took), "\n";
echo "child: ", trim(stream_get_contents($pipes[1])), "\n";
fclose($pipes[1]);
echo "child exit ", proc_close($child), "\n";
// The stale schema itself cannot be written.
$r = @qk_exec($reader, 'UPDATE SALES.SW_COUNTER SET n = n + 10');
echo "reader writes SALES: ", $r === false ? "[" . qk_error($reader) . "] " . qk_errormsg($reader) : "ran", "\n";
var_dump(qk_commit($reader));
echo "committed: ", qk_test_value($check, 'SELECT n FROM SW_COUNTER'), " and ", qk_test_value($check, 'SELECT n FROM SALES.SW_COUNTER'), "\n";
qk_test_exec($check, 'DROP TABLE SW_COUNTER');
qk_test_exec($check, 'DROP TABLE SALES.SW_COUNTER');
?>
--EXPECT--
bool(true)
reader reads 0 and 0
child: locked
reader writes its own schema: ran
waited for the lock: yes
child: bool(true)
child exit 0
reader writes SALES: [-10517] Serialization failure: another session committed a change after this transaction first read; roll the transaction back and run it again
bool(true)
committed: 10 and 1
