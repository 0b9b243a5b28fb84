--TEST--
qk: long columns of 100 kB by long-read length; long-read lengths checked; unexpected qcl_get_data answers
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();

$link = qk_test_connect();
qk_test_table($link, 'fl_t', 'id INTEGER, c CLOB, b BLOB, vb VARBINARY(4)');
$text = '';
for ($i = 0; $i < 100000; $i++) $text .= chr(65 + $i % 26);
$bytes = str_repeat("\x00\x01\xfe\xff", 25000);
$file = sys_get_temp_dir() . '/qk-long-' . uniqid('', true) . '.bin';
file_put_contents($file, strrev($bytes));
$insert = qk_prepare($link, "INSERT INTO fl_t VALUES (?, ?, ?, ?)");
var_dump(qk_execute($insert, array(1, $text, $bytes, "ab")));
var_dump(qk_execute($insert, array(2, $text, "'$file'", "z")));   // 100 kB sent from a file in pieces

// A CLOB gives at most lrl bytes; a binary value is read into the same
// lrl + 1 bytes and comes whole when it fills them exactly.
foreach (array(200000, 100000, 99999, 50000, 4096, 0) as $lrl) {
    $r = qk_exec($link, "SELECT id, c, b, vb FROM fl_t ORDER BY id");
    var_dump(qk_longreadlen($r, $lrl));
    while ($row = qk_fetch_array($r)) {
        $b_want = $row['id'] == 1 ? $bytes : strrev($bytes);
        printf("lrl %6d row %d: c %6d bytes %s, b %6d bytes %s, vb '%s'\n", $lrl, $row['id'],
               strlen($row['c']), $row['c'] === substr($text, 0, strlen($row['c'])) ? "as stored" : "differs",
               strlen($row['b']), $row['b'] === substr($b_want, 0, strlen($row['b'])) ? "as stored" : "differs",
               $row['vb']);
    }
}

// Long-read lengths outside 0 .. 2147483646 are refused.
$r = qk_exec($link, "SELECT c FROM fl_t");
foreach (array(-1, 2147483647, PHP_INT_MAX) as $lrl) {
    try {
        $got = qk_longreadlen($r, $lrl);
    } catch (ValueError $e) {
        echo "ValueError: ", $e->getMessage(), "\n";
        $got = 'thrown';
    }
    echo "qk_longreadlen($lrl): ", $got === (QK_TEST_PHP8 ? 'thrown' : false) ? "refused" : var_export($got, true), "\n";
}
// A negative setting counts as 0.
ini_set('qk.defaultlrl', '-5');
$r = qk_exec($link, "SELECT c, vb FROM fl_t WHERE id = 2");
var_dump(qk_fetch_array($r));
ini_restore('qk.defaultlrl');

// qcl_get_data answering with another code than expected: the column is
// FALSE and the others are read; an error fails the fetch. A value reported
// as cut holds only what the client wrote (here nothing).
foreach (array('100', '-2', '-1', '1') as $code) {
    $r = qk_exec($link, "SELECT id, c, vb FROM fl_t WHERE id = 1");
    putenv("QKQCL_TEST_FAIL=qcl_get_data=$code");
    $row = qk_fetch_array($r);
    putenv('QKQCL_TEST_FAIL=');
    echo "code $code: ", $row === false ? "false" : "id {$row['id']}, c " . var_export($row['c'], true) . ", vb " . var_export($row['vb'], true), "\n";
}
?>
--EXPECTF--
bool(true)
bool(true)
bool(true)
lrl 200000 row 1: c 100000 bytes as stored, b 100000 bytes as stored, vb 'ab'
lrl 200000 row 2: c 100000 bytes as stored, b 100000 bytes as stored, vb 'z'
bool(true)
lrl 100000 row 1: c 100000 bytes as stored, b 100000 bytes as stored, vb 'ab'
lrl 100000 row 2: c 100000 bytes as stored, b 100000 bytes as stored, vb 'z'
bool(true)
lrl  99999 row 1: c  99999 bytes as stored, b 100000 bytes as stored, vb 'ab'
lrl  99999 row 2: c  99999 bytes as stored, b 100000 bytes as stored, vb 'z'
bool(true)
lrl  50000 row 1: c  50000 bytes as stored, b  50000 bytes as stored, vb 'ab'
lrl  50000 row 2: c  50000 bytes as stored, b  50000 bytes as stored, vb 'z'
bool(true)
lrl   4096 row 1: c   4096 bytes as stored, b   4096 bytes as stored, vb 'ab'
lrl   4096 row 2: c   4096 bytes as stored, b   4096 bytes as stored, vb 'z'
bool(true)
lrl      0 row 1: c      0 bytes as stored, b      0 bytes as stored, vb ''
lrl      0 row 2: c      0 bytes as stored, b      0 bytes as stored, vb 'z'
%smust be between 0 and 2147483646
qk_longreadlen(-1): refused
%smust be between 0 and 2147483646
qk_longreadlen(2147483647): refused
%smust be between 0 and 2147483646
qk_longreadlen(%d): refused
array(2) {
  ["c"]=>
  string(0) ""
  ["vb"]=>
  string(1) "z"
}
Warning: Cannot get data of column #2 (retcode 100)
Warning: Cannot get data of column #3 (retcode 100)
code 100: id 1, c false, vb false
Warning: Cannot get data of column #2 (retcode 4294967294)
Warning: Cannot get data of column #3 (retcode 4294967294)
code -2: id 1, c false, vb false
Warning: SQL error: %s
code -1: false
code 1: id 1, c '', vb ''
