--TEST--
Module start-up is refused, saying which library and why, when the client library is missing or lacks an entry point
--SKIPIF--
<?php require 'skipif.inc';
if (!getenv('QK_LEGACY_MODULE') || !getenv('QK_TESTLIB_LACKING_DIR')) die('skip run by tools/test only');
if (getenv('QK_SYSTEM_LIBRARIES')) die('skip needs the client library missing, but the system finds an installed one: ' . getenv('QK_SYSTEM_LIBRARIES')); ?>
--FILE--
<?php
$php = getenv('TEST_PHP_EXECUTABLE');
$module = getenv('QK_LEGACY_MODULE');
function start($libdir) {
    global $php, $module;
    $cmd = 'LD_LIBRARY_PATH=' . escapeshellarg($libdir) . ' ' . escapeshellarg($php) .
        ' -n -d display_startup_errors=1 -d display_errors=1 -d log_errors=0' .
        ' -d extension_dir=' . escapeshellarg(dirname($module)) .
        ' -d extension=' . escapeshellarg(basename($module)) .
        ' -r ' . escapeshellarg('echo extension_loaded("qk") ? "loaded" : "not loaded";') . ' 2>&1';
    $out = (string)shell_exec($cmd);
    // The module says which library and why, then the engine refuses it in
    // its own words (PHP 5 ends there).
    preg_match_all('/qk: cannot start: (.*?)(?: in Unknown on line \d+)?$/m', $out, $m);
    $why = array_unique($m[1]);
    $rest = trim(preg_replace('/^.*(Unable to start qk module|qk: cannot start).*$/m', '', $out));
    if (strpos($out, 'Unable to start qk module') !== false && ($rest === '' || $rest === 'not loaded'))
        return count($why) === 1 ? 'refused: ' . reset($why) : 'refused without one reason: ' . $out;
    return $rest;
}
$empty = sys_get_temp_dir() . '/qk-no-client-' . getmypid();
@mkdir($empty);
echo 'no client library: ', start($empty), "\n";
echo 'client lacking an entry point: ', start(getenv('QK_TESTLIB_LACKING_DIR')), "\n";
echo 'client library: ', start(getenv('LD_LIBRARY_PATH')), "\n";
rmdir($empty);
?>
--EXPECT--
no client library: refused: libqkqcl.so: cannot open shared object file: No such file or directory
client lacking an entry point: refused: libqkqcl.so: the entry point qcl_tableprivileges is missing
client library: loaded
