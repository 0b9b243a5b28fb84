--TEST--
qk: a name without a schema never reaches another schema the session attached, however the statement spells or hides it; qualified names do; DROP ... IF EXISTS S.x drops in a session that had not attached S yet
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

function show($link, $sql) {
    $r = @qk_exec($link, $sql);
    if ($r === false) return "[" . qk_error($link) . "] " . qk_errormsg($link);
    $rows = array();
    while (qk_num_fields($r) > 0 && qk_fetch_row($r)) {
        $row = array();
        for ($i = 1; $i <= qk_num_fields($r); $i++) $row[] = qk_result($r, $i);
        $rows[] = implode('|', $row);
    }
    return "ran" . ($rows ? ": " . implode(', ', $rows) : "");
}

// only2 and its index only in SALES, only3 only in QKOTHER; both schemas
// attached by the statements that name them. The user's own schema is the
// current one.
$l = qk_test_connect();
foreach (array("DROP TABLE IF EXISTS SALES.only2", "DROP TABLE IF EXISTS $other_user.only3",
               "DROP TABLE IF EXISTS t", "DROP TABLE IF EXISTS orders") as $sql) qk_test_exec($l, $sql);
foreach (array("CREATE TABLE SALES.only2 (v INTEGER)", "INSERT INTO SALES.only2 VALUES (1), (2)",
               "CREATE INDEX SALES.idx2 ON only2 (v)", "CREATE TABLE $other_user.only3 (v INTEGER)",
               "CREATE TABLE t (v INTEGER)", "INSERT INTO t VALUES (7)",
               "CREATE TABLE orders (v INTEGER)") as $sql) qk_test_exec($l, $sql);
echo "SELECT count(*) FROM SALES.only2: ", show($l, "SELECT count(*) FROM SALES.only2"), "\n";

echo "-- written without the schema\n";
foreach (array(
    "SELECT * FROM 'only2'",
    "SELECT * FROM \"only2\"",
    "SELECT count(*) FROM only2",
    "SELECT 1 FROM only2",
    "SELECT EXISTS(SELECT 1 FROM only2)",
    "SELECT (SELECT group_concat(v) FROM only2) FROM t",
    "SELECT * FROM t JOIN only2 USING (v)",
    "SELECT count(*) FROM only2, SALES.only2",
    "PRAGMA table_info('only2')",
    "PRAGMA index_info('idx2')",
    "SELECT * FROM pragma_table_info('only2')",
    "INSERT INTO t SELECT * FROM only2",
    // TEMP objects made with the prefix look their names up the same way
    "CREATE VIEW temp.tv AS SELECT v FROM only2",
    "SELECT * FROM tv",
    "CREATE TRIGGER temp.spy AFTER INSERT ON orders BEGIN INSERT INTO t SELECT * FROM only2; END",
    "INSERT INTO orders VALUES (1)",
    "DROP TRIGGER temp.spy",
    "DROP VIEW temp.tv",
    // statements that write another schema's file, last
    "UPDATE 'only2' SET v = 1",
    "ALTER TABLE 'only3' RENAME TO x3",
    "DROP TABLE 'only2'",
) as $sql) {
    echo "$sql: ", show($l, $sql), "\n";
}
echo "-- afterwards\n";
foreach (array(
    "SELECT group_concat(v) FROM (SELECT v FROM SALES.only2 ORDER BY v)",
    "SELECT group_concat(name) FROM (SELECT name FROM SALES.sqlite_master WHERE name IN ('only2', 'idx2') ORDER BY name)",
    "SELECT count(*) FROM $other_user.sqlite_master WHERE name = 'only3'",
    "SELECT count(*) FROM orders",
    "SELECT group_concat(v) FROM t",
) as $sql) {
    echo "$sql: ", show($l, $sql), "\n";
}

echo "-- qualified\n";
foreach (array(
    "SELECT sum(v) FROM SALES.only2",
    "SELECT sum(v) FROM \"SALES\".\"only2\"",
    "SELECT sum(v) FROM 'SALES'.'only2'",
    "SELECT sum(v) FROM sales.ONLY2",
    "SELECT name FROM pragma_table_info('only2', 'SALES')",
    "CREATE VIEW temp.tv AS SELECT v FROM SALES.only2",
    "SELECT sum(v) FROM tv",
) as $sql) {
    echo "$sql: ", show($l, $sql), "\n";
}

