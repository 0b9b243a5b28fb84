--TEST--
qk: a persistent link starts the next request with the open work of the last one rolled back, whatever opened it (manual-commit mode or an SQL BEGIN), and in autocommit mode; a link that cannot be reset is closed
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_NATIVE_MODULE')) die('skip run by tools/test only');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

// The rows every request's work is counted in. The schema SALES, made
// current by a request, marks its session: a table created without a
// schema name lands there only on that session.
$check = qk_connect($host, $user, $password);
@qk_exec($check, "DROP TABLE SALES.pt_rows");
@qk_exec($check, "DROP TABLE SALES.pt_mark");
qk_exec($check, "CREATE TABLE SALES.pt_rows (a INTEGER)");

$dir = sys_get_temp_dir() . '/qk-transaction-' . uniqid('', true);
mkdir($dir);
file_put_contents("$dir/r.php", <<<'SCRIPT'
<?php
require getenv('QK_TEST_INC');
header('Content-Type: text/plain');
set_error_handler(function ($no, $message) {
    if (!(error_reporting() & $no)) return true;
    echo "warning: ", preg_replace('/^[a-z_]+\(\): /', '', $message), "\n";
    return true;
});
ob_start();
phpinfo(INFO_MODULES);
preg_match('/Active Persistent Links\s*(\d+)/', strip_tags(ob_get_clean()), $p);
$link = qk_pconnect($host, $user, $password);
qk_exec($link, "CREATE TABLE pt_mark (a INTEGER)");
$same = @qk_exec($link, "SELECT a FROM SALES.pt_mark") !== false;
qk_exec($link, "DROP TABLE pt_mark");
if (!$same) qk_exec($link, "set schema SALES");
$seen = qk_result(qk_exec($link, "SELECT COUNT(*) FROM SALES.pt_rows"), 1);
echo "persistent at start $p[1], same session: ", $same ? "yes" : "no",
     ", autocommit ", qk_autocommit($link), ", rows seen $seen\n";
switch ($_GET['do']) {
case 'insert':
    qk_autocommit($link, false);
    var_dump(qk_exec($link, "INSERT INTO pt_rows VALUES (1)") !== false);
    break;
case 'begin':
    var_dump(qk_exec($link, "BEGIN") !== false && qk_exec($link, "INSERT INTO pt_rows VALUES (1)") !== false);
    break;
case 'off-on':
    qk_autocommit($link, false);
    qk_autocommit($link, true);
    break;
case 'commit':
    var_dump(qk_commit($link));
    break;
}
// Client calls that fail from here to the end of the request.
if ($_GET['fail'] !== '') putenv('QKQCL_TEST_FAIL=' . $_GET['fail']);
SCRIPT
);

$probe = stream_socket_server('tcp://127.0.0.1:0');
$port = (int)substr(strrchr(stream_socket_get_name($probe, false), ':'), 1);
fclose($probe);

// The server inherits this process's environment (the test server's settings).
putenv('QK_TEST_INC=' . __DIR__ . '/qk_test.inc');
// exec: the shell becomes the server, which proc_terminate then ends.
$cmd = 'exec ' . implode(' ', array_map('escapeshellarg', array(
    getenv('TEST_PHP_EXECUTABLE'), '-n', '-dextension=' . getenv('QK_NATIVE_MODULE'),
    '-dlog_errors=1', '-S', "127.0.0.1:$port", '-t', $dir)));
$server = proc_open($cmd, array(0 => array('file', '/dev/null', 'r'), 1 => array('file', "$dir/server.log", 'a'),
                                2 => array('file', "$dir/server.log", 'a')), $pipes, $dir);
for ($i = 0; $i < 1200; $i++) {
    $s = @fsockopen('127.0.0.1', $port);
    if ($s) { fclose($s); break; }
    usleep(50000);
}

// What a request does, and the client calls that fail once it has done it.
$requests = array(
    array('insert', ''),                                   // left open: rolled back
    array('commit', ''),                                   // commits nothing of the request before
    array('none', 'qcl_rollback=-1;qcl_set_con_attr=-1'),  // autocommit, nothing open: neither is called
    array('off-on', 'qcl_rollback=-1;qcl_set_con_attr=-1'), // back in autocommit: neither is called
    array('insert', 'qcl_rollback=-1'),                    // no rollback: the link is closed
    array('insert', 'qcl_set_con_attr=-1'),                // autocommit not restored: closed
    array('begin', ''),                                    // SQL BEGIN in autocommit mode: rolled back too
    array('commit', ''),                                   // nothing of it left to commit
    array('begin', 'qcl_rollback=-1'),                     // no rollback: the link is closed
    array('none', ''),
);
foreach ($requests as $r) {
    echo "== $r[0]", $r[1] !== '' ? " ($r[1])" : "", "\n",
         file_get_contents("http://127.0.0.1:$port/r.php?do=$r[0]&fail=" . urlencode($r[1]));
    echo "committed rows ", qk_result(qk_exec($check, "SELECT COUNT(*) FROM SALES.pt_rows"), 1), "\n";
}
proc_terminate($server);
proc_close($server);
// Nothing was reported after a request had ended.
echo preg_match('/warning|error|fatal/i', file_get_contents("$dir/server.log")) ? "server log:\n" . file_get_contents("$dir/server.log") : "server log clean\n";
qk_exec($check, "DROP TABLE SALES.pt_rows");
?>
--EXPECT--
== insert
persistent at start 0, same session: no, autocommit 1, rows seen 0
bool(true)
committed rows 0
== commit
persistent at start 1, same session: yes, autocommit 1, rows seen 0
bool(true)
committed rows 0
== none (qcl_rollback=-1;qcl_set_con_attr=-1)
persistent at start 1, same session: yes, autocommit 1, rows seen 0
committed rows 0
== off-on (qcl_rollback=-1;qcl_set_con_attr=-1)
persistent at start 1, same session: yes, autocommit 1, rows seen 0
committed rows 0
== insert (qcl_rollback=-1)
persistent at start 1, same session: yes, autocommit 1, rows seen 0
bool(true)
committed rows 0
== insert (qcl_set_con_attr=-1)
persistent at start 0, same session: no, autocommit 1, rows seen 0
bool(true)
committed rows 0
== begin
persistent at start 0, same session: no, autocommit 1, rows seen 0
bool(true)
committed rows 0
== commit
persistent at start 1, same session: yes, autocommit 1, rows seen 0
bool(true)
committed rows 0
== begin (qcl_rollback=-1)
persistent at start 1, same session: yes, autocommit 1, rows seen 0
bool(true)
committed rows 0
== none
persistent at start 0, same session: no, autocommit 1, rows seen 0
committed rows 0
server log clean
