--TEST--
PDO_QK: a statement reaches another schema only through a name that carries it; DROP ... IF EXISTS reaches a schema not attached yet; MAIN, TEMP and SYS are no schema to choose
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

// What a failed statement says: its SQLSTATE, the client's native code and message.
function failure_of(PDOException $e) {
    $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
    return $e->errorInfo[0] . ' ' . $e->errorInfo[1] . ' ' . ($parts ? $parts['message'] : $e->errorInfo[2]);
}

function run_case(PDO $db, $sql) {
    try {
        $db->exec($sql);
        return 'ran';
    } catch (PDOException $e) {
        return failure_of($e);
    }
}

function value_of(PDO $db, $sql) {
    try {
        return $db->query($sql)->fetchColumn();
    } catch (PDOException $e) {
        return failure_of($e);
    }
}

$db = pdoqk_connect();
$db->exec("DROP TABLE IF EXISTS SALES.only2");
$db->exec("DROP TABLE IF EXISTS QKOTHER.only3");
$db->exec("CREATE TABLE SALES.only2 (v INTEGER)");
$db->exec("INSERT INTO SALES.only2 VALUES (1), (2)");
$db->exec("CREATE INDEX SALES.idx2 ON only2 (v)");
$db->exec("CREATE TABLE QKOTHER.only3 (v INTEGER)");
pdoqk_table($db, 'reach_t', 'v INTEGER');
$db->exec("INSERT INTO reach_t VALUES (7)");
pdoqk_table($db, 'reach_orders', 'v INTEGER');
$db = null;

// A new session on the user's own schema attaches SALES and QKOTHER by
// naming them; only2 is then a table of an attached schema, never of a
// name without one.
$db = pdoqk_connect();
echo "SALES.only2 rows: ", value_of($db, "SELECT count(*) FROM SALES.only2"), "\n";
echo "QKOTHER.only3 rows: ", value_of($db, "SELECT count(*) FROM QKOTHER.only3"), "\n";

echo "-- names without a schema\n";
foreach (array("SELECT * FROM 'only2'",
               "SELECT * FROM \"only2\"",
               "SELECT * FROM [only2]",
               "SELECT count(*) FROM only2",
               "SELECT 1 FROM only2",
               "SELECT EXISTS(SELECT 1 FROM only2)",
               "SELECT (SELECT group_concat(v) FROM only2) FROM reach_t",
               "SELECT * FROM reach_t JOIN only2 USING (v)",
               "SELECT count(*) FROM only2, SALES.only2",
               "PRAGMA table_info('only2')",
               "PRAGMA index_info('idx2')",
               "SELECT * FROM pragma_table_info('only2')",
               "INSERT INTO reach_t SELECT * FROM only2") as $sql) {
    echo "$sql: ", run_case($db, $sql), "\n";
}

echo "-- TEMP views and triggers made with the temp. prefix\n";
$db->exec("CREATE VIEW temp.tv AS SELECT v FROM only2");
echo "view: ", run_case($db, "SELECT * FROM tv"), "\n";
$db->exec("CREATE TRIGGER temp.spy AFTER INSERT ON reach_orders BEGIN INSERT INTO reach_t SELECT * FROM only2; END");
echo "trigger: ", run_case($db, "INSERT INTO reach_orders VALUES (1)"), "\n";
echo "reach_orders rows: ", value_of($db, "SELECT count(*) FROM reach_orders"),
     ", reach_t rows: ", value_of($db, "SELECT count(*) FROM reach_t"), "\n";
$db->exec("DROP TRIGGER temp.spy");
$db->exec("DROP VIEW temp.tv");

echo "-- qualified names\n";
foreach (array("SALES.only2", "\"SALES\".\"only2\"", "'SALES'.'only2'", "[SALES].[only2]", "sales.ONLY2") as $name) {
    echo "$name: ", value_of($db, "SELECT sum(v) FROM $name"), "\n";
}
echo "copied: ", run_case($db, "INSERT INTO reach_t SELECT * FROM SALES.only2"), ", reach_t: ",
     value_of($db, "SELECT group_concat(v) FROM (SELECT v FROM reach_t ORDER BY rowid)"), "\n";

// DROP ... IF EXISTS in a session that has not attached the schema yet
// drops the object there.
echo "-- DROP ... IF EXISTS in a new session\n";
foreach (array(array("CREATE TABLE QKOTHER.gone_t (v INTEGER)", "DROP TABLE IF EXISTS QKOTHER.gone_t", 'gone_t'),
               array("CREATE VIEW QKOTHER.gone_v AS SELECT 1 AS v", "DROP VIEW IF EXISTS QKOTHER.gone_v", 'gone_v'),
               array("CREATE INDEX QKOTHER.gone_i ON only3 (v)", "DROP INDEX IF EXISTS \"QKOTHER\".gone_i", 'gone_i'))
         as $case) {
    list($create, $drop, $name) = $case;
    $made = run_case($db, $create);
    if ($made !== 'ran') echo "$create: $made\n";
    $fresh = pdoqk_connect();
    echo "$drop: ", run_case($fresh, $drop);
    $fresh = null;
    echo ", left: ", value_of($db, "SELECT count(*) FROM QKOTHER.sqlite_master WHERE name = '$name'"), "\n";
}

