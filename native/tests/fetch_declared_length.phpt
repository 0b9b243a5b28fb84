--TEST--
qk: columns declared far longer than their values (VARCHAR(100000000), DECIMAL(900000000,0)) take memory by their values, not their declarations; values longer than a bound buffer come back whole through every reader; the reported sizes stay the declared ones
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
memory_limit=16M
qk.fetch_number=1
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();

$link = qk_test_connect();
qk_test_table($link, 'dl_t', 'id INTEGER, a VARCHAR(100000000), b VARCHAR(3000), c DECIMAL(900000000,0)');
$long = str_repeat('long <text> ', 2500);       // 30000 bytes
$wide = str_repeat("\xF0\x9F\x98\x80", 3000);   // 3000 characters of 4 bytes: b's whole size
$insert = qk_prepare($link, "INSERT INTO dl_t VALUES (?, ?, ?, ?)");
qk_execute($insert, array(1, 'x', 'yy', 12));
qk_execute($insert, array(2, $long, $wide, '123456789012345678'));
qk_execute($insert, array(3, null, null, null));

function show($value, $long, $wide) {
    if ($value === $long) return 'the long text';
    if ($value === $wide) return 'the wide text';
    return var_export(is_string($value) || $value === null ? $value : (string)$value, true);
}

$r = qk_exec($link, "SELECT id, a, b, c FROM dl_t ORDER BY id");
echo "sizes: ", qk_field_len($r, 2), " ", qk_field_len($r, 3), " ", qk_field_len($r, 4), "\n";
while ($row = qk_fetch_array($r)) {
    echo $row['id'], ": ", show($row['a'], $long, $wide), ", ", show($row['b'], $long, $wide), ", ",
         show($row['c'], $long, $wide), "\n";
}

// The other readers of the long row.
$row = qk_fetch_object($r, 2);
echo "object: ", show($row->a, $long, $wide), ", ", show($row->b, $long, $wide), "\n";
$row = null;
qk_fetch_into($r, $row, 2);
echo "into: ", show($row[1], $long, $wide), ", ", show($row[2], $long, $wide), ", ", show($row[3], $long, $wide), "\n";
// qk_result, twice for the same field of one row.
echo "field: ", show(qk_result($r, 'a'), $long, $wide), ", again ", show(qk_result($r, 'a'), $long, $wide),
     ", ", show(qk_result($r, 3), $long, $wide), "\n";
ob_start();
qk_result_all(qk_exec($link, "SELECT a, b FROM dl_t WHERE id = 2"));
$table = ob_get_clean();
echo "table: ", $table === "<table><tr><th>a</th><th>b</th></tr>\n<tr><td>" . htmlspecialchars($long, ENT_QUOTES) .
     "</td><td>$wide</td></tr>\n</table>\n" ? "both values whole" : $table, "\n";

echo "peak memory below 8 MB: ", memory_get_peak_usage() < 8 * 1024 * 1024 ? "yes" : memory_get_peak_usage(), "\n";
?>
--EXPECT--
sizes: 100000000 3000 900000000
1: 'x', 'yy', '12'
2: the long text, the wide text, '123456789012345678'
3: NULL, NULL, NULL
object: the long text, the wide text
into: the long text, the wide text, '123456789012345678'
field: the long text, again the long text, the wide text
table: both values whole
peak memory below 8 MB: yes
