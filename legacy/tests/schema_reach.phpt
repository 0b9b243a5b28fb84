--TEST--
qk: a name without a schema never reaches another schema the link attached, however the statement spells or hides it; qualified names do
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';

function show($link, $sql) {
    $r = qk_query($sql, $link);
    if ($r === false) return qk_errno($link) . " " . qk_error($link);
    $rows = array();
    while (is_resource($r) && qk_num_fields($r) > 0 && ($row = qk_fetch_row($r))) $rows[] = implode("|", $row);
    return "ran" . ($rows ? ": " . implode(', ', $rows) : "");
}

// only2 and its index only in SALES, only3 only in QKOTHER; both schemas
// attached by the statements that name them. The user's own schema is the
// current one.
$l = qk_test_connect();
foreach (array("DROP TABLE IF EXISTS SALES.only2", "DROP TABLE IF EXISTS $other_user.only3",
               "CREATE TABLE SALES.only2 (v INTEGER)", "INSERT INTO SALES.only2 VALUES (1), (2)",
               "CREATE INDEX SALES.idx2 ON only2 (v)", "CREATE TABLE $other_user.only3 (v INTEGER)") as $sql) {
    if (!qk_unbuffered_query($sql, $l)) echo "$sql: ", qk_error($l), "\n";
}
qk_test_table($l, 'reach_t', 'v INTEGER', array('7'));
echo "SELECT count(*) FROM SALES.only2: ", show($l, "SELECT count(*) FROM SALES.only2"), "\n";

echo "-- written without the schema\n";
foreach (array(
    "SELECT * FROM 'only2'",
    "SELECT count(*) FROM only2",
    "SELECT EXISTS(SELECT 1 FROM only2)",
    "SELECT (SELECT group_concat(v) FROM only2) FROM reach_t",
    "PRAGMA table_info('only2')",
    "PRAGMA index_info('idx2')",
    "INSERT INTO reach_t SELECT * FROM only2",
    "CREATE VIEW temp.tv AS SELECT v FROM only2",
    "SELECT * FROM tv",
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
    "SELECT group_concat(v) FROM reach_t",
    "SELECT sum(v) FROM SALES.only2",
    "SELECT sum(v) FROM \"SALES\".\"only2\"",
    "SELECT sum(v) FROM 'SALES'.'only2'",
) as $sql) {
    echo "$sql: ", show($l, $sql), "\n";
}
foreach (array("DROP TABLE SALES.only2", "DROP TABLE $other_user.only3", "DROP TABLE reach_t") as $sql) {
    qk_unbuffered_query($sql, $l);
}
?>
--EXPECT--
SELECT count(*) FROM SALES.only2: ran: 2
-- written without the schema
SELECT * FROM 'only2': -10001 no such table: only2
SELECT count(*) FROM only2: -10001 no such table: only2
SELECT EXISTS(SELECT 1 FROM only2): -10001 no such table: only2
SELECT (SELECT group_concat(v) FROM only2) FROM reach_t: -10001 no such table: only2
PRAGMA table_info('only2'): -10001 no such table: only2
PRAGMA index_info('idx2'): -10001 no such index: idx2
INSERT INTO reach_t SELECT * FROM only2: -10001 no such table: only2
CREATE VIEW temp.tv AS SELECT v FROM only2: ran
SELECT * FROM tv: -10001 no such table: only2
DROP VIEW temp.tv: ran
UPDATE 'only2' SET v = 1: -10001 no such table: only2
ALTER TABLE 'only3' RENAME TO x3: -10001 no such table: only3
DROP TABLE 'only2': -10001 no such table: only2
-- afterwards
SELECT group_concat(v) FROM (SELECT v FROM SALES.only2 ORDER BY v): ran: 1,2
SELECT group_concat(name) FROM (SELECT name FROM SALES.sqlite_master WHERE name IN ('only2', 'idx2') ORDER BY name): ran: idx2,only2
SELECT count(*) FROM QKOTHER.sqlite_master WHERE name = 'only3': ran: 1
SELECT group_concat(v) FROM reach_t: ran: 7
SELECT sum(v) FROM SALES.only2: ran: 3
SELECT sum(v) FROM "SALES"."only2": ran: 3
SELECT sum(v) FROM 'SALES'.'only2': ran: 3
