--TEST--
PDO_QK: a data root the engine may not read fails the connection naming the server and the system's reason, not the data root
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_PDO_MODULE')) die('skip run by tools/test only');
// As root, which reads any file, the engine runs without the capabilities
// that pass over file permissions.
if (trim((string)shell_exec('id -u')) === '0') {
    $dir = sys_get_temp_dir() . '/qk-probe-' . uniqid('', true);
    mkdir($dir, 0700);
    chmod($dir, 0);
    exec('setpriv --bounding-set=-dac_override,-dac_read_search -- ls ' . escapeshellarg($dir) . ' 2>/dev/null', $out, $status);
    rmdir($dir);
    if ($status === 0) die('skip running as root, and setpriv cannot take the right to read every file');
}
?>
--FILE--
<?php
require __DIR__ . '/qk.inc';
// A data root holding a server folder, readable by no one.
$root = sys_get_temp_dir() . '/qk-unreadable-' . uniqid('', true);
mkdir("$root/localhost", 0700, true);
chmod($root, 0);

$args = trim((string)shell_exec('id -u')) === '0'
    ? array('setpriv', '--bounding-set=-dac_override,-dac_read_search', '--') : array();
$args[] = pdoqk_php_binary();
$args[] = '-n';
// Where PDO itself is a shared module, it is loaded first.
if (is_file(ini_get('extension_dir') . '/pdo.so')) $args[] = '-dextension=' . ini_get('extension_dir') . '/pdo.so';
$args[] = '-dextension=' . getenv('QK_PDO_MODULE');
$args[] = '-r';
$args[] = <<<'CODE'
foreach (array('host=localhost;port=5236', 'host=nosuchhost') as $dsn) {
    try {
        new PDO("qk:$dsn", 'QKTEST', 'any password');
        echo "$dsn: connected\n";
    } catch (PDOException $e) {
        echo "$dsn: ", $e->getMessage(), "\n";
    }
}
CODE;
$env = array('LD_LIBRARY_PATH' => getenv('LD_LIBRARY_PATH'), 'PATH' => getenv('PATH'), 'QKQCL_DATA_ROOT' => $root);
$proc = proc_open(implode(' ', array_map('escapeshellarg', $args)), array(1 => array('pipe', 'w'), 2 => array('pipe', 'w')),
                  $pipes, null, $env);
$out = stream_get_contents($pipes[1]) . stream_get_contents($pipes[2]);
fclose($pipes[1]);
fclose($pipes[2]);
proc_close($proc);
echo str_replace($root, '<the data root>', $out);
chmod($root, 0700);
rmdir("$root/localhost");
rmdir($root);
?>
--EXPECTF--
host=localhost;port=5236: SQLSTATE[%s]%SCannot open server localhost: Permission denied%S
host=nosuchhost: SQLSTATE[%s]%SCannot open server nosuchhost: Permission denied%S
