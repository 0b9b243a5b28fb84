--TEST--
PDO_QK: where another schema holds tables named like SQLite's table-valued functions (json_each, pragma_table_info), the name without a schema is the function also in statements that name that schema, in autocommit mode and in a transaction: the schema's rows are neither read nor copied, and the functions take their arguments
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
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

// SALES holds json_each and pragma_table_info with a row each, and
// pfn_rows with two rows, which the statements name; pfn_mine, in the
// user's own schema (the current one), has a row.
$db = pdoqk_connect();
foreach (array("SALES.json_each", "SALES.pragma_table_info") as $table) {
    try {
        $db->exec("DROP TABLE $table");  // (SQLite takes a json_each that is no table for its function)
    } catch (PDOException $e) {
    }
}
foreach (array("DROP TABLE IF EXISTS SALES.pfn_rows", "DROP TABLE IF EXISTS pfn_mine",
               "CREATE TABLE SALES.json_each (secret VARCHAR(10))", "INSERT INTO SALES.json_each VALUES ('SECRET')",
               "CREATE TABLE SALES.pragma_table_info (secret VARCHAR(10))",
               "INSERT INTO SALES.pragma_table_info VALUES ('SECRET2')",
               "CREATE TABLE SALES.pfn_rows (v INTEGER)", "INSERT INTO SALES.pfn_rows VALUES (1), (2)",
               "CREATE TABLE pfn_mine (v VARCHAR(10))", "INSERT INTO pfn_mine VALUES ('mine')") as $sql) $db->exec($sql);

foreach (array('autocommit', 'transaction') as $mode) {
    echo "-- $mode\n";
    // A session of its own, that attaches SALES with its first statement.
    $session = pdoqk_connect();
    if ($mode === 'transaction') $session->beginTransaction();
    foreach (array(
        "SELECT count(*) FROM json_each, SALES.pfn_rows",
        "SELECT count(*) FROM SALES.pfn_rows, json_each",
        "SELECT j.* FROM pfn_mine, json_each j, SALES.pfn_rows",
        "SELECT count(*) FROM SALES.pfn_rows WHERE EXISTS (SELECT 1 FROM json_each)",
        "SELECT count(*) FROM pragma_table_info, SALES.pfn_rows",
        "INSERT INTO pfn_mine SELECT secret FROM json_each, SALES.pfn_rows",
        "INSERT INTO pfn_mine SELECT secret FROM pragma_table_info, SALES.pfn_rows",
        "SELECT group_concat(v) FROM pfn_mine",
        "SELECT value FROM json_each('[1, 2]'), SALES.pfn_rows ORDER BY 1",
        "SELECT name FROM pragma_table_info('pfn_mine'), SALES.pfn_rows",
        "SELECT value FROM json_each('[7]')",
        "SELECT count(*) FROM json_each",
    ) as $sql) {
        echo "$sql: ", run_case($session, $sql), "\n";
    }
    // the same through prepare() and execute()
    try {
        $s = $session->prepare("SELECT count(*) FROM json_each, SALES.pfn_rows");
        $s->execute();
        echo "prepared: ", $s->fetchColumn(), "\n";
    } catch (PDOException $e) {
        echo "prepared: ", $e->getMessage(), "\n";
    }
    if ($mode === 'transaction') var_dump($session->rollBack());
    $s = $session = null;
}

echo "-- SALES's tables\n";
echo run_case($db, "SELECT secret FROM SALES.json_each UNION ALL SELECT secret FROM SALES.pragma_table_info"), "\n";
foreach (array("DROP TABLE SALES.json_each", "DROP TABLE SALES.pragma_table_info", "DROP TABLE SALES.pfn_rows",
               "DROP TABLE pfn_mine") as $sql) $db->exec($sql);
?>
--EXPECT--
-- autocommit
SELECT count(*) FROM json_each, SALES.pfn_rows: ran: 0
SELECT count(*) FROM SALES.pfn_rows, json_each: ran: 0
SELECT j.* FROM pfn_mine, json_each j, SALES.pfn_rows: ran
SELECT count(*) FROM SALES.pfn_rows WHERE EXISTS (SELECT 1 FROM json_each): ran: 0
SELECT count(*) FROM pragma_table_info, SALES.pfn_rows: ran: 0
INSERT INTO pfn_mine SELECT secret FROM json_each, SALES.pfn_rows: -10001 no such column: secret
INSERT INTO pfn_mine SELECT secret FROM pragma_table_info, SALES.pfn_rows: -10001 no such column: secret
SELECT group_concat(v) FROM pfn_mine: ran: mine
SELECT value FROM json_each('[1, 2]'), SALES.pfn_rows ORDER BY 1: ran: 1, 1, 2, 2
SELECT name FROM pragma_table_info('pfn_mine'), SALES.pfn_rows: ran: v, v
SELECT value FROM json_each('[7]'): ran: 7
SELECT count(*) FROM json_each: ran: 0
prepared: 0
-- transaction
SELECT count(*) FROM json_each, SALES.pfn_rows: ran: 0
SELECT count(*) FROM SALES.pfn_rows, json_each: ran: 0
SELECT j.* FROM pfn_mine, json_each j, SALES.pfn_rows: ran
SELECT count(*) FROM SALES.pfn_rows WHERE EXISTS (SELECT 1 FROM json_each): ran: 0
SELECT count(*) FROM pragma_table_info, SALES.pfn_rows: ran: 0
INSERT INTO pfn_mine SELECT secret FROM json_each, SALES.pfn_rows: -10001 no such column: secret
INSERT INTO pfn_mine SELECT secret FROM pragma_table_info, SALES.pfn_rows: -10001 no such column: secret
SELECT group_concat(v) FROM pfn_mine: ran: mine
SELECT value FROM json_each('[1, 2]'), SALES.pfn_rows ORDER BY 1: ran: 1, 1, 2, 2
SELECT name FROM pragma_table_info('pfn_mine'), SALES.pfn_rows: ran: v, v
SELECT value FROM json_each('[7]'): ran: 7
SELECT count(*) FROM json_each: ran: 0
prepared: 0
bool(true)
-- SALES's tables
ran: SECRET, SECRET2
