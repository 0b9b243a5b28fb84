--TEST--
qk: a transaction that read and then writes fails at once with a serialization failure when another session committed in between (run again, it goes through), and waits for another process's write lock that ends in a rollback
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_NATIVE_MODULE')) die('skip run by tools/test only');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

function update($link, $sql) {
    $started = microtime(true);
    $r = @qk_exec($link, $sql);
    $took = microtime(true) - $started;
    return array($r === false ? "[" . qk_error($link) . "] " . qk_errormsg($link) : "ran", $took);
}

$check = qk_test_connect();
qk_test_table($check, 'counter', 'n INTEGER');
qk_test_exec($check, 'INSERT INTO counter VALUES (0)');

// The reader's transaction reads, the writer (another data source text, so
// that the PHP 7 builds open another link) commits, the reader writes.
$reader = qk_test_connect("$host:5236:$user");
var_dump(qk_autocommit($reader, false));
echo "reader reads ", qk_test_value($reader, 'SELECT n FROM counter'), "\n";
$writer = qk_test_connect("$host:5236");
qk_test_exec($writer, 'UPDATE counter SET n = n + 1');
list($outcome, $took) = update($reader, 'UPDATE counter SET n = n + 10');
echo "reader writes: $outcome\n";
echo "at once: ", $took < 1 ? "yes" : sprintf("no, after %.1f s", $took), "\n";
var_dump(qk_rollback($reader));
// Run again, the transaction goes through.
echo "reader reads ", qk_test_value($reader, 'SELECT n FROM counter'), "\n";
list($outcome, $took) = update($reader, 'UPDATE counter SET n = n + 10');
echo "reader writes: $outcome\n";
var_dump(qk_commit($reader));
echo "committed: ", qk_test_value($check, 'SELECT n FROM counter'), "\n";

// Another process takes the write lock and rolls back a second and a half later:
// the reader, which has read, waits for it and writes then.
echo "reader reads ", qk_test_value($reader, 'SELECT n FROM counter'), "\n";
$code = 'require ' . var_export(__DIR__ . '/connect.inc', true) . ';
$l = qk_connect($host, $user, $password);
qk_autocommit($l, false);
if (!qk_exec($l, "UPDATE counter SET n = n + 100")) { echo "cannot lock: ", qk_errormsg(), "\n"; exit(1); }
echo "locked\n";
usleep(1500000);
var_dump(qk_rollback($l));';
$cmd = implode(' ', array_map('escapeshellarg', array(getenv('TEST_PHP_EXECUTABLE'), '-n',
    '-dextension=' . getenv('QK_NATIVE_MODULE'), '-r', $code))) . ' 2>&1';
$child = proc_open($cmd, array(0 => array('file', '/dev/null', 'r'), 1 => array('pipe', 'w')), $pipes);
echo "child: ", trim(fgets($pipes[1])), "\n";
list($outcome, $took) = update($reader, 'UPDATE counter SET n = n + 10');
echo "reader writes: $outcome\n";
echo "waited for the lock: ", $took >= 0.3 ? "yes" : sprintf("no, %.2f s", $took), "\n";
echo "child: ", trim(stream_get_contents($pipes[1])), "\n";
fclose($pipes[1]);
echo "child exit ", proc_close($child), "\n";
var_dump(qk_commit($reader));
echo "committed: ", qk_test_value($check, 'SELECT n FROM counter'), "\n";
qk_test_exec($check, 'DROP TABLE counter');
?>
--EXPECT--
bool(true)
reader reads 0
reader writes: [-10517] Serialization failure: another session committed a change after this transaction first read; roll the transaction back and run it again
at once: yes
bool(true)
reader reads 1
reader writes: ran
bool(true)
committed: 11
reader reads 11
child: locked
reader writes: ran
waited for the lock: yes
child: bool(true)
child exit 0
bool(true)
committed: 21