// A session that has not attached the schema yet: the statement's schema is
// there when it is prepared, so IF EXISTS finds the object.
echo "-- dropped by a new session\n";
foreach (array(
    array("CREATE TABLE $other_user.gone_t (v INTEGER)", "DROP TABLE IF EXISTS $other_user.gone_t", 'gone_t'),
    array("CREATE VIEW $other_user.gone_v AS SELECT 1 AS v", "DROP VIEW IF EXISTS $other_user.gone_v", 'gone_v'),
    array("CREATE INDEX $other_user.gone_i ON only3 (v)", "DROP INDEX IF EXISTS \"$other_user\".gone_i", 'gone_i'),
) as $case) {
    list($create, $drop, $name) = $case;
    qk_test_exec($l, $create);
    // Another data source text than $l's, so that the PHP 7 builds open a new link.
    $fresh = qk_test_connect("$host:5236");
    echo "$drop: ", show($fresh, $drop), ", left: ",
        show($l, "SELECT count(*) FROM $other_user.sqlite_master WHERE name = '$name'"), "\n";
    qk_close($fresh);
}

foreach (array("DROP TABLE SALES.only2", "DROP TABLE $other_user.only3", "DROP TABLE t", "DROP TABLE orders") as $sql) {
    qk_test_exec($l, $sql);
}
?>
--EXPECT--
SELECT count(*) FROM SALES.only2: ran: 2
-- written without the schema
SELECT * FROM 'only2': [-10001] no such table: only2
SELECT * FROM "only2": [-10001] no such table: only2
SELECT count(*) FROM only2: [-10001] no such table: only2
SELECT 1 FROM only2: [-10001] no such table: only2
SELECT EXISTS(SELECT 1 FROM only2): [-10001] no such table: only2
SELECT (SELECT group_concat(v) FROM only2) FROM t: [-10001] no such table: only2
SELECT * FROM t JOIN only2 USING (v): [-10001] no such table: only2
SELECT count(*) FROM only2, SALES.only2: [-10001] no such table: only2
PRAGMA table_info('only2'): [-10001] no such table: only2
PRAGMA index_info('idx2'): [-10001] no such index: idx2
SELECT * FROM pragma_table_info('only2'): [-10001] no such table: only2
INSERT INTO t SELECT * FROM only2: [-10001] no such table: only2
CREATE VIEW temp.tv AS SELECT v FROM only2: ran
SELECT * FROM tv: [-10001] no such table: only2
CREATE TRIGGER temp.spy AFTER INSERT ON orders BEGIN INSERT INTO t SELECT * FROM only2; END: ran
INSERT INTO orders VALUES (1): [-10001] no such table: only2
DROP TRIGGER temp.spy: ran
DROP VIEW temp.tv: ran
UPDATE 'only2' SET v = 1: [-10001] no such table: only2
ALTER TABLE 'only3' RENAME TO x3: [-10001] no such table: only3
DROP TABLE 'only2': [-10001] no such table: only2
-- afterwards
SELECT group_concat(v) FROM (SELECT v FROM SALES.only2 ORDER BY v): ran: 1,2
SELECT group_concat(name) FROM (SELECT name FROM SALES.sqlite_master WHERE name IN ('only2', 'idx2') ORDER BY name): ran: idx2,only2
SELECT count(*) FROM QKOTHER.sqlite_master WHERE name = 'only3': ran: 1
SELECT count(*) FROM orders: ran: 0
SELECT group_concat(v) FROM t: ran: 7
-- qualified
SELECT sum(v) FROM SALES.only2: ran: 3
SELECT sum(v) FROM "SALES"."only2": ran: 3
SELECT sum(v) FROM 'SALES'.'only2': ran: 3
SELECT sum(v) FROM sales.ONLY2: ran: 3
SELECT name FROM pragma_table_info('only2', 'SALES'): ran: v
CREATE VIEW temp.tv AS SELECT v FROM SALES.only2: ran
SELECT sum(v) FROM tv: ran: 3
-- dropped by a new session
DROP TABLE IF EXISTS QKOTHER.gone_t: ran, left: ran: 0
DROP VIEW IF EXISTS QKOTHER.gone_v: ran, left: ran: 0
DROP INDEX IF EXISTS "QKOTHER".gone_i: ran, left: ran: 0
