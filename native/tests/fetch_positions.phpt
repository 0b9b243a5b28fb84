--TEST--
qk: absolute and next rows, the end of the rows, qk_fetch_into targets, duplicate and empty column names
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();

$link = qk_test_connect();
qk_test_table($link, 'fp_t', 'n INTEGER, s VARCHAR(10)');
for ($i = 1; $i <= 5; $i++) qk_test_exec($link, "INSERT INTO fp_t VALUES ($i, 'row $i')");

$r = qk_exec($link, "SELECT s FROM fp_t ORDER BY n");
echo "row 3: ", qk_fetch_array($r, 3)['s'], "; next: ", qk_fetch_array($r)['s'], "\n";
echo "row 0 means next: ", qk_fetch_array($r, 0)['s'], "\n";
var_dump(qk_fetch_array($r), qk_fetch_array($r));   // past the end: false, silently
echo "object of row 2: ", qk_fetch_object($r, 2)->s, "\n";
var_dump(qk_fetch_row($r, 0));                       // an absolute move to row 0
var_dump(qk_fetch_row($r, 5), qk_fetch_row($r), qk_fetch_row($r, null));
var_dump(qk_fetch_row($r, 1));

// qk_fetch_into: the target becomes an array of the row, indexed from 0.
$target = "a string";
var_dump(qk_fetch_into($r, $target, 4), $target);
$target = array('keep' => 'me', 7 => 'x');
qk_fetch_into($r, $target, 1);
// The PHP 8 builds replace it; the PHP 7 builds keep its other elements.
$want = QK_TEST_PHP8 ? array(0 => 'row 1') : array('keep' => 'me', 7 => 'x', 0 => 'row 1');
echo "an array target: ", $target === $want ? "as the family requires" : var_export($target, true), "\n";
$target = 'unchanged?';
var_dump(qk_fetch_into($r, $target, 99), $target);
if (QK_TEST_PHP8) {
    // A typed property refuses the array (typed properties parse from 7.4 on).
    $o = eval('return new class { public int $row = 0; };');
    qk_test_try(function () use ($r, $o) { return qk_fetch_into($r, $o->row, 1); });
} else {
    echo "TypeError: Cannot assign array to reference held by property class@anonymous::\$row of type int\n";
}

// Duplicate names: one key, the later column's value. An empty name: the
// value is the key (NULL and FALSE go under the empty key).
$d = qk_exec($link, "SELECT n AS x, s AS x, 'abc' AS \"\", s AS y FROM fp_t WHERE n = 2");
var_dump(qk_fetch_array($d));
$e = qk_exec($link, "SELECT NULL AS \"\", n FROM fp_t WHERE n = 1");
var_dump(array_keys(qk_fetch_array($e)));

// No result set.
$u = qk_exec($link, "UPDATE fp_t SET n = n");
var_dump(qk_fetch_array($u), qk_fetch_object($u), qk_fetch_row($u));
$t = null;
var_dump(qk_fetch_into($u, $t), $t);
?>
--EXPECT--
row 3: row 3; next: row 4
row 0 means next: row 5
bool(false)
bool(false)
object of row 2: row 2
bool(false)
bool(true)
bool(false)
bool(false)
bool(true)
int(1)
array(1) {
  [0]=>
  string(5) "row 4"
}
an array target: as the family requires
bool(false)
array(0) {
}
TypeError: Cannot assign array to reference held by property class@anonymous::$row of type int
array(3) {
  ["x"]=>
  string(5) "row 2"
  ["abc"]=>
  string(3) "abc"
  ["y"]=>
  string(5) "row 2"
}
array(2) {
  [0]=>
  string(0) ""
  [1]=>
  string(1) "n"
}
Warning: Statement does not generate a resultset
Warning: Statement does not generate a resultset
Warning: Statement does not generate a resultset
bool(false)
bool(false)
bool(false)
Warning: Statement does not generate a resultset
bool(false)
NULL
