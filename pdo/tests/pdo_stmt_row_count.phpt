--TEST--
PDO_QK: rowCount() of a query is known once its last row was fetched (forward-only and scrollable cursors); of other statements, their affected rows
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'RC_ROWS', 'ID INTEGER, NAME VARCHAR(20)');
$db->exec("WITH RECURSIVE N(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 3000) INSERT INTO RC_ROWS SELECT X, 'name ' || X FROM N");
var_dump((int)$db->query('SELECT COUNT(*) FROM RC_ROWS')->fetchColumn());

foreach (array('forward-only' => array(), 'scrollable' => array(PDO::ATTR_CURSOR => PDO::CURSOR_SCROLL)) as $label => $options) {
    $st = $db->prepare('SELECT ID, NAME FROM RC_ROWS ORDER BY ID', $options);
    $st->execute();
    echo "$label: after execute ", $st->rowCount();
    $row = $st->fetch(PDO::FETCH_ASSOC);
    echo ", first ", $row['ID'], ", then ", $st->rowCount();
    // The connection writes while the statement's result is open.
    $db->exec("UPDATE RC_ROWS SET NAME = 'changed' WHERE ID = 2");
    $row = $st->fetch(PDO::FETCH_ASSOC);
    echo ", second ", $row['NAME'];
    $rest = $st->fetchAll();
    echo ", rest ", count($rest), ", rowCount ", $st->rowCount(), "\n";
    $db->exec("UPDATE RC_ROWS SET NAME = 'name 2' WHERE ID = 2");
}
$st = $db->query('SELECT ID FROM RC_ROWS WHERE ID > 2990');
echo "fetchAll: ", count($st->fetchAll()), " rows, rowCount ", $st->rowCount(), "\n";
$st = $db->prepare('UPDATE RC_ROWS SET NAME = NAME WHERE ID <= ?');
$st->execute(array(7));
echo "UPDATE: rowCount ", $st->rowCount(), "\n";
$st = $db->prepare('SELECT ID FROM RC_ROWS WHERE ID < 0');
$st->execute();
var_dump($st->fetch(), $st->rowCount());
// A result left half read does not hold the connection back.
$st = $db->query('SELECT ID FROM RC_ROWS');
$st->fetch();
var_dump($db->exec('DELETE FROM RC_ROWS WHERE ID > 10'));
echo "still reading: ", count($st->fetchAll()), " more rows\n";
?>
--EXPECT--
int(3000)
forward-only: after execute 0, first 1, then 0, second name 2, rest 2998, rowCount 3000
scrollable: after execute 0, first 1, then 0, second name 2, rest 2998, rowCount 3000
fetchAll: 10 rows, rowCount 10
UPDATE: rowCount 7
bool(false)
int(0)
int(2990)
still reading: 2999 more rows
