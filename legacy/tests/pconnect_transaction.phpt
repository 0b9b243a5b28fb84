--TEST--
qk_pconnect: a persistent link left with an open transaction (manual-commit mode or SQL BEGIN) starts the next request rolled back and in autocommit mode; a link that cannot be reset, or whose state cannot be read, is closed; one with nothing open is not rolled back
--SKIPIF--
<?php
require 'skipif.inc';
if (!getenv('QK_LEGACY_MODULE')) die('skip run by tools/test only');
if (version_compare(PHP_VERSION, '5.4', '<')) die('skip the engine has no built-in web server before PHP 5.4');
?>
--FILE--
<?php
require 'connect.inc';

// The rows every request's work is counted in. The schema SALES, made
// current by a request, marks its session: a table created without a
// schema name lands there only on that session.
$check = qk_test_connect();
qk_test_table($check, 'SALES.PT_ROWS', 'A INTEGER');
qk_unbuffered_query('DROP TABLE IF EXISTS SALES.PT_MARK', $check);

$dir = sys_get_temp_dir() . '/qk-transaction-' . uniqid('', true);
mkdir($dir);
file_put_contents("$dir/r.php", <<<'SCRIPT'
<?php
require getenv('QK_LEGACY_TEST_INC');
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
qk_query('CREATE TABLE PT_MARK (A INTEGER)', $link);
$same = @qk_query('SELECT A FROM SALES.PT_MARK', $link) !== false;
qk_query('DROP TABLE PT_MARK', $link);
if (!$same) qk_select_db('SALES', $link);
$seen = qk_result(qk_query('SELECT COUNT(*) FROM SALES.PT_ROWS', $link), 0);
echo "persistent at start $p[1], same session: ", $same ? "yes" : "no",
     ", autocommit ", qk_autocommit($link), ", rows seen $seen\n";
switch ($_GET['do']) {
case 'begin_trans':
    qk_begin_trans($link);
    break;
case 'autocommit':
    qk_autocommit($link, 0);
    break;
case 'set_connect':
    qk_set_connect(102, 0, $link);  // the autocommit attribute
    break;
case 'off-on':
    qk_autocommit($link, 0);
    qk_autocommit($link, 1);
    break;
case 'commit':
    var_dump(qk_commit($link));
    break;
case 'sql_begin':
    var_dump(qk_query('BEGIN', $link) !== false);
    break;
}
if (isset($_GET['insert'])) var_dump(qk_query('INSERT INTO PT_ROWS VALUES (1)', $link) !== false);
// Client calls that fail from here to the end of the request.
if ($_GET['fail'] !== '') putenv('QKQCL_TEST_FAIL=' . $_GET['fail']);
SCRIPT
);

list($server, $port) = qk_test_web_server($dir);

// What a request does, whether it inserts a row, and the client calls that
// fail once it has done so.
$requests = array(
    array('begin_trans', true, ''),                             // left open: rolled back
    array('commit', false, ''),                                 // commits nothing of the request before
    array('autocommit', true, ''),
    array('set_connect', true, ''),
    array('sql_begin', true, ''),                               // opened by the script's SQL: rolled back
    array('none', false, 'qcl_rollback=-1;qcl_set_con_attr=-1'),  // nothing open: nothing rolled back
    array('off-on', true, 'qcl_rollback=-1;qcl_set_con_attr=-1'), // back in autocommit: committed
    array('begin_trans', true, 'qcl_rollback=-1'),              // no rollback: the link is closed
    array('begin_trans', true, 'qcl_set_con_attr=-1'),          // autocommit not restored: closed
    array('sql_begin', true, 'qcl_rollback=-1'),                // no rollback: closed
    array('none', false, 'qcl_get_con_attr=-1'),                // state unknown: closed
    array('none', false, ''),
);
foreach ($requests as $r) {
    echo "== $r[0]", $r[1] ? " + insert" : "", $r[2] !== '' ? " ($r[2])" : "", "\n",
         file_get_contents("http://127.0.0.1:$port/r.php?do=$r[0]" . ($r[1] ? '&insert=1' : '') .
                           '&fail=' . urlencode($r[2]));
    echo "committed rows ", qk_result(qk_query('SELECT COUNT(*) FROM SALES.PT_ROWS', $check), 0), "\n";
}
proc_terminate($server);
proc_close($server);
// Nothing was reported after a request had ended.
$log = file_get_contents("$dir/server.log");
echo preg_match('/warning|error|fatal/i', $log) ? "server log:\n$log" : "server log clean\n";
qk_unbuffered_query('DROP TABLE SALES.PT_ROWS', $check);
?>
--EXPECT--
== begin_trans + insert
persistent at start 0, same session: no, autocommit 1, rows seen 0
bool(true)
committed rows 0
== commit
persistent at start 1, same session: yes, autocommit 1, rows seen 0
bool(true)
committed rows 0
== autocommit + insert
persistent at start 1, same session: yes, autocommit 1, rows seen 0
bool(true)
committed rows 0
== set_connect + insert
persistent at start 1, same session: yes, autocommit 1, rows seen 0
bool(true)
committed rows 0
== sql_begin + insert
persistent at start 1, same session: yes, autocommit 1, rows seen 0
bool(true)
bool(true)
committed rows 0
== none (qcl_rollback=-1;qcl_set_con_attr=-1)
persistent at start 1, same session: yes, autocommit 1, rows seen 0
committed rows 0
== off-on + insert (qcl_rollback=-1;qcl_set_con_attr=-1)
persistent at start 1, same session: yes, autocommit 1, rows seen 0
bool(true)
committed rows 1
== begin_trans + insert (qcl_rollback=-1)
persistent at start 1, same session: yes, autocommit 1, rows seen 1
bool(true)
committed rows 1
== begin_trans + insert (qcl_set_con_attr=-1)
persistent at start 0, same session: no, autocommit 1, rows seen 1
bool(true)
committed rows 1
== sql_begin + insert (qcl_rollback=-1)
persistent at start 0, same session: no, autocommit 1, rows seen 1
bool(true)
bool(true)
committed rows 1
== none (qcl_get_con_attr=-1)
persistent at start 0, same session: no, autocommit 1, rows seen 1
committed rows 1
== none
persistent at start 0, same session: no, autocommit 1, rows seen 1
committed rows 1
server log clean
