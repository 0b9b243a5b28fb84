--TEST--
qk: a start-up refused for a missing client library leaves its reason once in the error_log that is set, whether start-up errors are shown, logged or both
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_NATIVE_MODULE') || !getenv('QK_LIB_DIR')) die('skip run by tools/test only');
if (getenv('QK_SYSTEM_LIBRARIES')) die('skip needs the client libraries missing, but the system finds installed ones: ' . getenv('QK_SYSTEM_LIBRARIES'));
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

$name = QK_TEST_PHP8 ? 'qk' : 'QK';
$lib = getenv('QK_LIB_DIR');
$all = array('libqkqcl.so' => qk_test_client_library(), 'libqkutl.so' => "$lib/libqkutl.so",
             'libqkcalc.so' => "$lib/libqkcalc.so", 'libqkdta.so' => "$lib/libqkdta.so");
$none = $all;
unset($none['libqkqcl.so']);
$log = sys_get_temp_dir() . '/qk-startup-' . getmypid() . '.log';

function times($n) {
    return $n == 0 ? 'never' : ($n == 1 ? 'once' : "$n times");
}

// log_errors, display_startup_errors, display_errors; the last case has
// every library.
$cases = array(
    array(0, 1, 1, $none),
    array(0, 0, 1, $none),
    array(0, 1, 0, $none),
    array(1, 1, 1, $none),
    array(1, 0, 0, $none),
    array(1, 1, 1, $all),
);
foreach ($cases as $case) {
    list($log_errors, $startup, $display, $libraries) = $case;
    @unlink($log);
    list($status, $out) = qk_test_engine(qk_test_library_dir($libraries),
        array("-derror_log=$log", "-dlog_errors=$log_errors",
              "-ddisplay_startup_errors=$startup", "-ddisplay_errors=$display"),
        'echo "started\n";');
    $logged = is_file($log) ? file_get_contents($log) : '';
    preg_match_all("/^\\[[^]]+\\] PHP Warning:  $name: cannot start: (.*) in Unknown on line 0\$/m", $logged, $m);
    echo "log_errors=$log_errors display_startup_errors=$startup display_errors=$display",
        count($libraries) == count($all) ? ', all libraries' : '', ": ",
        trim($out) === 'started' ? 'started' : ($status !== 0 ? 'refused' : "status 0: $out"),
        ", shown ", times(substr_count($out, "$name: cannot start:")),
        ", logged ", times(count($m[1])), count($m[1]) ? ': ' . implode(' | ', array_unique($m[1])) : '', "\n";
}
@unlink($log);
?>
--EXPECT--
log_errors=0 display_startup_errors=1 display_errors=1: refused, shown once, logged once: libqkqcl.so: cannot open shared object file: No such file or directory
log_errors=0 display_startup_errors=0 display_errors=1: refused, shown never, logged once: libqkqcl.so: cannot open shared object file: No such file or directory
log_errors=0 display_startup_errors=1 display_errors=0: refused, shown never, logged once: libqkqcl.so: cannot open shared object file: No such file or directory
log_errors=1 display_startup_errors=1 display_errors=1: refused, shown once, logged once: libqkqcl.so: cannot open shared object file: No such file or directory
log_errors=1 display_startup_errors=0 display_errors=0: refused, shown never, logged once: libqkqcl.so: cannot open shared object file: No such file or directory
log_errors=1 display_startup_errors=1 display_errors=1, all libraries: started, shown never, logged never
