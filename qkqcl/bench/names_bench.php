<?php
// One measurement of long statements and of schemas a session holds, in a
// process of its own, through the native module, the PDO driver, or
// pdo_sqlite on its database file. Run by qkqcl/bench/run-names-bench.
//
//   names_bench.php setup FILE
//   names_bench.php insert|select|bob|attached|none native|pdo|sqlite N FILE
// setup: the tables of the accounts ALICE and BOB and of the schemas S1..S9
// (BOB and S1..S9 made by qkqcl-admin), and the same tables of ALICE in FILE.
// insert: one INSERT of N rows written as literals into ALICE's table t;
// select: one SELECT whose IN list holds N literals;
// bob: the session first reads BOB.secret (so BOB is attached), then one
// INSERT into ALICE's table t of N rows whose texts are spelled like BOB's
// tables ('s1', 's2', ...); pdo_sqlite runs the same INSERT without BOB;
// attached: the session first reads S1.x .. S9.x (nine other schemas
// attached), then runs a join of two tables of ten rows of ALICE N times,
// fetching every row; none: the same join without other schemas attached.
// The statement texts are built before the clock starts; what is measured
// is the statement(s) alone. Prints "cpu=... seconds=... peak_kb=...".
//
// The accounts: QK_BENCH_PASSWORD (ALICE and BOB share it), QK_BENCH_HOST.

require __DIR__ . '/measure.php';

$what = $argv[1] ?? '';
list($host, $password, $dsn) = bench_account();
$others = 9;       // schemas S1..S9
$bob_tables = 2000;  // BOB's tables s1..s2000
$rows = 10;        // rows of each table of the join


// The statements every driver runs, by name.
function join_sql() { return 'SELECT a.id, a.v, b.w FROM a JOIN b ON b.id = a.id ORDER BY a.id'; }
function values_sql($n, $prefix) {
    return 'INSERT INTO t VALUES ' . literals($n, function ($i) use ($prefix) { return "($i,'$prefix$i')"; }, ',');
}
function in_sql($n) {
    return 'SELECT count(*) FROM r WHERE v IN (' . literals($n, function ($i) { return "'a$i'"; }, ',') . ')';
}
// ALICE's tables, for both databases: t written by the INSERTs, r read by
// the SELECT (20,000 rows 'a1'..'a20000'), a and b of the join.
function alice_tables($rows) {
    $sql = array('CREATE TABLE t (id INTEGER, v VARCHAR(32))',
                 'CREATE TABLE r (id INTEGER, v VARCHAR(32))',
                 'CREATE TABLE a (id INTEGER, v VARCHAR(32))',
                 'CREATE TABLE b (id INTEGER, w VARCHAR(32))');
    $r = array();
    for ($i = 1; $i <= 20000; $i++) $r[] = "($i,'a$i')";
    $sql[] = 'INSERT INTO r VALUES ' . implode(',', $r);
    for ($i = 1; $i <= $rows; $i++) {
        $sql[] = "INSERT INTO a VALUES ($i, 'a$i')";
        $sql[] = "INSERT INTO b VALUES ($i, 'b$i')";
    }
    return $sql;
}

