--TEST--
qk_result_all: the HTML table, with names and values escaped, the format text, long cells and row counts
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
@qk_exec($l, "DROP TABLE out_all");
qk_exec($l, "CREATE TABLE out_all (id INTEGER, txt VARCHAR(40), c CLOB, b BLOB)");
$ins = qk_prepare($l, "INSERT INTO out_all VALUES (?, ?, ?, ?)");
qk_execute($ins, [1, "<b>&amp;</b> \"q\" 's'", "0123456789abcdefghij", "bin<&>"]);
qk_execute($ins, [2, null, null, null]);
qk_execute($ins, [3, "three", "short", "x"]);
qk_execute($ins, [4, "four", "", ""]);

echo "-- names and values escaped, long cells read\n";
$r = qk_exec($l, "SELECT id AS \"n<&>\"\"'\", txt, c, b FROM out_all ORDER BY id");
var_dump(qk_result_all($r));

echo "-- a format text, a CLOB longer than the long-read length, binmode 0\n";
$r = qk_exec($l, "SELECT id, c, b FROM out_all WHERE id < 3 ORDER BY id");
qk_longreadlen($r, 10);
qk_binmode($r, QK_BINMODE_PASSTHRU);
var_dump(qk_result_all($r, 'border="1" class=\'x\''));

echo "-- an empty format text; long-read length 0\n";
$r = qk_exec($l, "SELECT id, c FROM out_all WHERE id = 3");
qk_longreadlen($r, 0);
var_dump(qk_result_all($r, ''));

echo "-- rows fetched before count\n";
$r = qk_exec($l, "SELECT id FROM out_all ORDER BY id");
qk_fetch_array($r);
qk_fetch_array($r);
var_dump(qk_result_all($r));

echo "-- no rows\n";
$r = qk_exec($l, "SELECT id FROM out_all WHERE id > 10");
var_dump(qk_result_all($r));

echo "-- no columns\n";
$r = qk_exec($l, "DELETE FROM out_all WHERE id > 10");
var_dump(qk_result_all($r));
@qk_exec($l, "DROP TABLE out_all");
?>
--EXPECTF--
-- names and values escaped, long cells read
<table><tr><th>n&lt;&amp;&gt;&quot;&#039;</th><th>txt</th><th>c</th><th>b</th></tr>
<tr><td>1</td><td>&lt;b&gt;&amp;amp;&lt;/b&gt; &quot;q&quot; &#039;s&#039;</td><td>0123456789abcdefghij</td><td>bin&lt;&amp;&gt;</td></tr>
<tr><td>2</td><td>NULL</td><td>NULL</td><td>NULL</td></tr>
<tr><td>3</td><td>three</td><td>short</td><td>x</td></tr>
<tr><td>4</td><td>four</td><td></td><td></td></tr>
</table>
int(4)
-- a format text, a CLOB longer than the long-read length, binmode 0
<table border="1" class='x' ><tr><th>id</th><th>c</th><th>b</th></tr>
<tr><td>1</td><td>012345678</td><td>Not printable</td></tr>
<tr><td>2</td><td>NULL</td><td>Not printable</td></tr>
</table>
int(2)
-- an empty format text; long-read length 0
<table  ><tr><th>id</th><th>c</th></tr>
<tr><td>3</td><td>Not printable</td></tr>
</table>
int(1)
-- rows fetched before count
<table><tr><th>id</th></tr>
<tr><td>3</td></tr>
<tr><td>4</td></tr>
</table>
int(4)
-- no rows
<h2>No rows found</h2>
int(0)
-- no columns

Warning: qk_result_all(): Statement does not generate a resultset in %s on line %d
bool(false)
