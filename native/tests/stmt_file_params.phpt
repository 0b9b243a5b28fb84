--TEST--
qk: file parameters ('name') sent at execution time; missing and unreadable files, zero bytes, open_basedir
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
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

// A file that opens but cannot be read (a folder): the execution is given
// up and reported; no truncated row is stored.
$seen = array();
set_error_handler(function ($no, $message) use (&$seen) { if (!(error_reporting() & $no)) return true; $seen[] = preg_replace('/^[a-z_]+\(\): /', '', $message); return true; });
var_dump(qk_execute($insert, array(4, "'$dir'", 'x')));
echo "reported: ", count($seen) === 1 && $seen[0] === qk_test_sql_warning('qcl_put_data') ? "yes" : var_export($seen, true), "\n";
echo "code: ", qk_error(), ", message: ", str_replace($dir, 'DIR', qk_errormsg()), "\n";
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

// open_basedir applies to the files named.
ini_set('open_basedir', $dir);
var_dump(qk_execute($insert, array(6, "'" . __FILE__ . "'", 'z')));
?>
--EXPECTF--
bool(true)
Warning: Can't open file %s/missing.bin
bool(false)
bool(false)
bool(false)
reported: yes
code: -1, message: Can't read file DIR: Is a directory
bool(false)
reported: yes
bool(true)
1: 10000 bytes, same as the file, c 'text from a file'
5: 10000 bytes, same as the file, c 'y'
Warning: open_basedir restriction in effect. File(%s) is not within the allowed path(s): (%s)
bool(false)
