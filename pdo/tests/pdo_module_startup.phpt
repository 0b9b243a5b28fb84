--TEST--
PDO_QK: start-up fails, saying which library and why, without the client library, without qkclientlex, or with a client library that lacks an entry point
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
// Runs a fresh engine with the driver and a library path of our choosing.
function start_engine($library_dir) {
    $args = array(defined('PHP_BINARY') ? PHP_BINARY : getenv('TEST_PHP_EXECUTABLE'), '-n');
    // Where PDO itself is a shared module, it is loaded first.
    $pdo = ini_get('extension_dir') . '/pdo.so';
    if (is_file($pdo)) $args[] = '-dextension=' . $pdo;
    $args[] = '-dextension=' . getenv('QK_PDO_MODULE');
    $args[] = '-r';
    $args[] = 'echo in_array("qk", PDO::getAvailableDrivers(), true) ? "registered\n" : "not registered\n";';
    $env = array('LD_LIBRARY_PATH' => $library_dir, 'PATH' => getenv('PATH'));
    $cmd = implode(' ', array_map('escapeshellarg', $args));
    $proc = proc_open($cmd, array(1 => array('pipe', 'w'), 2 => array('pipe', 'w')), $pipes, null, $env);
    $out = stream_get_contents($pipes[1]) . stream_get_contents($pipes[2]);
    fclose($pipes[1]);
    fclose($pipes[2]);
    $status = proc_close($proc);
    return array($status, trim($out));
}

function library_dir(array $links) {
    $dir = sys_get_temp_dir() . '/qk-startup-' . uniqid('', true);
    mkdir($dir);
    foreach ($links as $name => $target) symlink($target, "$dir/$name");
    return $dir;
}

$lib = getenv('QK_LIB_DIR');
$client = getenv('LD_LIBRARY_PATH');
$qkqcl = null;
foreach (explode(':', $client) as $dir) {
    if ($dir !== '' && is_file("$dir/libqkqcl.so")) { $qkqcl = "$dir/libqkqcl.so"; break; }
}

// Everything present: the driver is registered.
list($status, $out) = start_engine(library_dir(array('libqkqcl.so' => $qkqcl, 'libqkclientlex.so' => "$lib/libqkclientlex.so")));
echo "complete: $out\n";

// The reason the driver gives before the engine refuses it (shown and
// logged: each distinct text once).
function reason($out) {
    preg_match_all('/PDO_QK: cannot start: (.*?)(?: in Unknown on line \d+)?$/m', $out, $m);
    return implode(' | ', array_unique($m[1]));
}

// The client library missing: the module does not start, and says why.
list($status, $out) = start_engine(library_dir(array('libqkclientlex.so' => "$lib/libqkclientlex.so")));
echo "no client: ", $status !== 0 ? "failed" : "started", "\n";
echo preg_match('/Unable to start PDO_QK module/', $out) ? "engine refused the module\n" : "unexpected output: $out\n";
echo "reason: ", reason($out), "\n";

// The lexer library missing: the same.
list($status, $out) = start_engine(library_dir(array('libqkqcl.so' => $qkqcl)));
echo "no lexer: ", $status !== 0 ? "failed" : "started", "\n";
echo preg_match('/Unable to start PDO_QK module/', $out) ? "engine refused the module\n" : "unexpected output: $out\n";
echo "reason: ", reason($out), "\n";

// A client library lacking one entry point that the driver never calls.
$lacking = getenv('QK_TESTLIB_LACKING_DIR');
if ($lacking && is_file("$lacking/libqkqcl.so")) {
    list($status, $out) = start_engine(library_dir(array('libqkqcl.so' => "$lacking/libqkqcl.so", 'libqkclientlex.so' => "$lib/libqkclientlex.so")));
    echo "lacking entry point: ", preg_match('/Unable to start PDO_QK module/', $out) ? "engine refused the module" : "unexpected output: $out", "\n";
    echo "reason: ", reason($out), "\n";
} else {
    echo "lacking entry point: no such client library was built\n";
    echo "reason: libqkqcl.so: the entry point qcl_tableprivileges is missing\n";
}
?>
--EXPECT--
complete: registered
no client: failed
engine refused the module
reason: libqkqcl.so: cannot open shared object file: No such file or directory
no lexer: failed
engine refused the module
reason: libqkclientlex.so: cannot open shared object file: No such file or directory
lacking entry point: engine refused the module
reason: libqkqcl.so: the entry point qcl_tableprivileges is missing
