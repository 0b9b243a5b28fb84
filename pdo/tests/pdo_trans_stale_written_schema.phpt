--TEST--
PDO_QK: only the schema a write changes decides whether the transaction's snapshot is stale: after another session's commit to a schema the transaction only read, its write to the other schema waits for a third session's write lock there and goes through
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
pdoqk_table($db, 'PSW_MINE', 'n INTEGER');
pdoqk_table($db, 'SALES.PSW_THEIRS', 'n INTEGER');
$db->exec('INSERT INTO PSW_MINE VALUES (0)');
$db->exec('INSERT INTO SALES.PSW_THEIRS VALUES (0)');
$writer = pdoqk_connect();

// The third session runs in an engine of its own: it takes the write lock of
// the table it is given, holds it for a second and a half and rolls back.
$dir = sys_get_temp_dir() . '/qk-stale-written-' . uniqid('', true);
mkdir($dir);
file_put_contents("$dir/locker.php", '<?php
require ' . var_export(__DIR__ . '/connect.inc', true) . ';
$db = new PDO($dsn, $user, $password, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
$db->beginTransaction();
$db->exec("UPDATE " . $argv[1] . " SET n = n + 100");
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

// The schema another session commits to, the one the transaction writes
// while the third session holds its lock, and how the transaction read both
// first: in one statement, or in two, the second naming SALES for the first
// time in the session.
$both = 'SELECT (SELECT n FROM PSW_MINE) || \' \' || (SELECT n FROM SALES.PSW_THEIRS)';
$each = array('SELECT n FROM PSW_MINE', 'SELECT n FROM SALES.PSW_THEIRS');
$cases = array(
    array('SALES.PSW_THEIRS', 'PSW_MINE', array($both)),
    array('PSW_MINE', 'SALES.PSW_THEIRS', array($both)),
    array('SALES.PSW_THEIRS', 'PSW_MINE', $each),
    array('PSW_MINE', 'SALES.PSW_THEIRS', $each),
);
foreach ($cases as $case) {
    list($stale, $written, $reads) = $case;
    // A session of its own each time, so that no schema is attached before
    // the transaction reads.
    $reader = pdoqk_connect();
    echo "== stale $stale, written $written, ", count($reads) == 1 ? 'read in one statement' : 'read in two', "\n";
    $reader->beginTransaction();
    $seen = array();
    foreach ($reads as $sql) $seen[] = $reader->query($sql)->fetchColumn();
    echo "read: ", implode(' ', $seen), "\n";
    $writer->exec("UPDATE $stale SET n = n + 1");
    $child = proc_open('exec ' . implode(' ', array_map('escapeshellarg', array_merge($args, array($written)))),
                       array(0 => array('pipe', 'r'), 1 => array('pipe', 'w'), 2 => array('file', "$dir/err", 'w')),
                       $pipes);
    echo "third session: ", trim((string)fgets($pipes[1])), "\n";
    $start = microtime(true);
    try {
        $reader->exec("UPDATE $written SET n = n + 10");
        echo "write: ran\n";
    } catch (PDOException $e) {
        $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
        echo "write: ", $e->errorInfo[1], " ", $parts ? $parts['message'] : $e->errorInfo[2], "\n";
    }
    $seconds = microtime(true) - $start;
    echo "waited for the lock: ", $seconds >= 0.3 ? 'yes' : sprintf('no, %.2f s', $seconds), "\n";
    echo "commit: ", var_export($reader->commit(), true), "\n";
    echo "third session: ", trim(stream_get_contents($pipes[1])), "\n";
    fclose($pipes[1]);
    fclose($pipes[0]);
    proc_close($child);
    $err = file_get_contents("$dir/err");
    if ($err !== '') echo "--- its errors ---\n$err";
    echo "stored: ", $db->query('SELECT n FROM PSW_MINE')->fetchColumn(), " ",
         $db->query('SELECT n FROM SALES.PSW_THEIRS')->fetchColumn(), "\n";
    $db->exec('UPDATE PSW_MINE SET n = 0');
    $db->exec('UPDATE SALES.PSW_THEIRS SET n = 0');
    $reader = null;
}

unlink("$dir/locker.php");
unlink("$dir/err");
rmdir($dir);
$db->exec('DROP TABLE PSW_MINE');
$db->exec('DROP TABLE SALES.PSW_THEIRS');
?>
--EXPECT--
== stale SALES.PSW_THEIRS, written PSW_MINE, read in one statement
read: 0 0
third session: locked
write: ran
waited for the lock: yes
commit: true
third session: rolled back
stored: 10 1
== stale PSW_MINE, written SALES.PSW_THEIRS, read in one statement
read: 0 0
third session: locked
write: ran
waited for the lock: yes
commit: true
third session: rolled back
stored: 1 10
== stale SALES.PSW_THEIRS, written PSW_MINE, read in two
read: 0 0
third session: locked
write: ran
waited for the lock: yes
commit: true
third session: rolled back
stored: 10 1
== stale PSW_MINE, written SALES.PSW_THEIRS, read in two
read: 0 0
third session: locked
write: ran
waited for the lock: yes
commit: true
third session: rolled back
stored: 1 10
