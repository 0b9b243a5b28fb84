--TEST--
qk_result and qk_result_all, PHP 8 builds: unexpected read codes are warned about; argument errors
--SKIPIF--
<?php
if (!extension_loaded('qk')) die('skip qk extension not loaded');
if (PHP_VERSION_ID < 80000) die('skip PHP 8 builds only');
?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
@qk_exec($l, "DROP TABLE of8_t");
qk_exec($l, "CREATE TABLE of8_t (id INTEGER, b BLOB)");
qk_exec($l, "INSERT INTO of8_t VALUES (1, 'abc')");

function attempt(callable $call) {
    try {
        var_dump($call());
    } catch (Error $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
    }
}

foreach (['100', '-2', '-1'] as $code) {
    $r = qk_exec($l, "SELECT b, id FROM of8_t");
    qk_fetch_row($r);
    putenv("QKQCL_TEST_FAIL=qcl_get_data=$code");
    echo "-- $code, one piece\n";
    attempt(fn() => qk_result($r, 'b'));
    echo "-- $code, passed through\n";
    qk_binmode($r, QK_BINMODE_PASSTHRU);
    attempt(fn() => qk_result($r, 'b'));
    echo "-- $code, a table cell\n";
    $r = qk_exec($l, "SELECT id, b FROM of8_t");
    attempt(fn() => qk_result_all($r));
    putenv('QKQCL_TEST_FAIL=');
}

// A value reported as cut while nothing was written: no bytes the client
// did not write come back.
$r = qk_exec($l, "SELECT b, id FROM of8_t");
qk_fetch_row($r);
putenv("QKQCL_TEST_FAIL=qcl_get_data=1");
echo "-- 1, one piece\n";
attempt(fn() => qk_result($r, 'b'));
putenv('QKQCL_TEST_FAIL=');

echo "-- argument errors\n";
$r = qk_exec($l, "SELECT id FROM of8_t");
attempt(fn() => qk_result($r, []));
attempt(fn() => qk_result($r));
attempt(fn() => qk_result($l, 1));
attempt(fn() => qk_result_all($l));
qk_exec($l, "DROP TABLE of8_t");
?>
--EXPECTF--
-- 100, one piece

Warning: qk_result(): Cannot get data of column #1 (retcode 100) in %s on line %d
bool(false)
-- 100, passed through

Warning: qk_result(): Cannot get data of column #1 (retcode 100) in %s on line %d
bool(false)
-- 100, a table cell
<table><tr><th>id</th><th>b</th></tr>
<tr><td>1</td><td></td></tr></table>
Warning: qk_result_all(): Cannot get data of column #2 (retcode 100) in %s on line %d
bool(false)
-- -2, one piece

Warning: qk_result(): Cannot get data of column #1 (retcode 4294967294) in %s on line %d
bool(false)
-- -2, passed through

Warning: qk_result(): Cannot get data of column #1 (retcode 4294967294) in %s on line %d
bool(false)
-- -2, a table cell
<table><tr><th>id</th><th>b</th></tr>
<tr><td>1</td><td></td></tr></table>
Warning: qk_result_all(): Cannot get data of column #2 (retcode 4294967294) in %s on line %d
bool(false)
-- -1, one piece

Warning: qk_result(): SQL error: [-9999]Test hook: qcl_get_data returned -1 in qcl_get_data in %s on line %d
bool(false)
-- -1, passed through

Warning: qk_result(): SQL error: [-9999]Test hook: qcl_get_data returned -1 in qcl_get_data in %s on line %d
bool(false)
-- -1, a table cell
<table><tr><th>id</th><th>b</th></tr>
<tr><td>1</td><td>
Warning: qk_result_all(): SQL error: [-9999]Test hook: qcl_get_data returned -1 in qcl_get_data in %s on line %d
</td></tr></table>bool(false)
-- 1, one piece
string(0) ""
-- argument errors
TypeError: qk_result(): Argument #2 ($field) must be of type string|int, array given
ArgumentCountError: qk_result() expects exactly 2 arguments, 1 given
TypeError: qk_result(): supplied resource is not a valid QK result resource
TypeError: qk_result_all(): supplied resource is not a valid QK result resource
