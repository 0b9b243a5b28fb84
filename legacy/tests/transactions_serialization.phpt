--TEST--
Transactions: one that read and then writes fails at once with a serialization failure when another link committed in between (run again, it goes through), and waits for another process's write lock that ends in a rollback
--SKIPIF--
<?php require 'skipif.inc';
if (!getenv('QK_LEGACY_MODULE')) die('skip run by tools/test only'); ?>
--FILE--
<?php
require 'connect.inc';

function update($link, $sql) {
    $started = microtime(true);
    $r = qk_query($sql, $link);
    $took = microtime(true) - $started;
    return array($r ? "ran" : qk_errno($link) . " " . qk_error($link), $took);
}

$check = qk_test_connect();
qk_test_table($check, 'SER_COUNTER', 'N INTEGER', array('0'));

// The reader's transaction reads, another link commits, the reader writes.
$reader = qk_test_connect(true);
var_dump(qk_begin_trans($reader));
echo "reader reads ", qk_test_value($reader, 'SELECT N FROM SER_COUNTER'), "\n";
var_dump(qk_query('UPDATE SER_COUNTER SET N = N + 1', $check) !== false);
list($outcome, $took) = update($reader, 'UPDATE SER_COUNTER SET N = N + 10');
echo "reader writes: $outcome\n";
echo "at once: ", $took < 1 ? "yes" : sprintf("no, after %.1f s", $took), "\n";
var_dump(qk_abort($reader));
// Run again, the transaction goes through.
echo "reader reads ", qk_test_value($reader, 'SELECT N FROM SER_COUNTER'), "\n";
list($outcome, $took) = update($reader, 'UPDATE SER_COUNTER SET N = N + 10');
echo "reader writes: $outcome\n";
var_dump(qk_commit($reader));
echo "committed: ", qk_test_value($check, 'SELECT N FROM SER_COUNTER'), "\n";

// Another process takes the write lock and rolls back a second and a half later:
// the reader, which has read, waits for it and writes then.
echo "reader reads ", qk_test_value($reader, 'SELECT N FROM SER_COUNTER'), "\n";
$code = 'require ' . var_export(dirname(__FILE__) . '/connect.inc', true) . ';
$l = qk_connect($host, $user, $password);
qk_begin_trans($l);
if (!qk_query("UPDATE SER_COUNTER SET N = N + 100", $l)) { echo "cannot lock: ", qk_error($l), "\n"; exit(1); }
echo "locked\n";
usleep(1500000);
var_dump(qk_abort($l));';
$cmd = qk_test_engine_command() . ' -r ' . escapeshellarg($code) . ' 2>&1';
$child = proc_open($cmd, array(0 => array('file', '/dev/null', 'r'), 1 => array('pipe', 'w')), $pipes);
echo "child: ", trim(fgets($pipes[1])), "\n";
list($outcome, $took) = update($reader, 'UPDATE SER_COUNTER SET N = N + 10');
echo "reader writes: $outcome\n";
echo "waited for the lock: ", $took >= 0.3 ? "yes" : sprintf("no, %.2f s", $took), "\n";
echo "child: ", trim(stream_get_contents($pipes[1])), "\n";
fclose($pipes[1]);
echo "child exit ", proc_close($child), "\n";
var_dump(qk_commit($reader));
echo "committed: ", qk_test_value($check, 'SELECT N FROM SER_COUNTER'), "\n";
qk_unbuffered_query('DROP TABLE SER_COUNTER', $check);
?>
--EXPECT--
bool(true)
reader reads 0
bool(true)
reader writes: -10517 Serialization failure: another session committed a change after this transaction first read; roll the transaction back and run it again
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
