--TEST--
qk: a failing statement of a text fails qk_exec and qk_execute themselves; the statements before it keep their effect, those after it do not run
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

$seen = array();
set_error_handler(function ($no, $message) use (&$seen) { if (!(error_reporting() & $no)) return true; $seen[] = preg_replace('/^[a-z_]+\(\): /', '', $message); return true; });
function report($label, $result, $operation) {
    global $seen;
    $want = array(qk_test_sql_warning($operation));
    echo str_pad($label, 28), var_export($result, true), ", ", $seen === $want ? "reported" : var_export($seen, true),
         ", code ", qk_error(), ": ", qk_errormsg(), "\n";
    $seen = array();
}
function values($link) {
    $r = qk_exec($link, "SELECT a FROM tf_t ORDER BY a");
    $out = array();
    while ($row = qk_fetch_array($r)) $out[] = $row['a'];
    return implode(',', $out);
}

$link = qk_test_connect();
qk_test_table($link, 'tf_t', 'a INTEGER');

report('exec', qk_exec($link, "INSERT INTO tf_t VALUES (10); INSERT INTO no_such_table VALUES (1); INSERT INTO tf_t VALUES (11)"),
       'qcl_exec_direct');
echo "rows: ", values($link), "\n";
report('exec, a failing row', qk_exec($link, "INSERT INTO tf_t VALUES (12); INSERT INTO tf_t VALUES ('x' || 1 / 0 + abs(-9223372036854775807 - 1))"),
       'qcl_exec_direct');
echo "rows: ", values($link), "\n";

// Only the first statement of a text is prepared before it runs.
$p = qk_prepare($link, "INSERT INTO tf_t VALUES (?); SELECT no_col FROM tf_t");
report('execute', qk_execute($p, array(13)), 'qcl_exec');
$p = qk_prepare($link, "INSERT INTO tf_t VALUES (?); UPDATE tf_t SET a = abs(-9223372036854775807 - 1) WHERE a = ?; INSERT INTO tf_t VALUES (99)");
report('execute', qk_execute($p, array(14, 10)), 'qcl_exec');
echo "rows: ", values($link), "\n";

// With autocommit off the statements before the failure stay in the open transaction.
qk_autocommit($link, false);
report('exec in a transaction', qk_exec($link, "INSERT INTO tf_t VALUES (20); DROP TABLE no_such_table"), 'qcl_exec_direct');
echo "rows: ", values($link), "\n";
qk_rollback($link);
qk_autocommit($link, true);
echo "rolled back: ", values($link), "\n";

// A text whose statements all succeed still gives one result after another.
$r = qk_exec($link, "INSERT INTO tf_t VALUES (30); SELECT COUNT(*) FROM tf_t");
var_dump(qk_next_result($r));
echo "count: ", qk_result($r, 1), "\n";
?>
--EXPECT--
exec                        false, reported, code -10001: no such table: no_such_table
rows: 10
exec, a failing row         false, reported, code -10001: integer overflow
rows: 10,12
execute                     false, reported, code -10001: no such column: no_col
execute                     false, reported, code -10001: integer overflow
rows: 10,12,13,14
exec in a transaction       false, reported, code -10001: no such table: no_such_table
rows: 10,12,13,14,20
rolled back: 10,12,13,14
bool(true)
count: 5
