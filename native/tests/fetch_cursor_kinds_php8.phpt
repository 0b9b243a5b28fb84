--TEST--
qk (PHP 8 builds): forward-only and static results of a large table: qk_num_rows, positions, and the link writing while a result is open
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (PHP_VERSION_ID < 80000) die('skip PHP 8 builds only (the PHP 7 builds always ask for a dynamic cursor)');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();

$link = qk_test_connect();
qk_test_table($link, 'ck_t', 'id INTEGER, name VARCHAR(20)');
qk_test_exec($link, "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 5000) INSERT INTO ck_t SELECT x, 'name ' || x FROM n");

foreach (array(0 => 'forward-only', 3 => 'static') as $type => $label) {
    ini_set('qk.default_cursortype', (string)$type);
    $r = qk_exec($link, "SELECT id, name FROM ck_t ORDER BY id");
    echo "$label: rows before the first fetch ", qk_num_rows($r);
    $row = qk_fetch_array($r);
    echo ", first ", $row['id'], " ", $row['name'];
    // The link writes while the result is open: the result goes on with the
    // rows as they were when it ran.
    qk_test_exec($link, "UPDATE ck_t SET name = 'changed' WHERE id = 2");
    qk_test_exec($link, "INSERT INTO ck_t VALUES (5001, 'new')");
    $row = qk_fetch_array($r);
    echo ", second ", $row['id'], " ", $row['name'];
    $n = 2;
    while ($row = qk_fetch_array($r)) $n++;
    echo ", fetched ", $n, ", rows after the last ", qk_num_rows($r), "\n";
    if ($type == 3) {
        $row = qk_fetch_array($r, 4000);
        echo "$label: row 4000 ", $row['id'], "\n";
    }
    qk_free_result($r);
    qk_test_exec($link, "DELETE FROM ck_t WHERE id = 5001");
    qk_test_exec($link, "UPDATE ck_t SET name = 'name 2' WHERE id = 2");
}

// A static result counts its rows at once, also when none was fetched.
ini_set('qk.default_cursortype', '3');
$r = qk_exec($link, "SELECT id FROM ck_t WHERE id > 4990");
echo "static, 10 rows: ", qk_num_rows($r), "\n";
// A forward-only result, freed half read: the link goes on.
ini_set('qk.default_cursortype', '0');
$r = qk_exec($link, "SELECT id FROM ck_t");
qk_fetch_array($r);
qk_free_result($r);
qk_test_exec($link, "DROP TABLE ck_t");
echo "dropped\n";
?>
--EXPECT--
forward-only: rows before the first fetch -1, first 1 name 1, second 2 name 2, fetched 5000, rows after the last 5000
static: rows before the first fetch 5000, first 1 name 1, second 2 name 2, fetched 5000, rows after the last 5000
static: row 4000 4000
static, 10 rows: 10
dropped
