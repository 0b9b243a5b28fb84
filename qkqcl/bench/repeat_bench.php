<?php
// Long statements run again and again in one process, as a PHP-FPM worker
// runs them: one measuring process runs one statement RUNS times through the
// native module, the PDO driver, or pdo_sqlite on its database file, and
// times every run on its own. Run by qkqcl/bench/run-repeat-bench.
//
//   repeat_bench.php setup FILE
//   repeat_bench.php insert|select native|pdo|sqlite N RUNS FILE
// setup: the tables people and t2 of the account ALICE, and the same tables
// in FILE; t2 holds 20,000 rows 'v1'..'v20000'.
// insert: INSERT INTO people VALUES ('name 1', 'user1@example.org'), ... of
// N rows written as literals (people is emptied before each run, outside
// the clock);
// select: SELECT count(*) FROM t2 WHERE v IN ('v1', ..., 'vN').
// The statement text is built before the first clock starts. The first run
// is the process's first statement but the ones that log in and empty the
// table; every run's result is checked. Prints
// "first=... first_wall=... later=... later_wall=... peak_kb=...": the first
// run's processor time and elapsed time, and the median of the later runs'
// (seconds).
//
// The account: QK_BENCH_PASSWORD, QK_BENCH_HOST, QK_BENCH_DSN.

require __DIR__ . '/measure.php';

function insert_sql($n) {
    return 'INSERT INTO people VALUES ' . literals($n, function ($i) { return "('name $i', 'user$i@example.org')"; }, ', ');
}
function select_sql($n) {
    return 'SELECT count(*) FROM t2 WHERE v IN (' . literals($n, function ($i) { return "'v$i'"; }, ', ') . ')';
}
function tables() {
    $sql = array('CREATE TABLE people (name VARCHAR(64), email VARCHAR(64))',
                 'CREATE TABLE t2 (id INTEGER, v VARCHAR(32))');
    $rows = array();
    for ($i = 1; $i <= 20000; $i++) $rows[] = "($i, 'v$i')";
    $sql[] = 'INSERT INTO t2 VALUES ' . implode(', ', $rows);
    return $sql;
}
function median(array $a) {
    sort($a);
    return $a[intdiv(count($a), 2)];
}

$what = $argv[1] ?? '';
list($host, $password, $dsn) = bench_account();

if ($what === 'setup') {
    $file = $argv[2] ?? fail('usage: repeat_bench.php setup FILE');
    $link = qk_connect($host, 'ALICE', $password) or fail('cannot connect: ' . qk_errormsg());
    foreach (tables() as $sql) qk_exec($link, $sql) or fail("$sql: " . qk_errormsg($link));
    qk_close($link);
    @unlink($file);
    $db = new PDO("sqlite:$file", null, null, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
    foreach (tables() as $sql) $db->exec($sql);
    exit(0);
}

$driver = $argv[2] ?? '';
$n = (int)($argv[3] ?? 0);
$runs = (int)($argv[4] ?? 0);
$file = $argv[5] ?? '';
if (!in_array($what, array('insert', 'select'), true) || !in_array($driver, array('native', 'pdo', 'sqlite'), true)
    || $n <= 0 || $runs < 2)
    fail('usage: repeat_bench.php insert|select native|pdo|sqlite N RUNS FILE (RUNS >= 2)');
$sql = $what === 'insert' ? insert_sql($n) : select_sql($n);
$expect = $what === 'insert' ? $n : min($n, 20000);

// $empty() empties people; $run() runs the statement once (a SELECT's run
// reads its count and returns it); $value() reads one number, for the rows
// of people an INSERT left, read after its clock stopped.
if ($driver === 'native') {
    $link = qk_connect($host, 'ALICE', $password) or fail('cannot connect: ' . qk_errormsg());
    $exec = function ($sql) use ($link) {
        $r = qk_exec($link, $sql);
        if ($r === false) fail('failed: ' . substr($sql, 0, 60) . ': ' . qk_errormsg($link));
        return $r;
    };
    $value = function ($sql) use ($exec) {
        $r = $exec($sql);
        $row = qk_fetch_array($r);
        qk_free_result($r);
        return $row === false ? null : (int)reset($row);
    };
    $empty = function () use ($exec) { qk_free_result($exec('DELETE FROM people')); };
    $run = $what === 'insert'
        ? function () use ($exec, $sql) { qk_free_result($exec($sql)); }
        : function () use ($value, $sql) { return $value($sql); };
} else {
    $db = $driver === 'pdo'
        ? new PDO($dsn, 'ALICE', $password, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION))
        : new PDO("sqlite:$file", null, null, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
    $value = function ($sql) use ($db) { return (int)$db->query($sql)->fetchColumn(); };
    $empty = function () use ($db) { $db->exec('DELETE FROM people'); };
    $run = $what === 'insert'
        ? function () use ($db, $sql) { $db->exec($sql); }
        : function () use ($value, $sql) { return $value($sql); };
}

$cpu = array();
$wall = array();
for ($i = 0; $i < $runs; $i++) {
    if ($what === 'insert') $empty();
    $c = cpu();
    $start = hrtime(true);
    $got = $run();
    $wall[] = (hrtime(true) - $start) / 1e9;
    $cpu[] = cpu() - $c;
    if ($what === 'insert') $got = $value('SELECT count(*) FROM people');
    if ((int)$got !== $expect) fail("$what $driver $n, run " . ($i + 1) . ": $got rows, $expect expected");
}
$first = array_shift($cpu);
$first_wall = array_shift($wall);
printf("first=%.6f first_wall=%.6f later=%.6f later_wall=%.6f peak_kb=%d\n", $first, $first_wall, median($cpu),
       median($wall), peak_kb());
