<?php
// One connection measurement in a process of its own: connect + SELECT 1 +
// close, N + 1 times, through the native module, the PDO driver, or
// pdo_sqlite opening its database file; with or without another connection
// of the process open all the while. Run by qkqcl/bench/run-scale-bench.
//
//   connect_bench.php native|pdo|sqlite HOST OTHER N FILE
// HOST: the qk server (its schemas are what the measurements compare);
// OTHER: 1 to keep another connection open; FILE: pdo_sqlite's database.
// Prints the line of measure_connections (measure.php).
//
// The account: QK_BENCH_USER, QK_BENCH_PASSWORD.

$driver = $argv[1] ?? '';
$host = $argv[2] ?? 'localhost';
$other = ($argv[3] ?? '0') === '1';
$count = (int)($argv[4] ?? 20);
$file = $argv[5] ?? '';
$bench_user = getenv('QK_BENCH_USER') ?: 'BENCH';
$bench_password = (string)getenv('QK_BENCH_PASSWORD');

require __DIR__ . '/measure.php';

switch ($driver) {
    case 'native':
        if (!extension_loaded('qk')) exit("the qk extension is not loaded\n");
        $open = function () use ($host, $bench_user, $bench_password) {
            $link = qk_connect($host, $bench_user, $bench_password);
            if (!$link) exit("cannot connect: " . qk_errormsg() . "\n");
            return $link;
        };
        $cycle = function () use ($open) {
            $link = $open();
            $r = qk_exec($link, 'SELECT 1');
            $row = qk_fetch_array($r);
            qk_free_result($r);
            qk_close($link);
            return reset($row);
        };
        break;
    case 'pdo':
    case 'sqlite':
        $open = $driver === 'pdo'
            ? function () use ($host, $bench_user, $bench_password) {
                return new PDO("qk:host=$host;port=5236", $bench_user, $bench_password,
                               array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
            }
            : function () use ($file) {
                return new PDO("sqlite:$file", null, null, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
            };
        $cycle = function () use ($open) {
            $db = $open();
            return $db->query('SELECT 1')->fetchColumn();
        };
        break;
    default:
        exit("usage: connect_bench.php native|pdo|sqlite HOST OTHER N FILE\n");
}

// The other connection runs a statement, so that it holds what a working
// connection holds.
if ($other) {
    $kept = $open();
    if ($driver === 'native') qk_free_result(qk_exec($kept, 'SELECT 1'));
    else $kept->query('SELECT 1')->fetchColumn();
}
measure_connections($count, $cycle);
