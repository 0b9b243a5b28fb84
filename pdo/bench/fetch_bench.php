<?php
// Fetch throughput of the qk driver against pdo_sqlite on the same data:
// ROWS rows of five mixed columns, read back with PDOStatement::fetch().
//   QK_BUILD_DIR=... pdo/bench/run-fetch-bench [ROWS]
// Prints rows per second for both drivers; the qk server and account come
// from QK_BENCH_DSN, QK_BENCH_USER and QK_BENCH_PASSWORD.

$rows = (int)($argv[1] ?? 100000);
$dsn = getenv('QK_BENCH_DSN') ?: 'qk:host=localhost;port=5236';
$user = getenv('QK_BENCH_USER') ?: 'QKTEST';
$password = getenv('QK_BENCH_PASSWORD') ?: '';

function fill(PDO $db, $rows, $create) {
    $db->exec('DROP TABLE IF EXISTS BENCH_ROWS');
    $db->exec($create);
    $db->beginTransaction();
    $insert = $db->prepare('INSERT INTO BENCH_ROWS (ID, NAME, AMOUNT, CREATED, NOTE) VALUES (?, ?, ?, ?, ?)');
    for ($i = 1; $i <= $rows; $i++) {
        $insert->execute(array($i, "name-$i", sprintf('%d.%02d', $i % 100000, $i % 100),
                               sprintf('2024-%02d-%02d', $i % 12 + 1, $i % 28 + 1), str_repeat('n', $i % 40)));
    }
    $db->commit();
}

function measure(PDO $db, $rows) {
    $best = INF;
    for ($round = 0; $round < 3; $round++) {
        $start = hrtime(true);
        $stmt = $db->query('SELECT ID, NAME, AMOUNT, CREATED, NOTE FROM BENCH_ROWS');
        $n = 0;
        while ($row = $stmt->fetch(PDO::FETCH_NUM)) $n++;
        $elapsed = (hrtime(true) - $start) / 1e9;
        if ($n !== $rows) throw new RuntimeException("fetched $n rows of $rows");
        $best = min($best, $elapsed);
    }
    return $rows / $best;
}

$options = array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION);
$columns = 'ID INTEGER, NAME VARCHAR(20), AMOUNT DECIMAL(10,2), CREATED DATE, NOTE VARCHAR(40)';

$qk = new PDO($dsn, $user, $password, $options);
fill($qk, $rows, "CREATE TABLE BENCH_ROWS ($columns)");
$sqlite = new PDO('sqlite::memory:', null, null, $options);
fill($sqlite, $rows, "CREATE TABLE BENCH_ROWS ($columns)");

$qk_rate = measure($qk, $rows);
$sqlite_rate = measure($sqlite, $rows);
printf("qk:         %10.0f rows/s\n", $qk_rate);
printf("pdo_sqlite: %10.0f rows/s\n", $sqlite_rate);
printf("ratio:      %10.2f\n", $qk_rate / $sqlite_rate);
