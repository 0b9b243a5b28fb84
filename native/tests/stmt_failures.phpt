--TEST--
qk: failures of qk_prepare, qk_exec and qk_execute are reported and leave nothing behind; qk_cursor
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

$seen = array();
set_error_handler(function ($no, $message) use (&$seen) { if (!(error_reporting() & $no)) return true; $seen[] = preg_replace('/^[a-z_]+\(\): /', '', $message); return true; });
function check($label, $result, $operation) {
    global $seen;
    $want = $operation === null ? array() : array($operation[0] === '=' ? substr($operation, 1) : qk_test_sql_warning($operation));
    echo str_pad($label, 36), var_export($result, true), ", ", $seen === $want ? "reported as expected" : var_export($seen, true), "\n";
    $seen = array();
}

$link = qk_test_connect();
qk_test_table($link, 'sx_t', 'a INTEGER');

check('prepare of bad SQL', qk_prepare($link, "SELEC a"), 'qcl_prepare');
check('exec of bad SQL', qk_exec($link, "SELEC a"), 'qcl_exec_direct');

foreach (array('qcl_alloc_stmt=-2' => "=qcl_alloc_stmt error 'Invalid Handle'", 'qcl_alloc_stmt=-1' => 'qcl_alloc_stmt',
               'qcl_alloc_stmt=100' => "=qcl_alloc_stmt error 'Invalid Handle'",
               'qcl_desc_param=-1' => 'qcl_desc_param') as $hook => $operation) {
    putenv("QKQCL_TEST_FAIL=$hook");
    $r = qk_prepare($link, "SELECT a FROM sx_t WHERE a = ?");
    putenv('QKQCL_TEST_FAIL=');
    check("prepare, $hook", $r, $operation);
}
putenv('QKQCL_TEST_FAIL=qcl_alloc_stmt=-2');
$r = qk_exec($link, "SELECT a FROM sx_t");
putenv('QKQCL_TEST_FAIL=');
check('exec, qcl_alloc_stmt=-2', $r, "=qcl_alloc_stmt error 'Invalid Handle'");

$p = qk_prepare($link, "INSERT INTO sx_t (a) VALUES (?)");
putenv('QKQCL_TEST_FAIL=qcl_bind_param=-1');
check('execute, qcl_bind_param=-1', qk_execute($p, array(1)), 'qcl_bind_param');
putenv('QKQCL_TEST_FAIL=qcl_exec=-1');
check('execute, qcl_exec=-1', qk_execute($p, array(1)), 'qcl_exec');
putenv('QKQCL_TEST_FAIL=qcl_exec=100');
check('execute, qcl_exec=100', qk_execute($p, array(1)), null);
putenv('QKQCL_TEST_FAIL=');
check('execute', qk_execute($p, array(2)), null);

// A text holding a zero byte would run cut short: it is refused, and the
// table keeps its rows.
qk_test_exec($link, "INSERT INTO sx_t (a) VALUES (7)");
foreach (array('qk_exec', 'qk_prepare') as $f) {
    try {
        $got = $f($link, "DELETE FROM sx_t\0 WHERE a = 0");
        $what = $got === false && $seen === array('The statement text must not contain any null bytes') ? "refused" : var_export(array($got, $seen), true);
    } catch (ValueError $e) {
        $what = $e->getMessage() === "$f(): Argument #2 (\$query) must not contain any null bytes" ? "refused" : $e->getMessage();
    }
    $seen = array();
    echo "$f with a zero byte: $what\n";
}
$c = qk_exec($link, "SELECT a FROM sx_t WHERE a = 7");
echo "row kept: ", qk_fetch_row($c) ? "yes" : "no", "\n";

// The cursor name, and its own report when it cannot be read.
$s = qk_exec($link, "SELECT a FROM sx_t");
$name = qk_cursor($s);
echo "cursor name: ", is_string($name) && $name !== '' && strlen($name) <= 128 ? "given" : var_export($name, true), "\n";
$before = array(qk_error(), qk_errormsg());
putenv('QKQCL_TEST_FAIL=qcl_get_cursor_name=-1');
$name = qk_cursor($s);
putenv('QKQCL_TEST_FAIL=');
echo "cursor name unreadable: ", var_export($name, true), ", ",
     $seen === array(QK_TEST_PHP8 ? "SQL error: [-9999]Test hook: qcl_get_cursor_name returned -1" : "SQL error: Test hook: qcl_get_cursor_name returned -1") ? "reported" : var_export($seen, true),
     ", last error ", $before === array(qk_error(), qk_errormsg()) ? "unchanged" : "changed", "\n";
$seen = array();

// The PHP 7 builds refuse an empty text before they allocate anything.
$r = qk_exec($link, "");
if (!QK_TEST_PHP8) {
    echo "empty text: ", $r === false && $seen === array('Invalid buffer length') ? "refused" : var_export($seen, true), "\n";
} else {
    echo "empty text: ", $r === false ? "refused" : "accepted", "\n";
}
?>
--EXPECT--
prepare of bad SQL                  false, reported as expected
exec of bad SQL                     false, reported as expected
prepare, qcl_alloc_stmt=-2          false, reported as expected
prepare, qcl_alloc_stmt=-1          false, reported as expected
prepare, qcl_alloc_stmt=100         false, reported as expected
prepare, qcl_desc_param=-1          false, reported as expected
exec, qcl_alloc_stmt=-2             false, reported as expected
execute, qcl_bind_param=-1          false, reported as expected
execute, qcl_exec=-1                false, reported as expected
execute, qcl_exec=100               true, reported as expected
execute                             true, reported as expected
qk_exec with a zero byte: refused
qk_prepare with a zero byte: refused
row kept: yes
cursor name: given
cursor name unreadable: false, reported, last error unchanged
empty text: refused
