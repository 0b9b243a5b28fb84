--TEST--
PDO_QK: the engine's time limit stops a statement that never ends, with the client's error and then the engine's time-out
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_PDO_MODULE')) die('skip run by tools/test only');
if (!function_exists('proc_open')) die('skip proc_open is not available');
?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

// The statement runs in an engine of its own, which is killed when it is
// still running half a minute after the statement began: a statement nothing
// stops must fail this test, not hang the run. (Logging in may take long
// before that where the engine runs under valgrind.)
$dir = sys_get_temp_dir() . '/qk-time-limit-' . uniqid('', true);
mkdir($dir);
file_put_contents("$dir/endless.php", '<?php
require ' . var_export(__DIR__ . '/connect.inc', true) . ';
$db = new PDO($dsn, $user, $password, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_WARNING));
$stmt = $db->prepare("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT COUNT(*) FROM r");
// After the time-out: what the statement says of its failure.
register_shutdown_function(function () use ($stmt) { echo "statement error: ", implode(" ", $stmt->errorInfo()), "\n"; });
echo "statement begins\n";
set_time_limit(2);
$stmt->execute();
echo "after the statement\n";
');

$args = array(pdoqk_php_binary(), '-n', '-d', 'display_errors=1');
$pdo = ini_get('extension_dir') . '/pdo.so';
if (is_file($pdo)) $args[] = '-dextension=' . $pdo;
$args[] = '-dextension=' . getenv('QK_PDO_MODULE');
$args[] = "$dir/endless.php";
$child = proc_open('exec ' . implode(' ', array_map('escapeshellarg', $args)),
                   array(0 => array('pipe', 'r'), 1 => array('file', "$dir/out", 'w'), 2 => array('file', "$dir/out", 'a')),
                   $pipes);
$start = microtime(true);
$begun = null;
do {
    usleep(100000);
    $status = proc_get_status($child);
    if ($begun === null && strpos(file_get_contents("$dir/out"), 'statement begins') !== false) $begun = microtime(true);
} while ($status['running'] && ($begun === null ? microtime(true) - $start < 240 : microtime(true) - $begun < 30));
$seconds = microtime(true) - ($begun === null ? $start : $begun);
if ($status['running']) proc_terminate($child, 9);
proc_close($child);
$out = file_get_contents("$dir/out");

$prompt = !$status['running'] && $seconds < 20;
// PHP 5 and 7.0 end the request from the timer's signal itself: the driver
// holds the signal back while its methods run, the client stops the
// statement, and the time-out ends the request as the driver's method
// returns, before the PDO layer would raise the client's error. The
// statement then carries the client's error all the same.
$client_error = preg_match('/Warning: PDOStatement::execute\(\): SQLSTATE\[HY000\]: General error: -10009 Operation canceled: the statement was interrupted/', $out) == 1;
$as_expected = $client_error === (PHP_VERSION_ID >= 70100);
$timed_out = preg_match('/Fatal error: Maximum execution time of 2 seconds exceeded/', $out) == 1;
$went_on = strpos($out, 'after the statement') !== false;
$stopped = strpos($out, 'statement error: HY000 -10009 Operation canceled: the statement was interrupted') !== false;
echo "ended: ", $status['running'] ? 'no, killed' : ($prompt ? 'promptly' : 'late'), "\n";
echo "client's error as a warning: ", $client_error ? 'yes' : 'no',
     $as_expected ? ' (as this engine line does)' : ' (not as this engine line does)', "\n";
echo "engine's time-out: ", $timed_out ? 'yes' : 'no', "\n";
echo "went on after the statement: ", $went_on ? 'yes' : 'no', "\n";
echo "the statement says the client stopped it: ", $stopped ? 'yes' : 'no', "\n";
// What the engine printed, shown when something was not as expected.
if (!$prompt || !$as_expected || !$timed_out || $went_on || !$stopped) echo "--- output ---\n$out";

foreach (glob("$dir/*") as $f) unlink($f);
rmdir($dir);
?>
--EXPECTF--
ended: promptly
client's error as a warning: %s (as this engine line does)
engine's time-out: yes
went on after the statement: no
the statement says the client stopped it: yes
