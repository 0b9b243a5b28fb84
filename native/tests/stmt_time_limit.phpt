--TEST--
qk: the engine's time limit stops a statement that would run without end, on every link kind and statement function: the client's error as the usual warning, then the engine's "Maximum execution time"
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_NATIVE_MODULE')) die('skip run by tools/test only');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

// Each run in an engine of its own (killed should the statement not stop),
// with a limit of one second.
$dir = sys_get_temp_dir() . '/qk-time-limit-' . uniqid('', true);
mkdir($dir);
file_put_contents("$dir/child.php", str_replace('TESTS', var_export(__DIR__, true), <<<'CHILD'
<?php
require TESTS . '/qk_test.inc';
// After the engine's fatal error: the last error the module kept.
register_shutdown_function(function () { echo "last error: [", qk_error(), "] ", qk_errormsg(), "\n"; });
$endless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c";
$link = $argv[1] === 'qk_pconnect' ? qk_pconnect($host, $user, $password) : qk_test_connect();
set_time_limit(1);
if ($argv[2] === 'qk_exec') {
    qk_exec($link, $endless);
} else {
    qk_execute(qk_prepare($link, $endless));
}
echo "not reached\n";
CHILD
));

foreach (array(array('qk_connect', 'qk_exec'), array('qk_pconnect', 'qk_execute')) as $case) {
    list($status, $out) = qk_test_engine(getenv('LD_LIBRARY_PATH'),
        array('-d', 'display_errors=1', '-d', 'log_errors=0', '-d', 'html_errors=0', "$dir/child.php", $case[0], $case[1]), null, 30);
    echo "== $case[0], $case[1]: status $status\n", trim(str_replace("$dir/", '', $out)), "\n";
}
?>
--EXPECTF--
== qk_connect, qk_exec: status 255
Warning: qk_exec(): SQL error: %SOperation canceled: the statement was interrupted%S in child.php on line 9

Fatal error: Maximum execution time of 1 second exceeded in child.php on line %d
last error: [-10009] Operation canceled: the statement was interrupted
== qk_pconnect, qk_execute: status 255
Warning: qk_execute(): SQL error: %SOperation canceled: the statement was interrupted%S in child.php on line 11

Fatal error: Maximum execution time of 1 second exceeded in child.php on line %d
last error: [-10009] Operation canceled: the statement was interrupted
