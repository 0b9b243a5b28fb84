--TEST--
PDO_QK: a transaction that read, then writes, fails at once as a serialization failure after another session's commit, and waits for another session's write lock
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

$db = pdoqk_connect();
pdoqk_table($db, 'TS_COUNTER', 'n INTEGER');
$db->exec('INSERT INTO TS_COUNTER VALUES (0)');
$count = function () use ($db) { return $db->query('SELECT n FROM TS_COUNTER')->fetchColumn(); };

$reader = pdoqk_connect();
$writer = pdoqk_connect();

// Another session commits between the transaction's read and its write:
// the snapshot the transaction read is stale, and no waiting helps.
$reader->beginTransaction();
echo "read: ", $reader->query('SELECT n FROM TS_COUNTER')->fetchColumn(), "\n";
$writer->exec('UPDATE TS_COUNTER SET n = n + 1');
$start = microtime(true);
try {
    $reader->exec('UPDATE TS_COUNTER SET n = n + 10');
    echo "stale write: ran\n";
} catch (PDOException $e) {
    $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
    echo "stale write: ", $e->errorInfo[0], " ", $e->errorInfo[1], " ", $parts ? $parts['message'] : $e->errorInfo[2], "\n";
}
$seconds = microtime(true) - $start;
echo "failed at once: ", $seconds < 2 ? 'yes' : sprintf('no, after %.1f s', $seconds), "\n";
var_dump($reader->rollBack());

// Run again, the transaction goes through.
$reader->beginTransaction();
echo "read again: ", $reader->query('SELECT n FROM TS_COUNTER')->fetchColumn(), "\n";
$reader->exec('UPDATE TS_COUNTER SET n = n + 10');
var_dump($reader->commit());
echo "counter: ", $count(), "\n";

// Another session holds the write lock, uncommitted, and rolls back: the
// transaction that read waits for the lock, and its write goes through.
// That session runs in an engine of its own, which holds the lock for a
// second and a half.
$dir = sys_get_temp_dir() . '/qk-serialization-' . uniqid('', true);
mkdir($dir);
file_put_contents("$dir/locker.php", '<?php
require ' . var_export(__DIR__ . '/connect.inc', true) . ';
$db = new PDO($dsn, $user, $password, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
$db->beginTransaction();
$db->exec("UPDATE TS_COUNTER SET n = n + 100");
echo "locked\n";
usleep(1500000);
$db->rollBack();
echo "rolled back\n";
');
$args = array(pdoqk_php_binary(), '-n', '-d', 'display_errors=1');
$pdo = ini_get('extension_dir') . '/pdo.so';
if (is_file($pdo)) $args[] = '-dextension=' . $pdo;
$args[] = '-dextension=' . getenv('QK_PDO_MODULE');
$args[] = "$dir/locker.php";

$reader->beginTransaction();
echo "read: ", $reader->query('SELECT n FROM TS_COUNTER')->fetchColumn(), "\n";
$child = proc_open('exec ' . implode(' ', array_map('escapeshellarg', $args)),
                   array(0 => array('pipe', 'r'), 1 => array('pipe', 'w'), 2 => array('file', "$dir/err", 'w')),
                   $pipes);
$line = fgets($pipes[1]);
echo "other session: ", trim((string)$line), "\n";
$start = microtime(true);
try {
    $reader->exec('UPDATE TS_COUNTER SET n = n + 10');
    echo "write: ran\n";
} catch (PDOException $e) {
    $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
    echo "write: ", $e->errorInfo[1], " ", $parts ? $parts['message'] : $e->errorInfo[2], "\n";
}
$seconds = microtime(true) - $start;
echo "waited for the lock: ", $seconds >= 0.3 ? 'yes' : sprintf('no, %.2f s', $seconds), "\n";
var_dump($reader->commit());
echo "other session: ", trim(stream_get_contents($pipes[1])), "\n";
fclose($pipes[1]);
fclose($pipes[0]);
proc_close($child);
$err = file_get_contents("$dir/err");
if ($err !== '') echo "--- its errors ---\n$err";
echo "counter: ", $count(), "\n";

unlink("$dir/locker.php");
unlink("$dir/err");
rmdir($dir);
$db->exec('DROP TABLE TS_COUNTER');
?>
--EXPECT--
read: 0
stale write: HY000 -10517 Serialization failure: another session committed a change after this transaction first read; roll the transaction back and run it again
failed at once: yes
bool(true)
read again: 1
bool(true)
counter: 11
read: 11
other session: locked
write: ran
waited for the lock: yes
bool(true)
other session: rolled back
counter: 21
