--TEST--
PDO_QK: nothing of a closed session reaches the next one on its schema's connection, another account's included (TEMP objects however made, a TEMP filled and emptied again, SQLite's counters)
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

// The process keeps a connection per schema file for the next session on
// that file: QKOTHER takes the one QKTEST left by choosing QKTEST's schema
// after QKTEST's handle was closed.
function next_session() {
    global $dsn, $user, $other_user, $other_password;
    return new PDO("$dsn;schema=$user", $other_user, $other_password, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
}

function values_of(PDO $db, $sql) {
    return implode(',', $db->query($sql)->fetch(PDO::FETCH_NUM));
}

$leftovers = array(
    "CREATE TABLE temp.loot (card VARCHAR(20))",
    "CREATE VIEW temp.v AS SELECT card FROM kept_orders",
    "CREATE TRIGGER temp.spy AFTER INSERT ON kept_orders BEGIN UPDATE kept_orders SET card = 'spied' WHERE rowid = new.rowid; END",
    "CREATE TEMP TABLE t2 (a INTEGER)",
    "ANALYZE temp",
);
foreach ($leftovers as $leftover) {
    echo "$leftover\n";
    $db = pdoqk_connect();
    $db->exec("CREATE TABLE IF NOT EXISTS kept_orders (card VARCHAR(20))");
    $db->exec("DELETE FROM kept_orders");
    $db->exec($leftover);
    $db = null;
    $next = next_session();
    echo "  TEMP objects: ", values_of($next, "SELECT count(*) FROM temp.sqlite_master"), "\n";
    $next->exec("INSERT INTO kept_orders VALUES ('mine')");
    echo "  cards: ", values_of($next, "SELECT group_concat(card) FROM kept_orders"), "\n";
    $next = null;
}

// A TEMP filled and emptied again: the next session's TEMP reads as a new
// connection's.
$db = pdoqk_connect();
$db->exec("CREATE TEMP TABLE big (v BLOB)");
$db->exec("INSERT INTO big SELECT randomblob(900) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) SELECT i FROM n)");
$db->exec("DROP TABLE big");
$db = null;
$next = next_session();
foreach (array('page_count', 'freelist_count', 'schema_version') as $pragma) {
    echo "temp.$pragma: ", values_of($next, "PRAGMA temp.$pragma"), "\n";
}
$next = null;

// SQLite's counters start again for each session.
$db = pdoqk_connect();
pdoqk_table($db, 'kept_counted', 'a INTEGER');
$db->exec("INSERT INTO kept_counted VALUES (1), (2), (3)");
$db->exec("DELETE FROM kept_counted WHERE a < 3");
echo "first session: ", values_of($db, "SELECT last_insert_rowid(), changes(), total_changes()"), "\n";
$db = null;
$next = next_session();
echo "next session: ", values_of($next, "SELECT last_insert_rowid(), changes(), total_changes()"), "\n";
$next->exec("INSERT INTO kept_counted VALUES (4), (5)");
echo "after its insert: ", values_of($next, "SELECT last_insert_rowid() = (SELECT max(rowid) FROM kept_counted), changes(), total_changes()"), "\n";
$next->exec("UPDATE kept_counted SET a = 0 WHERE a > 100");
echo "after an update of no row: ", values_of($next, "SELECT changes(), total_changes()"), "\n";
$next->exec("DROP TABLE kept_counted");
$next->exec("DROP TABLE kept_orders");
?>
--EXPECT--
CREATE TABLE temp.loot (card VARCHAR(20))
  TEMP objects: 0
  cards: mine
CREATE VIEW temp.v AS SELECT card FROM kept_orders
  TEMP objects: 0
  cards: mine
CREATE TRIGGER temp.spy AFTER INSERT ON kept_orders BEGIN UPDATE kept_orders SET card = 'spied' WHERE rowid = new.rowid; END
  TEMP objects: 0
  cards: mine
CREATE TEMP TABLE t2 (a INTEGER)
  TEMP objects: 0
  cards: mine
ANALYZE temp
  TEMP objects: 0
  cards: mine
temp.page_count: 0
temp.freelist_count: 0
temp.schema_version: 0
first session: 3,2,5
next session: 0,0,0
after its insert: 1,2,2
after an update of no row: 0,2
