--TEST--
qk: a persistent link serves later requests of the same process; each request starts with its own counters and an empty last error
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_NATIVE_MODULE')) die('skip run by tools/test only');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

// Several requests in one process: the engine's built-in web server.
$dir = sys_get_temp_dir() . '/qk-requests-' . uniqid('', true);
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
function counts() {
    ob_start();
    phpinfo(INFO_MODULES);
    $text = strip_tags(ob_get_clean());
    preg_match('/Active Persistent Links\s*(\d+)/', $text, $p);
    preg_match('/Active Links\s*(\d+)/', $text, $a);
    return "persistent $p[1], links $a[1]";
}
echo "start: ", counts(), ", last error [", qk_error(), "]\n";
$link = qk_pconnect($host, $user, $password);
switch ($_GET['step']) {
case 'open':
    qk_exec($link, "set schema SALES");
    @qk_exec($link, "DROP TABLE rq_probe");
    @qk_exec($link, "SELEC nothing");
    echo "schema set; this request ends with an error: ", qk_error() !== '' ? "yes" : "no", "\n";
    break;
case 'reuse':
    qk_exec($link, "CREATE TABLE rq_probe (a INTEGER)");
    $r = @qk_exec($link, "SELECT a FROM SALES.rq_probe");
    echo "same session (schema SALES still set): ", is_resource($r) ? "yes" : "no", "\n";
    qk_exec($link, "DROP TABLE SALES.rq_probe");
    var_dump(qk_connect($host, $other_user, $other_password));
    break;
case 'kill':
    @qk_exec($link, "QKTEST KILL SESSION");
    echo "session killed\n";
    break;
case 'replaced':
    @qk_exec($link, "DROP TABLE QKTEST.rq_probe2");
    qk_exec($link, "CREATE TABLE rq_probe2 (a INTEGER)");
    $r = @qk_exec($link, "SELECT a FROM QKTEST.rq_probe2");
    echo "new session (back in the user's schema): ", is_resource($r) ? "yes" : "no", "\n";
    qk_exec($link, "DROP TABLE QKTEST.rq_probe2");
    echo "end: ", counts(), "\n";
    break;
}
SCRIPT
);

// A free port.
$probe = stream_socket_server('tcp://127.0.0.1:0');
$port = (int)substr(strrchr(stream_socket_get_name($probe, false), ':'), 1);
fclose($probe);

// The server inherits this process's environment (the test server's settings).
putenv('QK_TEST_INC=' . __DIR__ . '/qk_test.inc');
// exec: the shell becomes the server, which proc_terminate then ends.
$cmd = 'exec ' . implode(' ', array_map('escapeshellarg', array(
    getenv('TEST_PHP_EXECUTABLE'), '-n', '-dextension=' . getenv('QK_NATIVE_MODULE'),
    '-dqk.max_links=1', '-S', "127.0.0.1:$port", '-t', $dir)));
$server = proc_open($cmd, array(0 => array('file', '/dev/null', 'r'), 1 => array('file', "$dir/server.log", 'a'),
                                2 => array('file', "$dir/server.log", 'a')), $pipes, $dir);
// Up to a minute: under valgrind, with other suites running, the server
// can take a while to listen.
for ($i = 0; $i < 1200; $i++) {
    $s = @fsockopen('127.0.0.1', $port);
    if ($s) { fclose($s); break; }
    usleep(50000);
}

foreach (array('open', 'reuse', 'kill', 'replaced') as $step) {
    echo "== $step\n", file_get_contents("http://127.0.0.1:$port/r.php?step=$step");
}
proc_terminate($server);
proc_close($server);
?>
--EXPECT--
== open
start: persistent 0, links 0, last error []
schema set; this request ends with an error: yes
== reuse
start: persistent 1, links 1, last error []
same session (schema SALES still set): yes
warning: Too many connections (1)
bool(false)
== kill
start: persistent 1, links 1, last error []
session killed
== replaced
start: persistent 1, links 1, last error []
new session (back in the user's schema): yes
end: persistent 1, links 1
