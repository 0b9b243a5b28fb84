--TEST--
qk: a request that reaches its time limit inside a transaction, with a result open, leaves nothing behind: its work is rolled back, its write lock and session released (another process writes at once), a persistent link is kept clean, and regular links take no descriptors with them
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_NATIVE_MODULE')) die('skip run by tools/test only');
if (!is_dir('/proc/self/fd')) die('skip needs /proc to count descriptors');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

// The rows a timed-out request writes, and a table another process writes.
$check = qk_test_connect();
foreach (array('to_rows', 'to_other') as $table) {
    @qk_exec($check, "DROP TABLE SALES.$table");
    qk_exec($check, "CREATE TABLE SALES.$table (a INTEGER)");
}

$dir = sys_get_temp_dir() . '/qk-timeout-' . uniqid('', true);
mkdir($dir);
file_put_contents("$dir/r.php", <<<'SCRIPT'
<?php
require getenv('QK_TEST_INC');
header('Content-Type: text/plain');
ob_start();
phpinfo(INFO_MODULES);
preg_match('/Active Persistent Links\s*(\d+)/', strip_tags(ob_get_clean()), $p);
$link = $_GET['link'] === 'persistent' ? qk_pconnect($host, $user, $password)
                                       : qk_connect($host, $user, $password);
if ($_GET['do'] === 'state') {
    echo "persistent links at start $p[1], autocommit ", qk_autocommit($link), ", rows seen ",
         qk_result(qk_exec($link, "SELECT COUNT(*) FROM SALES.to_rows"), 1), "\n";
    exit;
}
qk_autocommit($link, false);
qk_exec($link, "INSERT INTO SALES.to_rows VALUES (1)");
// A result left open holds its read snapshot until it is freed.
$result = qk_exec($link, "SELECT a FROM SALES.to_rows");
qk_fetch_array($result);
set_time_limit(1);
for (;;) {
}
SCRIPT
);

$probe = stream_socket_server('tcp://127.0.0.1:0');
$port = (int)substr(strrchr(stream_socket_get_name($probe, false), ':'), 1);
fclose($probe);

// The server inherits this process's environment (the test server's settings).
putenv('QK_TEST_INC=' . __DIR__ . '/qk_test.inc');
// exec: the shell becomes the server, whose descriptors are then counted.
$cmd = 'exec ' . implode(' ', array_map('escapeshellarg', array(
    getenv('TEST_PHP_EXECUTABLE'), '-n', '-dextension=' . getenv('QK_NATIVE_MODULE'),
    '-ddisplay_errors=1', '-dhtml_errors=0', '-S', "127.0.0.1:$port", '-t', $dir)));
$server = proc_open($cmd, array(0 => array('file', '/dev/null', 'r'), 1 => array('file', "$dir/server.log", 'a'),
                                2 => array('file', "$dir/server.log", 'a')), $pipes, $dir);
$status = proc_get_status($server);
for ($i = 0; $i < 1200; $i++) {
    $s = @fsockopen('127.0.0.1', $port);
    if ($s) { fclose($s); break; }
    usleep(50000);
}

function request($port, $link, $do) {
    return file_get_contents("http://127.0.0.1:$port/r.php?link=$link&do=$do");
}

// After a time-out: the request's row is not committed, and another
// process writes at once (the timed-out session held the write lock for
// as long as its process lived: here every write failed after waiting).
function after_timeout($check, $body) {
    echo "timed out: ", strpos($body, 'Maximum execution time of 1 second exceeded') !== false ? "yes" : $body, "\n";
    $written = @qk_exec($check, "INSERT INTO SALES.to_other VALUES (1)") !== false;
    echo "another process writes: ", $written ? "yes" : "no: " . qk_errormsg(), "\n";
    echo "committed rows ", qk_result(qk_exec($check, "SELECT COUNT(*) FROM SALES.to_rows"), 1), "\n";
}

function descriptors($pid) {
    return count(scandir("/proc/$pid/fd")) - 2;
}

echo "== persistent link\n";
after_timeout($check, request($port, 'persistent', 'timeout'));
echo request($port, 'persistent', 'state');

echo "== regular links\n";
$counts = array();
for ($i = 0; $i < 3; $i++) {
    after_timeout($check, request($port, 'regular', 'timeout'));
    $counts[] = descriptors($status['pid']);
}
echo "descriptors of the server after each: ", count(array_unique($counts)) === 1 ? "the same" : implode(', ', $counts), "\n";
echo request($port, 'regular', 'state');

proc_terminate($server);
proc_close($server);
qk_exec($check, "DROP TABLE SALES.to_rows");
qk_exec($check, "DROP TABLE SALES.to_other");
?>
--EXPECT--
== persistent link
timed out: yes
another process writes: yes
committed rows 0
persistent links at start 1, autocommit 1, rows seen 0
== regular links
timed out: yes
another process writes: yes
committed rows 0
timed out: yes
another process writes: yes
committed rows 0
timed out: yes
another process writes: yes
committed rows 0
descriptors of the server after each: the same
persistent links at start 1, autocommit 1, rows seen 0
