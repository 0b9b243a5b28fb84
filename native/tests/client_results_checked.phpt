--TEST--
qk: client calls whose failure used to pass unnoticed (handle allocation, data sent in pieces, column binding) fail the call
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

$seen = array();
set_error_handler(function ($no, $message) use (&$seen) { if (!(error_reporting() & $no)) return true; $seen[] = preg_replace('/^[a-z_]+\(\): /', '', $message); return true; });
function report($label, $result, $operation) {
    global $seen;
    $want = $operation === null ? array() : array(qk_test_sql_warning($operation));
    echo str_pad($label, 30), var_export($result, true), ", ",
         $seen === $want ? ($operation === null ? "no warning" : "reported as $operation") : var_export($seen, true), "\n";
    $seen = array();
}

// Opening a link: an environment or connection the client does not give.
foreach (array('qcl_alloc_env', 'qcl_alloc_con') as $entry) {
    putenv("QKQCL_TEST_FAIL=$entry=-1");
    $l = qk_connect($host, $user, $password);
    putenv('QKQCL_TEST_FAIL=');
    report("connect, $entry", $l, $entry);
    echo "  last error: ", qk_error(), " ", qk_errormsg(), "\n";
}

$link = qk_test_connect();
qk_test_table($link, 'cr_t', 'id INTEGER, b BLOB');
$file = sys_get_temp_dir() . '/qk-piece-' . uniqid('', true);
file_put_contents($file, str_repeat('x', 10000));

// A piece of a file parameter that the client refuses: nothing is stored.
$insert = qk_prepare($link, "INSERT INTO cr_t (id, b) VALUES (?, ?)");
putenv('QKQCL_TEST_FAIL=qcl_put_data=-1');
report('execute, qcl_put_data', qk_execute($insert, array(1, "'$file'")), 'qcl_put_data');
putenv('QKQCL_TEST_FAIL=');
report('execute', qk_execute($insert, array(2, "'$file'")), null);
$r = qk_exec($link, "SELECT id FROM cr_t ORDER BY id");
$ids = array();
while ($row = qk_fetch_row($r)) $ids[] = qk_result($r, 1);
echo "rows stored: ", implode(',', $ids), "\n";

// A column the client does not bind: no result whose rows would show the
// empty buffer.
qk_test_exec($link, "INSERT INTO cr_t (id) VALUES (3)");
putenv('QKQCL_TEST_FAIL=qcl_bind_col=-1');
report('exec, qcl_bind_col', qk_exec($link, "SELECT id FROM cr_t"), null);
report('prepare, qcl_bind_col', qk_prepare($link, "SELECT id FROM cr_t WHERE id = ?"), null);
putenv('QKQCL_TEST_FAIL=');
$r = qk_exec($link, "SELECT id FROM cr_t WHERE id = 3");
qk_fetch_row($r);
echo "afterwards: ", var_export(qk_result($r, 'id'), true), "\n";
unlink($file);
?>
--EXPECT--
connect, qcl_alloc_env        false, reported as qcl_alloc_env
  last error: -1 Cannot allocate an environment handle
connect, qcl_alloc_con        false, reported as qcl_alloc_con
  last error: -9999 Test hook: qcl_alloc_con returned -1
execute, qcl_put_data         false, reported as qcl_put_data
execute                       true, no warning
rows stored: 2
exec, qcl_bind_col            false, no warning
prepare, qcl_bind_col         false, no warning
afterwards: '3'
