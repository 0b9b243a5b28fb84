--TEST--
A request of a web server that runs out of time inside a transaction leaves no lock, session or connection behind while its process lives; the next request gets its persistent link clean
--SKIPIF--
<?php
require 'skipif.inc';
if (!getenv('QK_LEGACY_MODULE')) die('skip run by tools/test only');
if (version_compare(PHP_VERSION, '5.4', '<')) die('skip the engine has no built-in web server before PHP 5.4');
?>
--FILE--
<?php
require 'connect.inc';
$check = qk_test_connect();
qk_test_table($check, 'TO_ROWS', 'A INTEGER');

$dir = sys_get_temp_dir() . '/qk-timeout-' . uniqid('', true);
mkdir($dir);
putenv('QK_LEGACY_TIMEOUT_SCRIPT=' . dirname(__FILE__) . '/timeout_request.inc');
file_put_contents("$dir/timeout.php", "<?php require getenv('QK_LEGACY_TIMEOUT_SCRIPT');\n");
file_put_contents("$dir/state.php", '<?php
require getenv("QK_LEGACY_TEST_INC");
date_default_timezone_set("UTC");
ob_start();
phpinfo(INFO_MODULES);
preg_match("/Active Persistent Links\\s*(\\d+)/", strip_tags(ob_get_clean()), $p);
$link = qk_pconnect($host, $user, $password);
echo "persistent at start $p[1], autocommit ", qk_autocommit($link), "\n";
');
list($server, $port) = qk_test_web_server($dir);
$http = stream_context_create(array('http' => array('ignore_errors' => true, 'timeout' => 50)));

// A request that runs out of time: link kind, how the transaction was
// opened, where the time runs out.
function timeout_request($case, $row) {
    global $port, $http, $check;
    $answer = strip_tags(file_get_contents("http://127.0.0.1:$port/timeout.php?kind=$case[0]" .
                                           "&open=$case[1]&where=$case[2]&row=$row", false, $http));
    echo trim(preg_replace(array('/ in .* on line \d+$/m', '/  +/'), array('', ' '), $answer)), "\n";
    // The server lives on: a lock its request left would make this write
    // wait, then fail.
    var_dump(qk_query('INSERT INTO TO_ROWS VALUES (0)', $check) !== false);
    echo "committed rows of the request: ",
        qk_result(qk_query("SELECT COUNT(*) FROM TO_ROWS WHERE A = $row", $check), 0), "\n";
    if (qk_errno($check)) echo qk_error($check), "\n";
}
$cases = array(array('pconnect', 'module', 'loop'), array('pconnect', 'sql', 'statement'),
               array('pconnect', 'module', 'statement'), array('connect', 'sql', 'statement'));
foreach ($cases as $i => $case) {
    echo "== ", implode(' ', $case), "\n";
    timeout_request($case, $i + 1);
    echo file_get_contents("http://127.0.0.1:$port/state.php");
}
// A regular link's session and files end with its request, time-out or not.
$status = proc_get_status($server);
$before = count(scandir("/proc/$status[pid]/fd"));
ob_start();
for ($i = 0; $i < 3; $i++) timeout_request(array('connect', 'module', 'statement'), 10 + $i);
ob_end_clean();
echo "descriptors of the server after three more: ",
    count(scandir("/proc/$status[pid]/fd")) - $before, " more\n";
proc_terminate($server);
proc_close($server);
// The server reported nothing but the time-outs.
$log = preg_replace('/^.*Maximum execution time of 1 second exceeded.*\n/m', '',
                    file_get_contents("$dir/server.log"));
echo preg_match('/warning|error|fatal/i', $log) ? "server log:\n$log" : "server log clean\n";
qk_unbuffered_query('DROP TABLE TO_ROWS', $check);
?>
--EXPECT--
== pconnect module loop
Fatal error: Maximum execution time of 1 second exceeded
after the time-out: [0] , the request's row 1
bool(true)
committed rows of the request: 0
persistent at start 1, autocommit 1
== pconnect sql statement
Fatal error: Maximum execution time of 1 second exceeded
after the time-out: [-10009] Operation canceled: the statement was interrupted, the request's row 1
bool(true)
committed rows of the request: 0
persistent at start 1, autocommit 1
== pconnect module statement
Fatal error: Maximum execution time of 1 second exceeded
after the time-out: [-10009] Operation canceled: the statement was interrupted, the request's row 1
bool(true)
committed rows of the request: 0
persistent at start 1, autocommit 1
== connect sql statement
Fatal error: Maximum execution time of 1 second exceeded
after the time-out: [-10009] Operation canceled: the statement was interrupted, the request's row 1
bool(true)
committed rows of the request: 0
persistent at start 1, autocommit 1
descriptors of the server after three more: 0 more
server log clean