function native_connect($host, $user, $password) {
    if (!extension_loaded('qk')) fail('the qk extension is not loaded');
    $link = qk_connect($host, $user, $password);
    if (!$link) fail("cannot connect as $user: " . qk_errormsg());
    return $link;
}
function native_run($link, $sql) {
    $r = qk_exec($link, $sql);
    if ($r === false) fail('failed: ' . substr($sql, 0, 60) . ': ' . qk_errormsg($link));
    return $r;
}
function native_value($link, $sql) {
    $r = native_run($link, $sql);
    $row = qk_fetch_array($r);
    qk_free_result($r);
    return $row === false ? null : reset($row);
}
function pdo_open($dsn, $user, $password) {
    return new PDO($dsn, $user, $password, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
}

if ($what === 'setup') {
    $file = $argv[2] ?? fail('usage: names_bench.php setup FILE');
    $bob = native_connect($host, 'BOB', $password);
    qk_autocommit($bob, false);
    native_run($bob, 'CREATE TABLE secret (id INTEGER, v VARCHAR(32))');
    native_run($bob, "INSERT INTO secret VALUES (1, 'x')");
    for ($i = 1; $i <= $bob_tables; $i++) native_run($bob, "CREATE TABLE s$i (id INTEGER)");
    qk_commit($bob);
    qk_close($bob);
    $alice = native_connect($host, 'ALICE', $password);
    foreach (alice_tables($rows) as $sql) native_run($alice, $sql);
    for ($k = 1; $k <= $others; $k++) {
        native_run($alice, "CREATE TABLE S$k.x (id INTEGER)");
        native_run($alice, "INSERT INTO S$k.x VALUES ($k)");
    }
    qk_close($alice);
    @unlink($file);
    $db = new PDO("sqlite:$file", null, null, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
    foreach (alice_tables($rows) as $sql) $db->exec($sql);
    exit(0);
}

$driver = $argv[2] ?? '';
$n = (int)($argv[3] ?? 0);
$file = $argv[4] ?? '';
if (!in_array($what, array('insert', 'select', 'bob', 'attached', 'none'), true)
    || !in_array($driver, array('native', 'pdo', 'sqlite'), true) || $n <= 0)
    fail('usage: names_bench.php insert|select|bob|attached|none native|pdo|sqlite N FILE');
if ($driver === 'sqlite' && ($what === 'attached')) fail('pdo_sqlite has no other schemas');

// What is run before the clock starts: the schemas the case attaches.
$before = array();
if ($driver !== 'sqlite') {
    if ($what === 'bob') $before[] = 'SELECT count(*) FROM BOB.secret';
    if ($what === 'attached') for ($k = 1; $k <= $others; $k++) $before[] = "SELECT count(*) FROM S$k.x";
}
switch ($what) {
    case 'insert': $sql = values_sql($n, 'a'); $expect = $n; break;
    case 'bob': $sql = values_sql($n, 's'); $expect = $n; break;
    case 'select': $sql = in_sql($n); $expect = min($n, 20000); break;
    default: $sql = join_sql(); $expect = $rows; break;
}
$repeat = ($what === 'attached' || $what === 'none') ? $n : 1;

if ($driver === 'native') {
    $link = native_connect($host, 'ALICE', $password);
    foreach ($before as $s) native_value($link, $s);
    if ($what === 'insert' || $what === 'bob') qk_free_result(native_run($link, 'DELETE FROM t'));
    if ($repeat > 1) native_value($link, $sql);
    $cpu = cpu();
    $start = hrtime(true);
    for ($i = 0; $i < $repeat; $i++) {
        $r = native_run($link, $sql);
        if ($what !== 'insert' && $what !== 'bob') {
            $got = 0;
            while ($row = qk_fetch_array($r)) $got = $what === 'select' ? (int)reset($row) : $got + 1;
        }
        qk_free_result($r);
    }
    $seconds = (hrtime(true) - $start) / 1e9;
    $cpu = cpu() - $cpu;
    if ($what === 'insert' || $what === 'bob') $got = (int)native_value($link, 'SELECT count(*) FROM t');
} else {
    $db = $driver === 'pdo'
        ? pdo_open($dsn, 'ALICE', $password)
        : new PDO("sqlite:$file", null, null, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
    foreach ($before as $s) $db->query($s)->fetchAll();
    if ($what === 'insert' || $what === 'bob') $db->exec('DELETE FROM t');
    if ($repeat > 1) $db->query($sql)->fetchAll();
    $cpu = cpu();
    $start = hrtime(true);
    for ($i = 0; $i < $repeat; $i++) {
        if ($what === 'insert' || $what === 'bob') {
            $got = $db->exec($sql);
        } elseif ($what === 'select') {
            $got = (int)$db->query($sql)->fetchColumn();
        } else {
            $got = count($db->query($sql)->fetchAll(PDO::FETCH_ASSOC));
        }
    }
    $seconds = (hrtime(true) - $start) / 1e9;
    $cpu = cpu() - $cpu;
    if ($what === 'insert' || $what === 'bob') $got = (int)$db->query('SELECT count(*) FROM t')->fetchColumn();
}
if ((int)$got !== $expect) fail("$what $driver $n: $got rows, $expect expected");
printf("cpu=%.6f seconds=%.6f peak_kb=%d\n", $cpu, $seconds, peak_kb());
