<?php
// One measurement of the native module in a process of its own, so that the
// peak memory it reports is its own. Run by qkqcl/bench/run-scale-bench,
// which fills the tables (pdo/bench/fetch_bench.php setup) and measures
// pdo_sqlite on the same rows beside it.
//
//   fetch_bench.php scan DRIVER ROWS      qk_exec, qk_fetch_array of every row of bench_ROWS
//   fetch_bench.php first10 DRIVER ROWS   qk_exec, qk_fetch_array of 10 rows
//   fetch_bench.php connect DRIVER N      qk_connect + SELECT 1 + qk_close, N + 1 times
// DRIVER: forward (qk.default_cursortype 0) or static (3, the default).
// Prints "key=value" pairs on one line: seconds, rows, peak_kb (the
// process's peak resident memory), and for connect the first connection's
// seconds and the median of the later ones.
//
// The server and account: QK_BENCH_HOST, QK_BENCH_USER, QK_BENCH_PASSWORD.

$measure = $argv[1] ?? '';
$driver = $argv[2] ?? '';
$count = (int)($argv[3] ?? 0);

if (!extension_loaded('qk')) exit("the qk extension is not loaded\n");
$cursor = array('forward' => 0, 'static' => 3);
if (!isset($cursor[$driver])) exit("unknown driver $driver\n");
ini_set('qk.default_cursortype', (string)$cursor[$driver]);

function connect() {
    $link = qk_connect(getenv('QK_BENCH_HOST') ?: 'localhost', getenv('QK_BENCH_USER') ?: 'BENCH',
                       (string)getenv('QK_BENCH_PASSWORD'));
    if (!$link) exit("cannot connect: " . qk_errormsg() . "\n");
    return $link;
}

require __DIR__ . '/../../qkqcl/bench/measure.php';

switch ($measure) {
    case 'scan':
    case 'first10':
        $want = $measure === 'scan' ? $count : 10;
        $link = connect();
        measure_rows($driver, $want, function () use ($link, $count) {
            $r = qk_exec($link, "SELECT id, name, amount, ratio, note FROM bench_$count");
            if (!$r) exit("query failed: " . qk_errormsg() . "\n");
            return $r;
        }, 'qk_fetch_array');
        break;
    case 'connect':
        measure_connections($count, function () {
            $link = connect();
            $r = qk_exec($link, 'SELECT 1');
            $row = qk_fetch_array($r);
            qk_free_result($r);
            qk_close($link);
            return reset($row);
        });
        break;
    default:
        exit("usage: fetch_bench.php scan|first10|connect forward|static COUNT\n");
}