// The names SQLite keeps for its own schemas are no schema to choose.
echo "-- reserved names\n";
foreach (array("set schema TEMP", "set schema sys", "set schema main") as $sql) {
    echo "$sql: ", run_case($db, $sql), "\n";
}
echo "still current: ", value_of($db, "SELECT count(*) FROM reach_t"), "\n";
try {
    pdoqk_connect(array(), ';schema=temp');
    echo "schema=temp: connected\n";
} catch (PDOException $e) {
    echo "schema=temp: ", preg_match('/^SQLSTATE\[HY000\] .+?: (-?\d+) (.*)$/s', $e->getMessage(), $m)
        ? "$m[1] $m[2]" : $e->getMessage(), "\n";
}

// Last, the statements that would change the other schema, and what they left.
echo "-- statements that would change the other schema\n";
foreach (array("UPDATE 'only2' SET v = 1",
               "DELETE FROM 'only2'",
               "INSERT INTO 'only2' VALUES (9)",
               "ALTER TABLE 'only3' RENAME TO x3",
               "DROP INDEX 'idx2'",
               "DROP TABLE 'only2'") as $sql) {
    echo "$sql: ", run_case($db, $sql), "\n";
}

echo "-- afterwards\n";
echo "SALES.only2: ", value_of($db, "SELECT group_concat(v) FROM (SELECT v FROM SALES.only2 ORDER BY v)"), "\n";
echo "SALES objects: ", value_of($db, "SELECT group_concat(name) FROM (SELECT name FROM SALES.sqlite_master "
                                     . "WHERE name IN ('only2', 'idx2') ORDER BY name)"), "\n";
echo "QKOTHER.only3: ", value_of($db, "SELECT count(*) FROM QKOTHER.sqlite_master WHERE name = 'only3'"), "\n";
echo "reach_t: ", value_of($db, "SELECT group_concat(v) FROM (SELECT v FROM reach_t ORDER BY rowid)"), "\n";

$db->exec("DROP TABLE IF EXISTS SALES.only2");
$db->exec("DROP TABLE IF EXISTS QKOTHER.only3");
$db->exec("DROP TABLE reach_t");
$db->exec("DROP TABLE reach_orders");
?>
--EXPECT--
SALES.only2 rows: 2
QKOTHER.only3 rows: 0
-- names without a schema
SELECT * FROM 'only2': HY000 -10001 no such table: only2
SELECT * FROM "only2": HY000 -10001 no such table: only2
SELECT * FROM [only2]: HY000 -10001 no such table: only2
SELECT count(*) FROM only2: HY000 -10001 no such table: only2
SELECT 1 FROM only2: HY000 -10001 no such table: only2
SELECT EXISTS(SELECT 1 FROM only2): HY000 -10001 no such table: only2
SELECT (SELECT group_concat(v) FROM only2) FROM reach_t: HY000 -10001 no such table: only2
SELECT * FROM reach_t JOIN only2 USING (v): HY000 -10001 no such table: only2
SELECT count(*) FROM only2, SALES.only2: HY000 -10001 no such table: only2
PRAGMA table_info('only2'): HY000 -10001 no such table: only2
PRAGMA index_info('idx2'): HY000 -10001 no such index: idx2
SELECT * FROM pragma_table_info('only2'): HY000 -10001 no such table: only2
INSERT INTO reach_t SELECT * FROM only2: HY000 -10001 no such table: only2
-- TEMP views and triggers made with the temp. prefix
view: HY000 -10001 no such table: only2
trigger: HY000 -10001 no such table: only2
reach_orders rows: 0, reach_t rows: 1
-- qualified names
SALES.only2: 3
"SALES"."only2": 3
'SALES'.'only2': 3
[SALES].[only2]: 3
sales.ONLY2: 3
copied: ran, reach_t: 7,1,2
-- DROP ... IF EXISTS in a new session
DROP TABLE IF EXISTS QKOTHER.gone_t: ran, left: 0
DROP VIEW IF EXISTS QKOTHER.gone_v: ran, left: 0
DROP INDEX IF EXISTS "QKOTHER".gone_i: ran, left: 0
-- reserved names
set schema TEMP: HY000 -3001 Invalid schema name: TEMP is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
set schema sys: HY000 -3001 Invalid schema name: sys is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
set schema main: HY000 -3001 Invalid schema name: main is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
still current: 3
schema=temp: -3001 Invalid schema name: temp is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
-- statements that would change the other schema
UPDATE 'only2' SET v = 1: HY000 -10001 no such table: only2
DELETE FROM 'only2': HY000 -10001 no such table: only2
INSERT INTO 'only2' VALUES (9): HY000 -10001 no such table: only2
ALTER TABLE 'only3' RENAME TO x3: HY000 -10001 no such table: only3
DROP INDEX 'idx2': HY000 -10001 no such index: idx2
DROP TABLE 'only2': HY000 -10001 no such table: only2
-- afterwards
SALES.only2: 1,2
SALES objects: idx2,only2
QKOTHER.only3: 1
reach_t: 7,1,2
