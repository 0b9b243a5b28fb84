--TEST--
qk: the connection a closed link leaves to the process passes nothing to the next session on that schema, another account's: no TEMP object, however it was made (temp. prefix, ANALYZE temp), no trace of a TEMP filled and emptied again, and no counter of SQLite's
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

// One value of one row, or why there is none.
// The account's session writes its own schema, leaves something behind and
// closes its link: the process keeps the connection on the schema's file.
// The other account then chooses that schema, and gets the connection.
function other_session() {
    global $host, $user, $other_user, $other_password;
    $b = qk_connect("$host:5236:$user", $other_user, $other_password);
    if (!$b) die("cannot connect as $other_user: " . qk_errormsg());
    return $b;
}

$leftovers = array(
    "CREATE TABLE temp.loot (card VARCHAR(20))",
    "CREATE VIEW temp.v AS SELECT card FROM orders",
    "CREATE TRIGGER temp.spy AFTER INSERT ON orders BEGIN UPDATE orders SET card = 'spied' WHERE rowid = new.rowid; END",
    "ANALYZE temp",
    "CREATE TEMP TABLE t2 (a INTEGER)",
);
foreach ($leftovers as $sql) {
    echo "$sql\n";
    $a = qk_test_connect();
    qk_test_exec($a, "CREATE TABLE IF NOT EXISTS orders (card VARCHAR(20))");
    qk_test_exec($a, "DELETE FROM orders");
    qk_test_exec($a, $sql);
    qk_close($a);

    $b = other_session();
    echo "  TEMP objects seen: ", qk_test_value($b, "SELECT count(*) FROM temp.sqlite_master"), "\n";
    qk_test_exec($b, "INSERT INTO orders VALUES ('mine')");
    echo "  row written: ", qk_test_value($b, "SELECT group_concat(card) FROM orders"), "\n";
    qk_close($b);
}

// A TEMP filled and emptied again: the next session's TEMP reads as a new
// connection's.
$a = qk_test_connect();
qk_test_exec($a, "CREATE TEMP TABLE big (v BLOB)");
qk_test_exec($a, "INSERT INTO big SELECT randomblob(900) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) SELECT i FROM n)");
qk_test_exec($a, "DROP TABLE big");
qk_close($a);
$b = other_session();
foreach (array('page_count', 'freelist_count', 'schema_version') as $pragma) {
    echo "temp.$pragma: ", qk_test_value($b, "PRAGMA temp.$pragma"), "\n";
}
qk_close($b);

// SQLite's counters: rows inserted and deleted by the first session are no
// changes of the next one's, and its rowid is not the next one's either.
$a = qk_test_connect();
qk_test_exec($a, "CREATE TABLE IF NOT EXISTS counted (a INTEGER)");
qk_test_exec($a, "INSERT INTO counted VALUES (1), (2), (3)");
qk_test_exec($a, "DELETE FROM counted WHERE a < 3");
qk_close($a);

$b = other_session();
echo "last_insert_rowid, changes, total_changes: ",
    qk_test_value($b, "SELECT last_insert_rowid() || ', ' || changes() || ', ' || total_changes()"), "\n";
qk_test_exec($b, "INSERT INTO counted VALUES (4), (5)");
echo "after two rows of its own: ",
    qk_test_value($b, "SELECT (last_insert_rowid() = (SELECT max(rowid) FROM counted)) || ', ' || changes() || ', ' || total_changes()"), "\n";
qk_test_exec($b, "UPDATE counted SET a = 0 WHERE a > 100");
echo "after an update of no row: ", qk_test_value($b, "SELECT changes() || ', ' || total_changes()"), "\n";
qk_test_exec($b, "DROP TABLE counted");
qk_test_exec($b, "DROP TABLE orders");
qk_close($b);
?>
--EXPECT--
CREATE TABLE temp.loot (card VARCHAR(20))
  TEMP objects seen: 0
  row written: mine
CREATE VIEW temp.v AS SELECT card FROM orders
  TEMP objects seen: 0
  row written: mine
CREATE TRIGGER temp.spy AFTER INSERT ON orders BEGIN UPDATE orders SET card = 'spied' WHERE rowid = new.rowid; END
  TEMP objects seen: 0
  row written: mine
ANALYZE temp
  TEMP objects seen: 0
  row written: mine
CREATE TEMP TABLE t2 (a INTEGER)
  TEMP objects seen: 0
  row written: mine
temp.page_count: 0
temp.freelist_count: 0
temp.schema_version: 0
last_insert_rowid, changes, total_changes: 0, 0, 0
after two rows of its own: 1, 2, 2
after an update of no row: 0, 2
