<?php
// What the per-process measurements of native/bench and pdo/bench share:
// processor time, peak memory, and the two measurements' loops and the one
// line each prints.

// Ends a measuring process, giving the reason.
function fail($what) {
    fwrite(STDERR, basename($_SERVER['SCRIPT_NAME']) . ": $what\n");
    exit(1);
}

// The qk server the qkqcl benches reach: host, password and PDO DSN
// (QK_BENCH_HOST, QK_BENCH_PASSWORD, QK_BENCH_DSN).
function bench_account() {
    return array(getenv('QK_BENCH_HOST') ?: 'localhost', (string)getenv('QK_BENCH_PASSWORD'),
                 getenv('QK_BENCH_DSN') ?: 'qk:host=localhost;port=5236');
}

// $item(1) . $glue . ... . $item($n): the long lists of literals of the
// benches' statements.
function literals($n, callable $item, $glue) {
    $values = array();
    for ($i = 1; $i <= $n; $i++) $values[] = $item($i);
    return implode($glue, $values);
}

// Processor time of this process (user and system), seconds.
function cpu() {
    $u = getrusage();
    return $u['ru_utime.tv_sec'] + $u['ru_stime.tv_sec'] + ($u['ru_utime.tv_usec'] + $u['ru_stime.tv_usec']) / 1e6;
}

// The process's peak resident memory, KiB.
function peak_kb() {
    preg_match('/^VmHWM:\s+(\d+)/m', file_get_contents('/proc/self/status'), $m);
    return (int)$m[1];
}

// Runs $query (which returns something to fetch from), then $fetch on it
// until $want rows came or it gives none; prints the times and the peak.
function measure_rows($label, $want, callable $query, callable $fetch) {
    $start = hrtime(true);
    $cpu = cpu();
    $result = $query();
    $n = 0;
    while ($n < $want && $fetch($result)) $n++;
    $seconds = (hrtime(true) - $start) / 1e9;
    $cpu = cpu() - $cpu;
    if ($n !== $want) exit("$label: $n rows fetched, $want expected\n");
    printf("cpu=%.6f seconds=%.6f rows=%d peak_kb=%d\n", $cpu, $seconds, $n, peak_kb());
}

// Runs $connection (connect, SELECT 1, close; returns the value read)
// $count + 1 times; prints the first one's time and the median of the
// others, in processor time (first, later) and elapsed time (wall_first,
// wall_later).
function measure_connections($count, callable $connection) {
    $times = array();
    $walls = array();
    for ($i = 0; $i <= $count; $i++) {
        $start = cpu();
        $wall = hrtime(true);
        $one = $connection();
        $walls[] = (hrtime(true) - $wall) / 1e9;
        $times[] = cpu() - $start;
        if ((int)$one !== 1) exit("SELECT 1 gave $one\n");
    }
    $first = array_shift($times);
    $wall_first = array_shift($walls);
    sort($times);
    sort($walls);
    printf("first=%.6f later=%.6f wall_first=%.6f wall_later=%.6f peak_kb=%d\n", $first,
           $times[intdiv(count($times), 2)], $wall_first, $walls[intdiv(count($walls), 2)], peak_kb());
}
