--TEST--
PDO_QK: start-up fails without qkclientlex or with a client library that lacks an entry point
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

// The lexer library missing: the module does not start, and says nothing of its own.
list($status, $out) = start_engine(library_dir(array('libqkqcl.so' => $qkqcl)));
echo "no lexer: ", $status !== 0 ? "failed" : "started", "\n";
echo preg_match('/Unable to start PDO_QK module/', $out) ? "engine refused the module\n" : "unexpected output: $out\n";
echo strpos($out, 'qkclientlex') === false ? "no message of the driver\n" : "driver message: $out\n";

// A client library lacking one entry point that the driver never calls.
$lacking = getenv('QK_TESTLIB_LACKING_DIR');
if ($lacking && is_file("$lacking/libqkqcl.so")) {
    list($status, $out) = start_engine(library_dir(array('libqkqcl.so' => "$lacking/libqkqcl.so", 'libqkclientlex.so' => "$lib/libqkclientlex.so")));
    echo "lacking entry point: ", preg_match('/Unable to start PDO_QK module/', $out) ? "engine refused the module" : "unexpected output: $out", "\n";
} else {
    echo "lacking entry point: no such client library was built\n";
}
?>
--EXPECT--
complete: registered
no lexer: failed
engine refused the module
no message of the driver
lacking entry point: engine refused the module
