<?php
// One measurement of what a session pays for the schemas it names, in a
// process of its own, through the native module, the PDO driver, or
// pdo_sqlite on copies of the schemas' files. Run by
// qkqcl/bench/run-schemas-bench.
//
//   schemas_bench.php setup DIR
//   schemas_bench.php first native|pdo|sqlite N DIR
//   schemas_bench.php kth native|pdo|sqlite 9 DIR
//   schemas_bench.php churn native|pdo|sqlite M DIR
//   schemas_bench.php changer native|sqlite SECONDS DIR
// setup: schemas B1000 and B5000 (N tables t1..tN besides t, which holds one
// row) and K1..K9 (5,000 tables each, named apart: k<k>_1..), made by
// qkqcl-admin and filled through pdo_sqlite on their files; copies of the
// files in DIR for pdo_sqlite.
// first: the session (connected, SELECT 1 run) runs its first statement
// naming B<N>: SELECT count(*) FROM B<N>.t; pdo_sqlite opens the copy of
// that file and runs SELECT count(*) FROM t.
// kth: the session names K1..K9 one after another, each first statement
// timed, with the process's resident memory after each; pdo_sqlite
// attaches the copies one after another and runs the same statements.
// churn: M statements SELECT count(*) FROM B5000.t, one a millisecond,
// while the changer process (started by the runner) creates and drops
// tables in B5000 (in its copy for pdo_sqlite); the session named B5000
// before; the times are the statements' own, summed.
// changer: for SECONDS seconds, every 50 ms, creates a table in B5000 and
// drops the one made before, as B5000's own account (native) or on the copy
// (sqlite).
// Prints "cpu=... seconds=..." (first, churn), or one such line per schema
// with rss_kb=... (kth).
//
// The accounts: QK_BENCH_PASSWORD (ALICE and B5000's user share it),
// QK_BENCH_HOST, QK_BENCH_DSN; the schemas' files: QKQCL_DATA_ROOT.

require __DIR__ . '/measure.php';

$what = $argv[1] ?? '';
list($host, $password, $dsn) = bench_account();
$files = getenv('QKQCL_DATA_ROOT') . '/' . $host;
$sizes = array(1000, 5000);
$others = 9;
$other_tables = 5000;


