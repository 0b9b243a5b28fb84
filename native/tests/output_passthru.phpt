--TEST--
qk_result on long columns: pass-through of a 10000-byte BLOB, cut CLOB values, NULL
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
@qk_exec($l, "DROP TABLE out_long");
qk_exec($l, "CREATE TABLE out_long (id INTEGER, b BLOB, c CLOB)");
$blob = '';
for ($i = 0; $i < 10000; $i++) {
    $blob .= chr(($i * 7 + 3) % 256);
}
$clob = str_repeat('abcdefghij', 30);
$ins = qk_prepare($l, "INSERT INTO out_long VALUES (?, ?, ?)");
for ($id = 1; $id <= 4; $id++) {
    qk_execute($ins, [$id, $blob, $clob]);
}
qk_execute($ins, [5, null, null]);

function read_through($r, $field) {
    ob_start();
    $ret = qk_result($r, $field);
    $out = ob_get_clean();
    printf("returned %s, wrote %d bytes\n", var_export($ret, true), strlen($out));
    return $out;
}

// Row 1, fetched by qk_result itself. Binmode 0 passes the BLOB through;
// long-read length 0 passes the CLOB through.
$r = qk_exec($l, "SELECT b, c FROM out_long ORDER BY id");
qk_binmode($r, QK_BINMODE_PASSTHRU);
qk_longreadlen($r, 0);
var_dump(read_through($r, 'b') === $blob);
var_dump(read_through($r, 2) === $clob);

// Row 2: binmode 1 returns the BLOB cut to the long-read length; the CLOB
// comes back as its first length - 1 characters.
qk_fetch_row($r);
qk_binmode($r, QK_BINMODE_RETURN);
qk_longreadlen($r, 100);
var_dump(qk_result($r, 'b') === substr($blob, 0, 100));
var_dump(qk_result($r, 'c') === substr($clob, 0, 99));

// Row 3: a long-read length above the value's length returns it whole.
qk_fetch_row($r);
qk_longreadlen($r, 20000);
var_dump(qk_result($r, 'b') === $blob);
var_dump(qk_result($r, 'c') === $clob);

// Row 4: binmode 2 reads binary data as text: a cut value is the text
// before the client's terminating zero byte.
qk_fetch_row($r);
qk_binmode($r, QK_BINMODE_CONVERT);
qk_longreadlen($r, 100);
var_dump(qk_result($r, 'b') === substr($blob, 0, 99));

// Row 5: NULL values write nothing and return NULL, read either way.
qk_fetch_row($r);
qk_binmode($r, QK_BINMODE_PASSTHRU);
qk_longreadlen($r, 0);
read_through($r, 'b');
qk_longreadlen($r, 10);
var_dump(qk_result($r, 'c'));
@qk_exec($l, "DROP TABLE out_long");
?>
--EXPECT--
returned true, wrote 10000 bytes
bool(true)
returned true, wrote 300 bytes
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
returned NULL, wrote 0 bytes
NULL
