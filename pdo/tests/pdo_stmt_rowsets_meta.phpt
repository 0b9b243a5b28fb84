--TEST--
PDO_QK: further row sets and column metadata
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PRM_A', 'ID INTEGER, NAME VARCHAR(12)');
pdoqk_table($db, 'PRM_B', 'CODE CHAR(3), AMOUNT DECIMAL(9,2), NOTE CLOB');
$db->exec("INSERT INTO PRM_A VALUES (1, 'first'), (2, 'second')");
$db->exec("INSERT INTO PRM_B VALUES ('abc', 10.5, 'note')");

// Two row sets from one text; the end gives false and keeps the statement usable.
$stmt = $db->prepare('SELECT ID, NAME FROM PRM_A ORDER BY ID; SELECT CODE, AMOUNT, NOTE FROM PRM_B');
$stmt->execute();
echo "first: ", pdoqk_show($stmt->fetchAll(PDO::FETCH_NUM)), "\n";
var_dump($stmt->nextRowset());
echo "columns: ", $stmt->columnCount(), "\n";
$row = $stmt->fetch(PDO::FETCH_NUM);
echo "second: ", $row[0], " ", (float)$row[1], " ", $row[2], "\n";
var_dump($stmt->nextRowset());
$stmt->execute();
echo "again: ", $stmt->columnCount(), " ", pdoqk_show($stmt->fetch(PDO::FETCH_NUM)), "\n";

// Metadata: keys per tree; the pdo5 tree names no table.
$keys = pdoqk_pick(array('table', 'name', 'len', 'precision'),
                   array('table', 'name', 'native_type', 'len', 'precision', 'pdo_type'),
                   array('name', 'len', 'precision', 'pdo_type'));
$stmt = $db->query('SELECT ID, NAME, ID + 1 AS NEXT FROM PRM_A');
foreach (array(0, 1, 2) as $c) {
    $meta = $stmt->getColumnMeta($c);
    $table = isset($meta['table']) ? $meta['table'] : null;
    echo "column $c: ", array_keys($meta) === $keys ? 'keys as expected' : implode(',', array_keys($meta)),
         ", table ", $table === pdoqk_pick($c < 2 ? 'PRM_A' : '', $c < 2 ? 'PRM_A' : '', null) ? 'as expected' : var_export($table, true),
         " | ", $meta['name'], " ", $meta['len'], "\n";
}
$native = array();
foreach (array(0, 1) as $c) {
    $meta = $stmt->getColumnMeta($c);
    $native[] = isset($meta['native_type']) ? $meta['native_type'] : '-';
}
echo "native types: ", $native === pdoqk_pick(array('-', '-'), array('int', 'varchar'), array('-', '-')) ? 'as expected' : implode(' ', $native), "\n";
var_dump($stmt->getColumnMeta(3));
// In pdo7 a floating column has no "pdo_type".
$meta = $db->query('SELECT AMOUNT FROM PRM_B')->getColumnMeta(0);
echo "decimal: ", array_keys($meta) === pdoqk_pick($keys, array('table', 'name', 'native_type', 'len', 'precision'), $keys)
    ? 'keys as expected' : implode(',', array_keys($meta)), "\n";
// A name longer than the client's name buffer is kept to what the buffer holds.
$long = str_repeat('N', 200);
$stmt = $db->query("SELECT ID AS $long FROM PRM_A");
$meta = $stmt->getColumnMeta(0);
echo "long name: ", strlen($meta['name']), " ", strlen(key($stmt->fetch(PDO::FETCH_ASSOC))), "\n";
$unexecuted = $db->prepare('SELECT ID FROM PRM_A');
var_dump($unexecuted->getColumnMeta(0));
?>
--EXPECTF--
first: [[1,"first"],[2,"second"]]
bool(true)
columns: 3
second: abc 10.5 note
bool(false)
again: 2 [1,"first"]
column 0: keys as expected, table as expected | ID 11
column 1: keys as expected, table as expected | NAME 12
column 2: keys as expected, table as expected | NEXT %d
native types: as expected
bool(false)
decimal: keys as expected
long name: 128 128
bool(false)