function rss_kb() {
    preg_match('/^VmRSS:\s+(\d+)/m', file_get_contents('/proc/self/status'), $m);
    return (int)$m[1];
}
function sqlite_open($file) {
    return new PDO("sqlite:$file", null, null, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
}
// A schema's tables: t with one row, then $n more named $prefix1..$prefixN.
function fill($file, $n, $prefix) {
    $db = sqlite_open($file);
    $db->exec('BEGIN');
    $db->exec('CREATE TABLE t (id INTEGER, v VARCHAR(32))');
    $db->exec("INSERT INTO t VALUES (1, 'x')");
    for ($i = 1; $i <= $n; $i++) $db->exec("CREATE TABLE $prefix$i (id INTEGER, v VARCHAR(32), w REAL)");
    $db->exec('COMMIT');
}
function session($driver, $host, $dsn, $password) {
    if ($driver === 'native') {
        $link = qk_connect($host, 'ALICE', $password);
        if (!$link) fail('cannot connect: ' . qk_errormsg());
        return $link;
    }
    return new PDO($dsn, 'ALICE', $password, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
}
function value($driver, $db, $sql) {
    if ($driver === 'native') {
        $r = qk_exec($db, $sql);
        if ($r === false) fail("$sql: " . qk_errormsg($db));
        $row = qk_fetch_array($r);
        qk_free_result($r);
        return reset($row);
    }
    return $db->query($sql)->fetchColumn();
}

$dir = $what === 'setup' ? ($argv[2] ?? '') : ($argv[4] ?? '');
if ($dir === '' || !is_dir($dir)) fail('no directory for the copies of the files');

if ($what === 'setup') {
    foreach ($sizes as $n) {
        fill("$files/B$n.db", $n, 't');
        copy("$files/B$n.db", "$dir/B$n.db");
    }
    for ($k = 1; $k <= $others; $k++) {
        fill("$files/K$k.db", $other_tables, "k{$k}_");
        copy("$files/K$k.db", "$dir/K$k.db");
    }
    exit(0);
}

$driver = $argv[2] ?? '';
$n = (int)($argv[3] ?? 0);
if (!in_array($driver, array('native', 'pdo', 'sqlite'), true) || $n <= 0) fail('usage: see the head of this file');

if ($what === 'changer') {
    // B5000's account writes its own schema; pdo_sqlite writes the copy.
    $db = $driver === 'sqlite' ? sqlite_open("$dir/B5000.db") : null;
    $link = $driver === 'sqlite' ? null : qk_connect($host, 'B5000', $password);
    if ($driver !== 'sqlite' && !$link) fail('cannot connect as B5000: ' . qk_errormsg());
    // One change every 50 ms by the clock, however long a change takes.
    $start = microtime(true);
    $end = $start + $n;
    $name = 'churn' . getmypid() . '_';
    for ($i = 1; microtime(true) < $end; $i++) {
        $sql = array("CREATE TABLE $name$i (id INTEGER)");
        if ($i > 1) $sql[] = "DROP TABLE $name" . ($i - 1);
        foreach ($sql as $s) {
            if ($db) $db->exec($s);
            elseif (qk_exec($link, $s) === false) fail("$s: " . qk_errormsg($link));
        }
        $wait = $start + $i * 0.05 - microtime(true);
        if ($wait > 0) usleep((int)($wait * 1e6));
    }
    $last = "DROP TABLE $name" . ($i - 1);
    if ($db) $db->exec($last); else qk_exec($link, $last);
    exit(0);
}

if ($what === 'first') {
    if ($driver === 'sqlite') {
        $cpu = cpu();
        $start = hrtime(true);
        $db = sqlite_open("$dir/B$n.db");
        $got = $db->query('SELECT count(*) FROM t')->fetchColumn();
    } else {
        $db = session($driver, $host, $dsn, $password);
        value($driver, $db, 'SELECT 1');
        $cpu = cpu();
        $start = hrtime(true);
        $got = value($driver, $db, "SELECT count(*) FROM B$n.t");
    }
    $seconds = (hrtime(true) - $start) / 1e9;
    $cpu = cpu() - $cpu;
    if ((int)$got !== 1) fail("first $driver $n: $got");
    printf("cpu=%.6f seconds=%.6f\n", $cpu, $seconds);
    exit(0);
}

if ($what === 'kth') {
    if ($driver === 'sqlite') {
        $db = sqlite_open("$dir/B1000.db");
        $db->query('SELECT 1')->fetchColumn();
    } else {
        $db = session($driver, $host, $dsn, $password);
        value($driver, $db, 'SELECT 1');
    }
    for ($k = 1; $k <= $n; $k++) {
        $rss = rss_kb();
        $cpu = cpu();
        $start = hrtime(true);
        if ($driver === 'sqlite') {
            $db->exec("ATTACH '$dir/K$k.db' AS K$k");
            $got = $db->query("SELECT count(*) FROM K$k.t")->fetchColumn();
        } else {
            $got = value($driver, $db, "SELECT count(*) FROM K$k.t");
        }
        $seconds = (hrtime(true) - $start) / 1e9;
        $cpu = cpu() - $cpu;
        if ((int)$got !== 1) fail("kth $driver $k: $got");
        printf("k=%d cpu=%.6f seconds=%.6f rss_kb=%d\n", $k, $cpu, $seconds, rss_kb() - $rss);
    }
    exit(0);
}

if ($what === 'churn') {
    if ($driver === 'sqlite') {
        $db = sqlite_open("$dir/B5000.db");
        $sql = 'SELECT count(*) FROM t';
    } else {
        $db = session($driver, $host, $dsn, $password);
        $sql = 'SELECT count(*) FROM B5000.t';
    }
    value($driver, $db, $sql);
    // A statement every millisecond; the time is the statements' alone.
    $cpu = 0;
    $elapsed = 0;
    for ($i = 0; $i < $n; $i++) {
        $c = cpu();
        $start = hrtime(true);
        $got = value($driver, $db, $sql);
        $elapsed += hrtime(true) - $start;
        $cpu += cpu() - $c;
        if ((int)$got !== 1) fail("churn $driver: $got");
        usleep(1000);
    }
    printf("cpu=%.6f seconds=%.6f\n", $cpu, $elapsed / 1e9);
    exit(0);
}
fail("unknown case $what");
