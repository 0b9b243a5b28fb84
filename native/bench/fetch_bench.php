<?php
// Row-fetching benchmark: qk_fetch_array against PDO with pdo_sqlite reading
// the same rows (5 mixed columns) in the same run. Reports rows per second.
//
//   QK_BUILD_DIR=... tools/php 8.2-nts -d extension=pdo_sqlite native/bench/fetch_bench.php [rows] [rounds]
//
// Connection: QK_BENCH_HOST (default localhost), QK_BENCH_USER (default
// QKTEST), QK_BENCH_PASSWORD; the server's data root is QKQCL_DATA_ROOT.
$rows = isset($argv[1]) ? (int)$argv[1] : 100000;
$rounds = isset($argv[2]) ? (int)$argv[2] : 3;
$host = getenv('QK_BENCH_HOST') ?: 'localhost';
$user = getenv('QK_BENCH_USER') ?: 'QKTEST';
$password = (string)getenv('QK_BENCH_PASSWORD');

if (!extension_loaded('qk')) exit("the qk extension is not loaded\n");
if (!extension_loaded('pdo_sqlite')) exit("pdo_sqlite is not loaded (add -d extension=pdo_sqlite)\n");

// The same rows for both databases.
function bench_row($i) {
    return array($i, sprintf('name-%06d', $i), sprintf('%d.%02d', $i % 100000, $i % 100),
                 $i / 7, str_repeat(chr(97 + $i % 26), 1 + $i % 40));
}

$link = qk_connect($host, $user, $password);
if (!$link) exit("cannot connect: " . qk_errormsg() . "\n");
@qk_exec($link, "DROP TABLE bench_fetch");
qk_exec($link, "CREATE TABLE bench_fetch (id INTEGER, name VARCHAR(32), amount DECIMAL(12,2), ratio DOUBLE, note VARCHAR(64))");
qk_autocommit($link, false);
$insert = qk_prepare($link, "INSERT INTO bench_fetch VALUES (?, ?, ?, ?, ?)");

$pdo = new PDO('sqlite::memory:');
$pdo->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_EXCEPTION);
$pdo->exec("CREATE TABLE bench_fetch (id INTEGER, name VARCHAR(32), amount DECIMAL(12,2), ratio DOUBLE, note VARCHAR(64))");
$pdo->beginTransaction();
$pdo_insert = $pdo->prepare("INSERT INTO bench_fetch VALUES (?, ?, ?, ?, ?)");

for ($i = 1; $i <= $rows; $i++) {
    $values = bench_row($i);
    if (!qk_execute($insert, $values)) exit("insert failed: " . qk_errormsg() . "\n");
    $pdo_insert->execute($values);
}
qk_commit($link);
qk_autocommit($link, true);
$pdo->commit();

function time_qk($link, $rows) {
    $start = hrtime(true);
    $r = qk_exec($link, "SELECT id, name, amount, ratio, note FROM bench_fetch");
    $n = 0;
    while ($row = qk_fetch_array($r)) $n++;
    qk_free_result($r);
    $seconds = (hrtime(true) - $start) / 1e9;
    if ($n !== $rows) exit("qk: $n rows fetched, $rows expected\n");
    return $seconds;
}

function time_pdo($pdo, $rows) {
    $start = hrtime(true);
    $st = $pdo->query("SELECT id, name, amount, ratio, note FROM bench_fetch");
    $n = 0;
    while ($row = $st->fetch(PDO::FETCH_ASSOC)) $n++;
    $st = null;
    $seconds = (hrtime(true) - $start) / 1e9;
    if ($n !== $rows) exit("pdo_sqlite: $n rows fetched, $rows expected\n");
    return $seconds;
}

$best_qk = INF;
$best_pdo = INF;
for ($round = 0; $round < $rounds; $round++) {
    $best_qk = min($best_qk, time_qk($link, $rows));
    $best_pdo = min($best_pdo, time_pdo($pdo, $rows));
}
qk_exec($link, "DROP TABLE bench_fetch");

printf("rows: %d, 5 columns, best of %d rounds\n", $rows, $rounds);
printf("qk_fetch_array        %10.0f rows/s (%.3f s)\n", $rows / $best_qk, $best_qk);
printf("PDO pdo_sqlite fetch  %10.0f rows/s (%.3f s)\n", $rows / $best_pdo, $best_pdo);
printf("qk / pdo_sqlite: %.2f\n", $best_pdo / $best_qk);
