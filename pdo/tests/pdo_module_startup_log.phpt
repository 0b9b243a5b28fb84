--TEST--
PDO_QK: a start-up refused for a missing library leaves its reason once in the error_log that is set, whether start-up errors are shown, logged or both
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_PDO_MODULE') || !getenv('QK_LIB_DIR')) die('skip run by tools/test only');
if (getenv('QK_SYSTEM_LIBRARIES')) die('skip needs the client libraries missing, but the system finds installed ones: ' . getenv('QK_SYSTEM_LIBRARIES'));
?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

// Runs a fresh engine with the driver, a library path of our choosing and
// the given settings; returns [exit status, output].
function start_engine($library_dir, array $settings) {
    $args = array(pdoqk_php_binary(), '-n');
    // Where PDO itself is a shared module, it is loaded first.
    $pdo = ini_get('extension_dir') . '/pdo.so';
    if (is_file($pdo)) $args[] = '-dextension=' . $pdo;
    $args[] = '-dextension=' . getenv('QK_PDO_MODULE');
    foreach ($settings as $setting) $args[] = "-d$setting";
    $args[] = '-r';
    $args[] = 'echo in_array("qk", PDO::getAvailableDrivers(), true) ? "registered\n" : "not registered\n";';
    $env = array('LD_LIBRARY_PATH' => $library_dir, 'PATH' => getenv('PATH'));
    $cmd = implode(' ', array_map('escapeshellarg', $args));
    $proc = proc_open($cmd, array(1 => array('pipe', 'w'), 2 => array('pipe', 'w')), $pipes, null, $env);
    $out = stream_get_contents($pipes[1]) . stream_get_contents($pipes[2]);
    fclose($pipes[1]);
    fclose($pipes[2]);
    return array(proc_close($proc), trim($out));
}

function library_dir(array $links) {
    $dir = sys_get_temp_dir() . '/qk-startup-' . uniqid('', true);
    mkdir($dir);
    foreach ($links as $name => $target) symlink($target, "$dir/$name");
    return $dir;
}

function times($n) {
    return $n == 0 ? 'never' : ($n == 1 ? 'once' : "$n times");
}

$lib = getenv('QK_LIB_DIR');
$qkqcl = null;
foreach (explode(':', getenv('LD_LIBRARY_PATH')) as $dir) {
    if ($dir !== '' && is_file("$dir/libqkqcl.so")) { $qkqcl = "$dir/libqkqcl.so"; break; }
}
$all = array('libqkqcl.so' => $qkqcl, 'libqkclientlex.so' => "$lib/libqkclientlex.so");
$no_client = array('libqkclientlex.so' => "$lib/libqkclientlex.so");
$no_lexer = array('libqkqcl.so' => $qkqcl);
$log = sys_get_temp_dir() . '/qk-startup-' . getmypid() . '.log';

// log_errors, display_startup_errors, display_errors, the libraries found.
$cases = array(
    array(0, 1, 1, $no_client),
    array(0, 1, 1, $no_lexer),
    array(0, 0, 1, $no_client),
    array(1, 1, 1, $no_client),
    array(1, 0, 0, $no_lexer),
    array(1, 1, 1, $all),
);
foreach ($cases as $case) {
    list($log_errors, $startup, $display, $libraries) = $case;
    @unlink($log);
    list($status, $out) = start_engine(library_dir($libraries), array("error_log=$log",
        "log_errors=$log_errors", "display_startup_errors=$startup", "display_errors=$display"));
    $logged = is_file($log) ? file_get_contents($log) : '';
    preg_match_all('/^\[[^]]+\] PHP Warning:  PDO_QK: cannot start: (.*) in Unknown on line 0$/m', $logged, $m);
    echo "log_errors=$log_errors display_startup_errors=$startup display_errors=$display, ",
        implode(' ', array_keys($libraries)), ": ",
        $out === 'registered' ? 'registered' : ($status !== 0 ? 'refused' : "status 0: $out"),
        ", shown ", times(substr_count($out, 'PDO_QK: cannot start:')),
        ", logged ", times(count($m[1])), count($m[1]) ? ': ' . implode(' | ', array_unique($m[1])) : '', "\n";
}
@unlink($log);
?>
--EXPECT--
log_errors=0 display_startup_errors=1 display_errors=1, libqkclientlex.so: refused, shown once, logged once: libqkqcl.so: cannot open shared object file: No such file or directory
log_errors=0 display_startup_errors=1 display_errors=1, libqkqcl.so: refused, shown once, logged once: libqkclientlex.so: cannot open shared object file: No such file or directory
log_errors=0 display_startup_errors=0 display_errors=1, libqkclientlex.so: refused, shown never, logged once: libqkqcl.so: cannot open shared object file: No such file or directory
log_errors=1 display_startup_errors=1 display_errors=1, libqkclientlex.so: refused, shown once, logged once: libqkqcl.so: cannot open shared object file: No such file or directory
log_errors=1 display_startup_errors=0 display_errors=0, libqkqcl.so: refused, shown never, logged once: libqkclientlex.so: cannot open shared object file: No such file or directory
log_errors=1 display_startup_errors=1 display_errors=1, libqkqcl.so libqkclientlex.so: registered, shown never, logged never
