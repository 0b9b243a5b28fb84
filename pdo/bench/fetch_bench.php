<?php
// One measurement of the qk driver, or of pdo_sqlite reading the same rows
// from a database file, in a process of its own so that the peak memory it
// reports is its own. Run by qkqcl/bench/run-scale-bench, which also runs
// native/bench/fetch_bench.php for the native module.
//
//   fetch_bench.php setup ROWS FILE          the table bench_ROWS, the same rows for qk and in FILE
//   fetch_bench.php scan DRIVER ROWS FILE    execute, fetch(PDO::FETCH_ASSOC) every row
//   fetch_bench.php textscan DRIVER ROWS FILE the same without the DECIMAL and DOUBLE
//                                            columns, whose values the qk driver hands
//                                            out as texts and pdo_sqlite as floats
//   fetch_bench.php first10 DRIVER ROWS FILE execute, fetch 10 rows
//   fetch_bench.php connect DRIVER N FILE    connect + SELECT 1 + close, N + 1 times
// DRIVER: forward (qk, forward-only cursor), static (qk, PDO::CURSOR_SCROLL),
// sqlite (pdo_sqlite on FILE). Prints "key=value" pairs on one line: seconds,
// rows, peak_kb (the process's peak resident memory), and for connect the
// first connection's seconds and the median of the later ones.
//
// The qk server and account: QK_BENCH_DSN, QK_BENCH_USER, QK_BENCH_PASSWORD.

$measure = $argv[1] ?? '';
$driver = $argv[2] ?? '';
$count = (int)($argv[3] ?? 0);
$file = $argv[4] ?? '';

const COLUMNS = 'id INTEGER, name VARCHAR(32), amount DECIMAL(12,2), ratio DOUBLE, note VARCHAR(64)';

// The rows, made by SQL that both databases run alike.
function fill_sql($table, $rows) {
    return "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < $rows)"
         . " INSERT INTO $table SELECT x, printf('name-%08d', x), (x % 1000000) / 100.0, x / 7.0,"
         . " substr('the quick brown fox jumps over the lazy dog, again and again', 1, 1 + x % 60) FROM n";
}

function qk_pdo(array $options = array()) {
    $options += array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION);
    return new PDO(getenv('QK_BENCH_DSN') ?: 'qk:host=localhost;port=5236', getenv('QK_BENCH_USER') ?: 'BENCH',
                   (string)getenv('QK_BENCH_PASSWORD'), $options);
}

function sqlite_pdo($file) {
    return new PDO("sqlite:$file", null, null, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
}

require __DIR__ . '/../../qkqcl/bench/measure.php';

// The statement of a measurement, executed.
function run_query(PDO $db, $driver, $sql) {
    if ($driver !== 'static') return $db->query($sql);
    $st = $db->prepare($sql, array(PDO::ATTR_CURSOR => PDO::CURSOR_SCROLL));
    $st->execute();
    return $st;
}

switch ($measure) {
    case 'setup':
        $rows = (int)$argv[2];
        $file = $argv[3];
        $table = "bench_$rows";
        foreach (array(qk_pdo(), sqlite_pdo($file)) as $db) {
            $db->exec("DROP TABLE IF EXISTS $table");
            $db->exec("CREATE TABLE $table (" . COLUMNS . ")");
            $db->exec(fill_sql($table, $rows));
        }
        echo "rows=$rows\n";
        break;
    case 'scan':
    case 'textscan':
    case 'first10':
        $want = $measure === 'first10' ? 10 : $count;
        $columns = $measure === 'textscan' ? 'id, name, note' : 'id, name, amount, ratio, note';
        $db = $driver === 'sqlite' ? sqlite_pdo($file) : qk_pdo();
        measure_rows($driver, $want, function () use ($db, $driver, $count, $columns) {
            return run_query($db, $driver, "SELECT $columns FROM bench_$count");
        }, function (PDOStatement $st) { return $st->fetch(PDO::FETCH_ASSOC); });
        break;
    case 'connect':
        measure_connections($count, function () use ($driver, $file) {
            $db = $driver === 'sqlite' ? sqlite_pdo($file) : qk_pdo();
            return $db->query('SELECT 1')->fetchColumn();
        });
        break;
    default:
        exit("usage: fetch_bench.php setup|scan|textscan|first10|connect DRIVER COUNT FILE\n");
}
