--TEST--
qk: a name written without a schema stops before another schema whatever the session holds (a TEMP index of that name), copies or creates; SQLite's own tables of another schema, tables named like table-valued functions, ANALYZE and PRAGMA table_list reach only the session's own
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
if (!getenv('QKQCL_DATA_ROOT') || !is_executable($admin)) die('skip qkqcl-admin or the data root is not known');
?>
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

// Two schemas of their own: the current one holds none of SQLite's own
// tables but those this test makes.
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
foreach (array('NSCUR', 'NSOTHER') as $schema) exec(escapeshellarg($admin) . " create-schema localhost $schema 2>&1");
$l = qk_test_connect();
qk_test_exec($l, "set schema NSCUR");
foreach (array("DROP TABLE IF EXISTS NSOTHER.secret", "DROP TABLE IF EXISTS NSOTHER.counter",
               "DROP TABLE IF EXISTS NSOTHER.sqlite_stat1",
               "DROP TABLE IF EXISTS t", "DROP TABLE IF EXISTS t2", "DROP TABLE IF EXISTS seqcopy",
               "DROP TABLE IF EXISTS sqlite_stat1", "DROP TABLE IF EXISTS secret") as $sql) qk_test_exec($l, $sql);
// (DROP ... IF EXISTS takes a json_each that is no table for SQLite's function)
@qk_exec($l, "DROP TABLE NSOTHER.json_each");
@qk_exec($l, "DROP TABLE pragma_table_info");
foreach (array("CREATE TABLE NSOTHER.secret (id INTEGER, v VARCHAR(10))", "INSERT INTO NSOTHER.secret VALUES (1, 'a'), (2, 'b')",
               "CREATE TABLE NSOTHER.counter (id INTEGER PRIMARY KEY AUTOINCREMENT, v INTEGER)",
               "INSERT INTO NSOTHER.counter (v) VALUES (1)", "ANALYZE NSOTHER.secret",
               "CREATE TABLE NSOTHER.json_each (a INTEGER)",
               "CREATE TABLE t (id INTEGER, v VARCHAR(10))", "CREATE INDEX t_v ON t (v)", "INSERT INTO t VALUES (1, 'z')",
               "CREATE TABLE t2 (id INTEGER, v VARCHAR(10))", "CREATE TABLE seqcopy (name VARCHAR(10), seq INTEGER)",
               "CREATE TABLE temp.tt (x INTEGER)", "CREATE INDEX temp.secret ON tt (x)") as $sql) qk_test_exec($l, $sql);

foreach (array(
    "SELECT s.* FROM secret s",
    "DELETE FROM secret AS sales WHERE sales.id = 2",
    "INSERT INTO t2 SELECT * FROM secret",
    "SELECT * FROM t JOIN secret USING (v)",
    "SELECT EXISTS (SELECT 1 FROM secret)",
    "CREATE TABLE secret AS SELECT s.* FROM secret s",
    "SELECT count(*) FROM sqlite_sequence",
    "SELECT * FROM sqlite_stat1",
    "UPDATE sqlite_sequence AS s SET seq = 1000",
    "INSERT INTO seqcopy SELECT * FROM sqlite_sequence",
    "SELECT value FROM json_each('[7, 8]')",
    "ANALYZE",
    "PRAGMA table_list('secret')",
    "SELECT count(*) FROM NSOTHER.secret",
    "SELECT seq FROM NSOTHER.sqlite_sequence",
    "SELECT count(*) FROM t2",
    "SELECT count(*) FROM seqcopy",
    "SELECT tbl FROM sqlite_stat1",
) as $sql) {
    echo "$sql: ", show($l, $sql), "\n";
}
$r = qk_exec($l, "PRAGMA table_list");
$schemas = array();
while (qk_fetch_row($r)) $schemas[qk_result($r, 1)] = true;
echo "PRAGMA table_list lists: ", implode(' ', array_keys($schemas)), "\n";
// The catalog describes what exists, whatever tables are called.
qk_test_exec($l, "CREATE TABLE pragma_table_info (a INTEGER)");
$r = qk_columns($l, null, 'NSCUR', 't');
$n = 0;
while (qk_fetch_row($r)) $n++;
echo "qk_columns of t: $n columns\n";
foreach (array("DROP TABLE pragma_table_info", "DROP TABLE NSOTHER.secret", "DROP TABLE NSOTHER.counter",
               "DROP TABLE NSOTHER.json_each", "DROP TABLE NSOTHER.sqlite_stat1") as $sql) qk_test_exec($l, $sql);
?>
--EXPECT--
SELECT s.* FROM secret s: [-10001] no such table: secret
DELETE FROM secret AS sales WHERE sales.id = 2: [-10001] no such table: secret
INSERT INTO t2 SELECT * FROM secret: [-10001] no such table: secret
SELECT * FROM t JOIN secret USING (v): [-10001] no such table: secret
SELECT EXISTS (SELECT 1 FROM secret): [-10001] no such table: secret
CREATE TABLE secret AS SELECT s.* FROM secret s: [-10001] no such table: secret
SELECT count(*) FROM sqlite_sequence: [-10001] no such table: sqlite_sequence
SELECT * FROM sqlite_stat1: [-10001] no such table: sqlite_stat1
UPDATE sqlite_sequence AS s SET seq = 1000: [-10001] no such table: sqlite_sequence
INSERT INTO seqcopy SELECT * FROM sqlite_sequence: [-10001] no such table: sqlite_sequence
SELECT value FROM json_each('[7, 8]'): ran: 7, 8
ANALYZE: ran
PRAGMA table_list('secret'): ran
SELECT count(*) FROM NSOTHER.secret: ran: 2
SELECT seq FROM NSOTHER.sqlite_sequence: ran: 1
SELECT count(*) FROM t2: ran: 0
SELECT count(*) FROM seqcopy: ran: 0
SELECT tbl FROM sqlite_stat1: ran: t
PRAGMA table_list lists: NSCUR temp
qk_columns of t: 2 columns
