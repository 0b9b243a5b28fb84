--TEST--
Transactions: only the schema a write goes to decides a stale snapshot: a transaction that read both schemas, of which another link's commit made the other one stale, waits for another process's write lock on the one it writes and goes through
--SKIPIF--
<?php require 'skipif.inc';
if (!getenv('QK_LEGACY_MODULE')) die('skip run by tools/test only'); ?>
--FILE--
<?php
require 'connect.inc';

$check = qk_test_connect();
qk_test_table($check, 'SWS_COUNTER', 'N INTEGER', array('0'));
qk_test_table($check, 'SALES.SWS_COUNTER', 'N INTEGER', array('0'));
$both = 'SELECT (SELECT N FROM SWS_COUNTER) || \' \' || (SELECT N FROM SALES.SWS_COUNTER)';

// The table made stale, the table written, and the reads before.
$cases = array(
    array('SALES.SWS_COUNTER', 'SWS_COUNTER', array($both)),
    array('SALES.SWS_COUNTER', 'SWS_COUNTER', array('SELECT N FROM SWS_COUNTER', 'SELECT N FROM SALES.SWS_COUNTER')),
    array('SWS_COUNTER', 'SALES.SWS_COUNTER', array($both)),
);
foreach ($cases as $case) {
    list($stale, $written, $reads) = $case;
    echo "== stale $stale, written $written\n";
    $reader = qk_test_connect(true);
    // (the mysql_* build has no autocommit function: qk_begin_trans
    // switches the link the same way)
    var_dump(function_exists('qk_autocommit') ? qk_autocommit($reader, false) : qk_begin_trans($reader));
    foreach ($reads as $sql) echo "reader reads ", qk_test_value($reader, $sql), "\n";
    var_dump(qk_query("UPDATE $stale SET N = N + 1", $check) !== false);

    // Another process takes the write lock of the written table and rolls
    // back a second and a half later.
    $code = 'require ' . var_export(dirname(__FILE__) . '/connect.inc', true) . ';
$l = qk_connect($host, $user, $password);
qk_begin_trans($l);
if (!qk_query("UPDATE ' . $written . ' SET N = N + 100", $l)) { echo "cannot lock: ", qk_error($l), "\n"; exit(1); }
echo "locked\n";
usleep(1500000);
var_dump(qk_abort($l));';
    $cmd = qk_test_engine_command() . ' -r ' . escapeshellarg($code) . ' 2>&1';
    $child = proc_open($cmd, array(0 => array('file', '/dev/null', 'r'), 1 => array('pipe', 'w')), $pipes);
    echo "child: ", trim(fgets($pipes[1])), "\n";
    $started = microtime(true);
    $done = qk_query("UPDATE $written SET N = N + 10", $reader);
    $took = microtime(true) - $started;
    echo "reader writes: ", $done ? "ran" : qk_errno($reader) . " " . qk_error($reader), "\n";
    echo "waited for the lock: ", $took >= 0.3 ? "yes" : sprintf("no, %.2f s", $took), "\n";
    echo "child: ", trim(stream_get_contents($pipes[1])), "\n";
    fclose($pipes[1]);
    echo "child exit ", proc_close($child), "\n";
    var_dump(qk_commit($reader));
    echo "committed (mine, SALES): ", qk_test_value($check, $both), "\n";
    qk_close($reader);
    qk_query('UPDATE SWS_COUNTER SET N = 0', $check);
    qk_query('UPDATE SALES.SWS_COUNTER SET N = 0', $check);
}
qk_unbuffered_query('DROP TABLE SWS_COUNTER', $check);
qk_unbuffered_query('DROP TABLE SALES.SWS_COUNTER', $check);
?>
--EXPECT--
== stale SALES.SWS_COUNTER, written SWS_COUNTER
bool(true)
reader reads 0 0
bool(true)
child: locked
reader writes: ran
waited for the lock: yes
child: bool(true)
child exit 0
bool(true)
committed (mine, SALES): 10 1
== stale SALES.SWS_COUNTER, written SWS_COUNTER
bool(true)
reader reads 0
reader reads 0
bool(true)
child: locked
reader writes: ran
waited for the lock: yes
child: bool(true)
child exit 0
bool(true)
committed (mine, SALES): 10 1
== stale SWS_COUNTER, written SALES.SWS_COUNTER
bool(true)
reader reads 0 0
bool(true)
child: locked
reader writes: ran
waited for the lock: yes
child: bool(true)
child exit 0
bool(true)
committed (mine, SALES): 1 10
