--TEST--
qk: file parameters ('name') sent at execution time; missing and unreadable files, only regular files (no device, FIFO or folder), none larger than the client takes, zero bytes, open_basedir
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!is_dir('/proc/self')) die('skip needs /proc');
exec('command -v mkfifo', $out, $status);
if ($status !== 0) die('skip mkfifo not found: a FIFO cannot be made');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();

$dir = sys_get_temp_dir() . '/qk-files-' . uniqid('', true);
mkdir($dir);
$data = '';
for ($i = 0; $i < 10000; $i++) $data .= chr(($i * 7) % 256);   // zero bytes included
file_put_contents("$dir/a.bin", $data);
file_put_contents("$dir/t.txt", "text from a file");

$link = qk_test_connect();
qk_test_table($link, 'sf_t', 'id INTEGER, b BLOB, c CLOB');
$insert = qk_prepare($link, "INSERT INTO sf_t (id, b, c) VALUES (?, ?, ?)");

var_dump(qk_execute($insert, array(1, "'$dir/a.bin'", "'$dir/t.txt'")));

// A file that is missing: the statement is not run.
var_dump(qk_execute($insert, array(2, "'$dir/missing.bin'", 'x')));

// A name holding a zero byte is refused without a message.
var_dump(qk_execute($insert, array(3, "'$dir/a.bin\0.txt'", 'x')));

// Only regular files are read: a folder is refused like a missing file.
var_dump(qk_execute($insert, array(4, "'$dir'", 'x')));

// A regular file that opens but cannot be read (the process's own memory
// at offset 0): the execution is given up and reported; no truncated row
// is stored.
$seen = array();
set_error_handler(function ($no, $message) use (&$seen) { if (!(error_reporting() & $no)) return true; $seen[] = preg_replace('/^[a-z_]+\(\): /', '', $message); return true; });
var_dump(qk_execute($insert, array(4, "'/proc/self/mem'", 'x')));
echo "reported: ", count($seen) === 1 && $seen[0] === qk_test_sql_warning('qcl_put_data') ? "yes" : var_export($seen, true), "\n";
echo "code: ", qk_error(), ", message: ", qk_errormsg(), "\n";
qk_test_warnings();

// The client failing at the end of the data: reported, FALSE.
$seen = array();
set_error_handler(function ($no, $message) use (&$seen) { if (!(error_reporting() & $no)) return true; $seen[] = preg_replace('/^[a-z_]+\(\): /', '', $message); return true; });
putenv('QKQCL_TEST_FAIL=qcl_param_data=-1');
var_dump(qk_execute($insert, array(6, "'$dir/a.bin'", 'x')));
putenv('QKQCL_TEST_FAIL=');
echo "reported: ", count($seen) === 1 && $seen[0] === qk_test_sql_warning('qcl_param_data') ? "yes" : var_export($seen, true), "\n";
qk_test_warnings();

// The statement is still usable.
var_dump(qk_execute($insert, array(5, "'$dir/a.bin'", 'y')));

$r = qk_exec($link, "SELECT id, b, c FROM sf_t ORDER BY id");
qk_longreadlen($r, 20000);
while ($row = qk_fetch_array($r)) {
    echo $row['id'], ": ", strlen($row['b']), " bytes, ", $row['b'] === $data ? "same as the file" : "differs", ", c ", var_export($row['c'], true), "\n";
}

// A device that never ends, a FIFO without a writer (whose open would wait
// for one) and a file larger than the largest value the client takes:
// refused before anything is read or run. In an engine of its own that is
// killed should it hang.
$fifo = "$dir/fifo";
exec('mkfifo ' . escapeshellarg($fifo));
$big = "$dir/big.bin";
$f = fopen($big, 'w');
ftruncate($f, 1000000001);   // sparse: takes no room
fclose($f);
file_put_contents("$dir/child.php", str_replace('TESTS', var_export(__DIR__, true), <<<'CHILD'
<?php
require TESTS . '/qk_test.inc';
set_error_handler(function ($no, $message) {
    $message = preg_replace('/^[a-z_]+\(\): /', '', $message);
    if ($message === qk_test_sql_warning('qcl_bind_param')) $message = "[" . qk_error() . "]" . qk_errormsg();
    echo "Warning: ", $message, "\n";
    return true;
});
$link = qk_test_connect();
$insert = qk_prepare($link, "INSERT INTO sf_t (id, b, c) VALUES (?, ?, ?)");
foreach (array_slice($argv, 1) as $i => $name) {
    echo basename($name), ":\n";
    var_dump(qk_execute($insert, array(10 + $i, "'$name'", 'x')));
}
CHILD
));
list($status, $out) = qk_test_engine(getenv('LD_LIBRARY_PATH'), array('-d', 'display_errors=1', "$dir/child.php", '/dev/zero', $fifo, $big), null, 20);
echo "status $status\n", str_replace($dir, 'DIR', $out);
echo "rows stored: ", qk_result(qk_exec($link, "SELECT COUNT(*) FROM sf_t WHERE id >= 10"), 1), "\n";

// open_basedir applies to the files named.
ini_set('open_basedir', $dir);
var_dump(qk_execute($insert, array(6, "'" . __FILE__ . "'", 'z')));
?>
--EXPECTF--
bool(true)
Warning: Can't open file %s/missing.bin
bool(false)
bool(false)
Warning: Can't open file %s
bool(false)
bool(false)
reported: yes
code: -1, message: Can't read file /proc/self/mem: Input/output error
bool(false)
reported: yes
bool(true)
1: 10000 bytes, same as the file, c 'text from a file'
5: 10000 bytes, same as the file, c 'y'
status 0
zero:
Warning: Can't open file /dev/zero
bool(false)
fifo:
Warning: Can't open file DIR/fifo
bool(false)
big.bin:
Warning: [-1]File DIR/big.bin is larger than 1000000000 bytes, the largest value the client takes
bool(false)
rows stored: 0
Warning: open_basedir restriction in effect. File(%s) is not within the allowed path(s): (%s)
bool(false)
