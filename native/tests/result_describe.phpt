--TEST--
qk: qk_free_result, qk_binmode and qk_longreadlen on results; bound values never read past their buffers
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();

$link = qk_test_connect();
qk_test_table($link, 'rd_t', 'n INTEGER, s VARCHAR(40)');
qk_test_exec($link, "INSERT INTO rd_t VALUES (1234567, 'a value longer than one byte')");

$r = qk_exec($link, "SELECT n, s FROM rd_t");
var_dump(qk_binmode($r, 7), qk_longreadlen($r, 10), qk_free_result($r));
echo "after qk_free_result: ", get_resource_type($r), "\n";
foreach (array('qk_fetch_array', 'qk_free_result', 'qk_num_rows') as $f) {
    $got = qk_test_try(function () use ($f, $r) { return $f($r); });
    if ($got !== null && $got !== false) echo "$f: ", var_export($got, true), "\n";
}

// When the client cannot tell the column sizes, every bound buffer holds
// one byte; a longer value is given cut, never read from beyond the buffer.
putenv('QKQCL_TEST_FAIL=qcl_col_attr=-1');
$r = qk_exec($link, "SELECT n, s FROM rd_t");
putenv('QKQCL_TEST_FAIL=');
var_dump(qk_fetch_array($r)['s']);
qk_fetch_into($r, $row, 1);
var_dump($row);
?>
--EXPECTF--
bool(true)
bool(true)
bool(true)
after qk_free_result: Unknown
%s: supplied resource is not a valid QK result resource
%s: supplied resource is not a valid QK result resource
%s: supplied resource is not a valid QK result resource
string(0) ""
array(2) {
  [0]=>
  string(0) ""
  [1]=>
  string(0) ""
}
