--TEST--
PDO_QK: a transaction whose snapshot another session's commit made stale fails its write at once as a serialization failure also while a third session holds the write lock; run again, it goes through
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PST_COUNTER', 'n INTEGER');
$db->exec('INSERT INTO PST_COUNTER VALUES (0)');
$reader = pdoqk_connect();
$writer = pdoqk_connect();
$holder = pdoqk_connect();

$reader->beginTransaction();
echo "read: ", $reader->query('SELECT n FROM PST_COUNTER')->fetchColumn(), "\n";
$writer->exec('UPDATE PST_COUNTER SET n = n + 1');
$holder->beginTransaction();
$holder->exec('UPDATE PST_COUNTER SET n = n + 100');
$start = microtime(true);
try {
    $reader->exec('UPDATE PST_COUNTER SET n = n + 10');
    echo "stale write: ran\n";
} catch (PDOException $e) {
    $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
    echo "stale write: ", $e->errorInfo[0], " ", $e->errorInfo[1], " ", $parts ? $parts['message'] : $e->errorInfo[2], "\n";
}
$seconds = microtime(true) - $start;
echo "failed at once: ", $seconds < 1 ? 'yes' : sprintf('no, after %.1f s', $seconds), "\n";
var_dump($holder->rollBack(), $reader->rollBack());

// Run again, the transaction goes through.
$reader->beginTransaction();
echo "read again: ", $reader->query('SELECT n FROM PST_COUNTER')->fetchColumn(), "\n";
$reader->exec('UPDATE PST_COUNTER SET n = n + 10');
var_dump($reader->commit());
echo "counter: ", $db->query('SELECT n FROM PST_COUNTER')->fetchColumn(), "\n";
$db->exec('DROP TABLE PST_COUNTER');
?>
--EXPECT--
read: 0
stale write: HY000 -10517 Serialization failure: another session committed a change after this transaction first read; roll the transaction back and run it again
failed at once: yes
bool(true)
bool(true)
read again: 1
bool(true)
counter: 11
