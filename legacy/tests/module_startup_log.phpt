--TEST--
Module start-up refused for a missing client library: the reason is in the error_log that is set, once, whether start-up errors are shown, logged or both
--SKIPIF--
<?php require 'skipif.inc';
if (!getenv('QK_LEGACY_MODULE')) die('skip run by tools/test only');
if (getenv('QK_SYSTEM_LIBRARIES')) die('skip needs the client library missing, but the system finds an installed one: ' . getenv('QK_SYSTEM_LIBRARIES')); ?>
--FILE--
<?php
require 'connect.inc';

$log = sys_get_temp_dir() . '/qk-startup-' . getmypid() . '.log';
$empty = sys_get_temp_dir() . '/qk-no-client-' . getmypid();
@mkdir($empty);

function times($n) {
    return $n == 0 ? 'never' : ($n == 1 ? 'once' : "$n times");
}

// log_errors, display_startup_errors, display_errors, the library folder.
$cases = array(
    array(0, 1, 1, $empty),
    array(0, 0, 1, $empty),
    array(1, 1, 1, $empty),
    array(1, 0, 0, $empty),
    array(1, 1, 1, getenv('LD_LIBRARY_PATH')),
);
foreach ($cases as $case) {
    list($log_errors, $startup, $display, $libdir) = $case;
    @unlink($log);
    $cmd = 'LD_LIBRARY_PATH=' . escapeshellarg($libdir) . ' ' . qk_test_engine_command() .
        ' -d ' . escapeshellarg("error_log=$log") . " -d log_errors=$log_errors" .
        " -d display_startup_errors=$startup -d display_errors=$display" .
        ' -r ' . escapeshellarg('echo extension_loaded("qk") ? "loaded" : "not loaded";') . ' 2>&1';
    $out = trim((string)shell_exec($cmd));
    $logged = is_file($log) ? file_get_contents($log) : '';
    preg_match_all('/^\[[^]]+\] PHP Warning:  qk: cannot start: (.*) in Unknown on line 0$/m', $logged, $m);
    echo "log_errors=$log_errors display_startup_errors=$startup display_errors=$display",
        $libdir === $empty ? '' : ', client library', ": ",
        $out === 'loaded' ? 'loaded' : (strpos($out, 'loaded') === false ? 'refused' : $out),
        ", shown ", times(substr_count($out, 'qk: cannot start:')),
        ", logged ", times(count($m[1])), count($m[1]) ? ': ' . implode(' | ', array_unique($m[1])) : '', "\n";
}
@unlink($log);
rmdir($empty);
?>
--EXPECT--
log_errors=0 display_startup_errors=1 display_errors=1: refused, shown once, logged once: libqkqcl.so: cannot open shared object file: No such file or directory
log_errors=0 display_startup_errors=0 display_errors=1: refused, shown never, logged once: libqkqcl.so: cannot open shared object file: No such file or directory
log_errors=1 display_startup_errors=1 display_errors=1: refused, shown once, logged once: libqkqcl.so: cannot open shared object file: No such file or directory
log_errors=1 display_startup_errors=0 display_errors=0: refused, shown never, logged once: libqkqcl.so: cannot open shared object file: No such file or directory
log_errors=1 display_startup_errors=1 display_errors=1, client library: loaded, shown never, logged never
