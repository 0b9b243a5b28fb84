--TEST--
qk: a server with more schemas than a session attaches at once: each is reached by its name inside a transaction, and listings hold all of them or fail
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
if (!getenv('QKQCL_DATA_ROOT') || !is_executable($admin)) die('skip qkqcl-admin or the data root is not known');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

// Twelve schemas besides the user's own, each with a table t holding its number.
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
$l = qk_test_connect();
for ($i = 1; $i <= 12; $i++) {
    exec(escapeshellarg($admin) . " create-schema localhost MANY$i 2>&1", $out, $status);
    if ($status != 0 && strpos(implode("\n", $out), 'exists') === false) echo "create-schema MANY$i: ", implode("\n", $out), "\n";
    @qk_exec($l, "DROP TABLE MANY$i.t");
    qk_test_exec($l, "CREATE TABLE MANY$i.t (v INTEGER)");
    qk_test_exec($l, "INSERT INTO MANY$i.t VALUES ($i)");
}

function value_of($link, $sql) {
    $r = @qk_exec($link, $sql);
    return $r ? qk_result($r, 1) : '[' . qk_error() . '] ' . qk_errormsg();
}

// Inside a transaction: nine other schemas by name, the last one first
// (SQLite attaches ten files at most; the client's names database is one).
var_dump(qk_autocommit($l, false));
qk_test_exec($l, "INSERT INTO MANY12.t VALUES (100)");
$seen = [];
for ($i = 12; $i >= 4; $i--) $seen[] = value_of($l, "SELECT MIN(v) FROM MANY$i.t");
echo implode(' ', $seen), "\n";

// The catalog and the system table list every schema's table, however many
// the session holds.
$r = qk_tables($l, null, 'MANY%', 't');
$names = [];
while ($row = qk_fetch_array($r)) $names[] = $row['TABLE_SCHEM'];
sort($names, SORT_NATURAL);
echo count($names), ": ", implode(' ', $names), "\n";
echo value_of($l, "SELECT COUNT(*) FROM SYS.SYSOBJECTS WHERE NAME = 't'"), "\n";

// The transaction holds nine other schemas: a tenth is a clear error,
// never another schema's rows.
echo value_of($l, "SELECT v FROM MANY1.t"), "\n";
var_dump(qk_rollback($l));
echo value_of($l, "SELECT COUNT(*) FROM MANY12.t"), " ", value_of($l, "SELECT v FROM MANY1.t"), "\n";
var_dump(qk_autocommit($l, true));

// One statement naming ten schemas (the current one and nine others) runs.
$sum = "SELECT 0";
for ($i = 1; $i <= 9; $i++) $sum .= " + (SELECT v FROM MANY$i.t)";
echo value_of($l, $sum), "\n";
?>
--EXPECT--
bool(true)
12 11 10 9 8 7 6 5 4
12: MANY1 MANY2 MANY3 MANY4 MANY5 MANY6 MANY7 MANY8 MANY9 MANY10 MANY11 MANY12
12
[-3006] Cannot reach schema MANY1: a session reaches at most 9 schemas besides its current one at a time, and this statement or the open transaction uses them all
bool(true)
1 1
bool(true)
45
