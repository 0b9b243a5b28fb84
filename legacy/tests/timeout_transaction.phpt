--TEST--
A request that runs out of time inside a transaction ends as any other: a statement still running is stopped, never cut half-way, the link answers to the request's end, its work is rolled back and its process ends; after a fatal error inside the module the timer still ends the request
--SKIPIF--
<?php require 'skipif.inc';
if (!getenv('QK_LEGACY_MODULE')) die('skip run by tools/test only'); ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'TO_ROWS', 'A INTEGER');
qk_test_table($l, 'TO_BIG', 'T CLOB', array("printf('%.*c', 4000000, 'x')"));
$out = tempnam(sys_get_temp_dir(), 'qk-timeout');

// Link kind, how the transaction was opened, where the time runs out.
$cases = array(
    array('connect', 'module', 'loop'),
    array('connect', 'module', 'statement'),
    array('connect', 'sql', 'statement'),
    array('pconnect', 'module', 'loop'),
    array('pconnect', 'sql', 'statement'),
    array('connect', 'module', 'fatal'),
);
// The engine's memory limit, which makes the fatal error, is not enforced
// with the engine's allocator off (USE_ZEND_ALLOC=0, as under valgrind).
$no_memory_limit = getenv('USE_ZEND_ALLOC') === '0';
foreach ($cases as $i => $case) {
    $row = $i + 1;
    echo "== ", implode(' ', $case), "\n";
    if ($case[2] == 'fatal' && $no_memory_limit) {
        echo "not run: the engine's memory limit is off\n";
        continue;
    }
    // exec: the shell becomes the engine, which proc_terminate can end.
    $cmd = 'exec ' . qk_test_engine_command() . ' -dlog_errors=0 -ddisplay_errors=1 ' .
        escapeshellarg(dirname(__FILE__) . '/timeout_request.inc') . ' ' .
        implode(' ', array_map('escapeshellarg', $case)) . " $row";
    $child = proc_open($cmd, array(0 => array('file', '/dev/null', 'r'), 1 => array('file', $out, 'w'),
                                   2 => array('file', $out, 'a')), $pipes);
    // A child that waits for a lock its own request left behind never ends.
    for ($t = 0; $t < 500; $t++) {
        $status = proc_get_status($child);
        if (!$status['running']) break;
        usleep(100000);
    }
    if ($status['running']) {
        proc_terminate($child, 9);
        echo "the child did not end\n";
    } else {
        echo "exit status ", $status['exitcode'], "\n";
    }
    proc_close($child);
    echo trim(preg_replace(array('/ in .* on line \d+$/m', '/(Allowed memory size) .*/', '/\n\n+/'),
                           array('', '$1 exhausted', "\n"), file_get_contents($out))), "\n";
    echo "committed rows of the request: ",
        qk_result(qk_query("SELECT COUNT(*) FROM TO_ROWS WHERE A = $row", $l), 0), "\n";
    var_dump(qk_query('INSERT INTO TO_ROWS VALUES (0)', $l) !== false);
}
unlink($out);
qk_unbuffered_query('DROP TABLE TO_ROWS', $l);
qk_unbuffered_query('DROP TABLE TO_BIG', $l);
?>
--EXPECTF--
== connect module loop
exit status 255
Fatal error: Maximum execution time of 1 second exceeded
after the time-out: [0] , the request's row 1
committed rows of the request: 0
bool(true)
== connect module statement
exit status 255
Fatal error: Maximum execution time of 1 second exceeded
after the time-out: [-10009] Operation canceled: the statement was interrupted, the request's row 1
committed rows of the request: 0
bool(true)
== connect sql statement
exit status 255
Fatal error: Maximum execution time of 1 second exceeded
after the time-out: [-10009] Operation canceled: the statement was interrupted, the request's row 1
committed rows of the request: 0
bool(true)
== pconnect module loop
exit status 255
Fatal error: Maximum execution time of 1 second exceeded
after the time-out: [0] , the request's row 1
committed rows of the request: 0
bool(true)
== pconnect sql statement
exit status 255
Fatal error: Maximum execution time of 1 second exceeded
after the time-out: [-10009] Operation canceled: the statement was interrupted, the request's row 1
committed rows of the request: 0
bool(true)
== connect module fatal
%r(exit status 255
Fatal error: Allowed memory size exhausted
Fatal error: Maximum execution time of 1 second exceeded
committed rows of the request: 0
bool\(true\)|not run: the engine's memory limit is off)%r
