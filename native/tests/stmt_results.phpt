--TEST--
qk: several results from one text with qk_next_result; affected rows after UPDATE and SELECT; qk_num_rows
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();

$link = qk_test_connect();
qk_test_table($link, 'sr_t', 'a INTEGER, b VARBINARY(8)');
foreach (array(1, 2, 3, 4, 5) as $a) qk_test_exec($link, "INSERT INTO sr_t (a, b) VALUES ($a, X'0041')");

$u = qk_exec($link, "UPDATE sr_t SET a = a + 10 WHERE a <= 3");
echo "UPDATE of 3 rows: ", qk_affected_rows($link), "\n";
var_dump(qk_fetch_array($u));
$s = qk_exec($link, "SELECT a FROM sr_t");
echo "after a SELECT: ", qk_affected_rows($link), "\n";
echo "rows of the SELECT: ", qk_num_rows($s), "\n";
qk_exec($link, "DELETE FROM sr_t WHERE a > 100");
echo "DELETE of no row: ", qk_affected_rows($link), "\n";

$p = qk_prepare($link, "UPDATE sr_t SET a = a - 10 WHERE a > ?");
qk_execute($p, array(10));
echo "prepared UPDATE: ", qk_affected_rows($link), "\n";

// One text, three results: rows, a count, rows.
$r = qk_exec($link, "SELECT a, b FROM sr_t WHERE a = 1; UPDATE sr_t SET a = a WHERE a < 3; SELECT a AS x, b FROM sr_t WHERE a = 5");
qk_binmode($r, QK_BINMODE_PASSTHRU);
$row = qk_fetch_array($r);
echo "first: ", count($row), " columns, a ", $row['a'], ", b '", $row['b'], "'\n";
var_dump(qk_next_result($r));
echo "second result affected: ", qk_affected_rows($link), "\n";
var_dump(qk_fetch_array($r));
var_dump(qk_next_result($r));
// The new description takes the binary mode from the settings again.
$row = qk_fetch_array($r);
echo "third: x ", $row['x'], ", b ", bin2hex($row['b']), "\n";
var_dump(qk_next_result($r));

// Wrong arguments to qk_affected_rows.
foreach (array(array(), array($r), array(1)) as $args) {
    try {
        var_dump(qk_affected_rows(...$args));
    } catch (ArgumentCountError $e) {
        echo "Warning: ", $e->getMessage(), "\nNULL\n";
    }
}
?>
--EXPECT--
UPDATE of 3 rows: 3
Warning: Statement does not generate a resultset
bool(false)
after a SELECT: -1
rows of the SELECT: 5
DELETE of no row: 0
prepared UPDATE: 3
first: 2 columns, a 1, b ''
bool(true)
second result affected: 2
Warning: Statement does not generate a resultset
bool(false)
bool(true)
third: x 5, b 0041
bool(false)
Warning: Wrong parameter count for qk_affected_rows()
NULL
Warning: Wrong parameter count for qk_affected_rows()
NULL
Warning: Wrong parameter count for qk_affected_rows()
NULL
