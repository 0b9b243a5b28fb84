--TEST--
PDO_QK: a name written without a schema stops before another schema whatever the session holds (a TEMP index of that name) or copies; SQLite's own tables of another schema, tables named like table-valued functions, ANALYZE and PRAGMA table_list reach only the session's own
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
if (!getenv('QKQCL_DATA_ROOT') || !is_executable($admin)) die('skip qkqcl-admin or the data root is not known');
?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

function run_case(PDO $db, $sql) {
    try {
        $s = $db->query($sql);
        $rows = $s->columnCount() > 0 ? $s->fetchAll(PDO::FETCH_NUM) : array();
        return 'ran' . ($rows ? ': ' . implode(', ', array_map(function ($r) { return implode('|', $r); }, $rows)) : '');
    } catch (PDOException $e) {
        $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
        return $e->errorInfo[1] . ' ' . ($parts ? $parts['message'] : $e->errorInfo[2]);
    }
}

// Two schemas of their own: the current one holds none of SQLite's own
// tables but those this test makes.
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
foreach (array('NSCUR', 'NSOTHER') as $schema) exec(escapeshellarg($admin) . " create-schema localhost $schema 2>&1");
$db = pdoqk_connect();
$db->exec("set schema NSCUR");
foreach (array("DROP TABLE IF EXISTS NSOTHER.secret", "DROP TABLE IF EXISTS NSOTHER.counter",
               "DROP TABLE IF EXISTS copy_t", "DROP TABLE IF EXISTS seqcopy") as $sql) $db->exec($sql);
try {
    $db->exec("DROP TABLE NSOTHER.json_each");  // (SQLite takes a json_each that is no table for its function)
} catch (PDOException $e) {
}
foreach (array("CREATE TABLE NSOTHER.secret (id INTEGER, v VARCHAR(10))", "INSERT INTO NSOTHER.secret VALUES (1, 'a'), (2, 'b')",
               "CREATE TABLE NSOTHER.counter (id INTEGER PRIMARY KEY AUTOINCREMENT, v INTEGER)",
               "INSERT INTO NSOTHER.counter (v) VALUES (1)", "CREATE TABLE NSOTHER.json_each (a INTEGER)",
               "CREATE TABLE copy_t (id INTEGER, v VARCHAR(10))", "CREATE TABLE seqcopy (name VARCHAR(10), seq INTEGER)",
               "CREATE TABLE temp.tt (x INTEGER)", "CREATE INDEX temp.secret ON tt (x)") as $sql) $db->exec($sql);

foreach (array(
    "SELECT s.* FROM secret s",
    "DELETE FROM secret AS sales WHERE sales.id = 2",
    "INSERT INTO copy_t SELECT * FROM secret",
    "SELECT count(*) FROM secret",
    "SELECT count(*) FROM sqlite_sequence",
    "UPDATE sqlite_sequence AS s SET seq = 1000",
    "INSERT INTO seqcopy SELECT * FROM sqlite_sequence",
    "SELECT value FROM json_each('[7, 8]')",
    "ANALYZE",
    "SELECT count(*) FROM NSOTHER.secret",
    "SELECT seq FROM NSOTHER.sqlite_sequence",
    "SELECT count(*) FROM copy_t",
    "SELECT count(*) FROM seqcopy",
) as $sql) {
    echo "$sql: ", run_case($db, $sql), "\n";
}
$schemas = array();
foreach ($db->query("PRAGMA table_list")->fetchAll(PDO::FETCH_NUM) as $row) $schemas[$row[0]] = true;
echo "PRAGMA table_list lists: ", implode(' ', array_keys($schemas)), "\n";
foreach (array("DROP TABLE NSOTHER.secret", "DROP TABLE NSOTHER.counter", "DROP TABLE NSOTHER.json_each") as $sql) $db->exec($sql);
?>
--EXPECT--
SELECT s.* FROM secret s: -10001 no such table: secret
DELETE FROM secret AS sales WHERE sales.id = 2: -10001 no such table: secret
INSERT INTO copy_t SELECT * FROM secret: -10001 no such table: secret
SELECT count(*) FROM secret: -10001 no such table: secret
SELECT count(*) FROM sqlite_sequence: -10001 no such table: sqlite_sequence
UPDATE sqlite_sequence AS s SET seq = 1000: -10001 no such table: sqlite_sequence
INSERT INTO seqcopy SELECT * FROM sqlite_sequence: -10001 no such table: sqlite_sequence
SELECT value FROM json_each('[7, 8]'): ran: 7, 8
ANALYZE: ran
SELECT count(*) FROM NSOTHER.secret: ran: 2
SELECT seq FROM NSOTHER.sqlite_sequence: ran: 1
SELECT count(*) FROM copy_t: ran: 0
SELECT count(*) FROM seqcopy: ran: 0
PRAGMA table_list lists: NSCUR temp
