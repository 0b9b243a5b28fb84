--TEST--
PDO_QK: a statement prepared while the current schema held a table, executed after another session dropped it, fails as unknown and never reaches the table of that name an attached schema has, whether the session attached that schema before or after preparing
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

function failure_of(PDOException $e) {
    $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
    return $e->errorInfo[0] . ' ' . $e->errorInfo[1] . ' ' . ($parts ? $parts['message'] : $e->errorInfo[2]);
}

function value_of(PDO $db, $sql) {
    try {
        return $db->query($sql)->fetchColumn();
    } catch (PDOException $e) {
        return failure_of($e);
    }
}

function run_prepared(PDOStatement $s) {
    try {
        $s->execute();
        $rows = $s->columnCount() > 0 ? $s->fetchAll(PDO::FETCH_COLUMN) : array();
        return 'ran' . ($rows ? ': ' . implode(', ', $rows) : '');
    } catch (PDOException $e) {
        return failure_of($e);
    }
}

// pdg_gone in the user's own schema (the current one) and in SALES, with
// rows of its own in each; pdg_mine joins SALES's rows.
$db = pdoqk_connect();
foreach (array("DROP TABLE IF EXISTS SALES.pdg_gone", "DROP TABLE IF EXISTS pdg_gone", "DROP TABLE IF EXISTS pdg_mine",
               "CREATE TABLE SALES.pdg_gone (v INTEGER)", "INSERT INTO SALES.pdg_gone VALUES (8), (9)",
               "CREATE TABLE pdg_mine (v INTEGER)", "INSERT INTO pdg_mine VALUES (8)") as $sql) $db->exec($sql);

foreach (array('before', 'after') as $attached) {
    echo "-- SALES attached $attached preparing\n";
    $db->exec("CREATE TABLE pdg_gone (v INTEGER)");
    $db->exec("INSERT INTO pdg_gone VALUES (1)");
    $session = pdoqk_connect();
    if ($attached === 'before') echo "SALES.pdg_gone rows: ", value_of($session, "SELECT count(*) FROM SALES.pdg_gone"), "\n";
    $prepared = array();
    foreach (array("SELECT count(*) FROM pdg_gone", "DELETE FROM pdg_gone", "SELECT v FROM pdg_mine JOIN pdg_gone USING (v)",
                   "SELECT count(*) FROM pdg_mine NATURAL JOIN pdg_gone") as $sql) {
        $prepared[$sql] = $session->prepare($sql);
    }
    if ($attached === 'after') echo "SALES.pdg_gone rows: ", value_of($session, "SELECT count(*) FROM SALES.pdg_gone"), "\n";
    $other = pdoqk_connect();
    $other->exec("DROP TABLE pdg_gone");
    $other = null;
    echo "another session dropped pdg_gone\n";
    foreach ($prepared as $sql => $statement) echo "$sql: ", run_prepared($statement), "\n";
    echo "SALES.pdg_gone: ", value_of($db, "SELECT group_concat(v) FROM (SELECT v FROM SALES.pdg_gone ORDER BY v)"), "\n";
    $prepared = $session = null;
}

foreach (array("DROP TABLE SALES.pdg_gone", "DROP TABLE pdg_mine") as $sql) $db->exec($sql);
?>
--EXPECT--
-- SALES attached before preparing
SALES.pdg_gone rows: 2
another session dropped pdg_gone
SELECT count(*) FROM pdg_gone: HY000 -10001 no such table: pdg_gone
DELETE FROM pdg_gone: HY000 -10001 no such table: pdg_gone
SELECT v FROM pdg_mine JOIN pdg_gone USING (v): HY000 -10001 no such table: pdg_gone
SELECT count(*) FROM pdg_mine NATURAL JOIN pdg_gone: HY000 -10001 no such table: pdg_gone
SALES.pdg_gone: 8,9
-- SALES attached after preparing
SALES.pdg_gone rows: 2
another session dropped pdg_gone
SELECT count(*) FROM pdg_gone: HY000 -10001 no such table: pdg_gone
DELETE FROM pdg_gone: HY000 -10001 no such table: pdg_gone
SELECT v FROM pdg_mine JOIN pdg_gone USING (v): HY000 -10001 no such table: pdg_gone
SELECT count(*) FROM pdg_mine NATURAL JOIN pdg_gone: HY000 -10001 no such table: pdg_gone
SALES.pdg_gone: 8,9
