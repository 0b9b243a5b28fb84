--TEST--
qk: where another schema holds tables named like SQLite's table-valued functions (json_each, pragma_table_info), the name without a schema is the function also in statements that name that schema, in autocommit and in manual-commit mode: the schema's rows are neither read nor copied, and the functions take their arguments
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

// SALES holds json_each and pragma_table_info with a row each, and fn_rows
// with two rows, which the statements name; fn_mine, in the user's own
// schema (the current one), has a row.
$l = qk_test_connect();
// (DROP ... IF EXISTS takes a json_each that is no table for SQLite's function)
@qk_exec($l, "DROP TABLE SALES.json_each");
@qk_exec($l, "DROP TABLE SALES.pragma_table_info");
foreach (array("DROP TABLE IF EXISTS SALES.fn_rows", "DROP TABLE IF EXISTS fn_mine",
               "CREATE TABLE SALES.json_each (secret VARCHAR(10))", "INSERT INTO SALES.json_each VALUES ('SECRET')",
               "CREATE TABLE SALES.pragma_table_info (secret VARCHAR(10))",
               "INSERT INTO SALES.pragma_table_info VALUES ('SECRET2')",
               "CREATE TABLE SALES.fn_rows (v INTEGER)", "INSERT INTO SALES.fn_rows VALUES (1), (2)",
               "CREATE TABLE fn_mine (v VARCHAR(10))", "INSERT INTO fn_mine VALUES ('mine')") as $sql) qk_test_exec($l, $sql);

foreach (array('autocommit' => "$host:5236", 'manual commit' => "$host:5236:$user") as $mode => $dsn) {
    echo "-- $mode\n";
    // A session of its own, that attaches SALES with its first statement.
    $s = qk_test_connect($dsn);
    if ($mode === 'manual commit') qk_autocommit($s, false);
    foreach (array(
        "SELECT count(*) FROM json_each, SALES.fn_rows",
        "SELECT count(*) FROM SALES.fn_rows, json_each",
        "SELECT j.* FROM fn_mine, json_each j, SALES.fn_rows",
        "SELECT count(*) FROM SALES.fn_rows WHERE EXISTS (SELECT 1 FROM json_each)",
        "SELECT count(*) FROM pragma_table_info, SALES.fn_rows",
        "INSERT INTO fn_mine SELECT secret FROM json_each, SALES.fn_rows",
        "INSERT INTO fn_mine SELECT secret FROM pragma_table_info, SALES.fn_rows",
        "SELECT group_concat(v) FROM fn_mine",
        "SELECT value FROM json_each('[1, 2]'), SALES.fn_rows ORDER BY 1",
        "SELECT name FROM pragma_table_info('fn_mine'), SALES.fn_rows",
        "SELECT value FROM json_each('[7]')",
        "SELECT count(*) FROM json_each",
    ) as $sql) {
        echo "$sql: ", show($s, $sql), "\n";
    }
    if ($mode === 'manual commit') var_dump(qk_rollback($s));
    qk_close($s);
}

echo "-- SALES's tables\n";
echo show($l, "SELECT secret FROM SALES.json_each UNION ALL SELECT secret FROM SALES.pragma_table_info"), "\n";
foreach (array("DROP TABLE SALES.json_each", "DROP TABLE SALES.pragma_table_info", "DROP TABLE SALES.fn_rows",
               "DROP TABLE fn_mine") as $sql) qk_test_exec($l, $sql);
?>
--EXPECT--
-- autocommit
SELECT count(*) FROM json_each, SALES.fn_rows: ran: 0
SELECT count(*) FROM SALES.fn_rows, json_each: ran: 0
SELECT j.* FROM fn_mine, json_each j, SALES.fn_rows: ran
SELECT count(*) FROM SALES.fn_rows WHERE EXISTS (SELECT 1 FROM json_each): ran: 0
SELECT count(*) FROM pragma_table_info, SALES.fn_rows: ran: 0
INSERT INTO fn_mine SELECT secret FROM json_each, SALES.fn_rows: [-10001] no such column: secret
INSERT INTO fn_mine SELECT secret FROM pragma_table_info, SALES.fn_rows: [-10001] no such column: secret
SELECT group_concat(v) FROM fn_mine: ran: mine
SELECT value FROM json_each('[1, 2]'), SALES.fn_rows ORDER BY 1: ran: 1, 1, 2, 2
SELECT name FROM pragma_table_info('fn_mine'), SALES.fn_rows: ran: v, v
SELECT value FROM json_each('[7]'): ran: 7
SELECT count(*) FROM json_each: ran: 0
-- manual commit
SELECT count(*) FROM json_each, SALES.fn_rows: ran: 0
SELECT count(*) FROM SALES.fn_rows, json_each: ran: 0
SELECT j.* FROM fn_mine, json_each j, SALES.fn_rows: ran
SELECT count(*) FROM SALES.fn_rows WHERE EXISTS (SELECT 1 FROM json_each): ran: 0
SELECT count(*) FROM pragma_table_info, SALES.fn_rows: ran: 0
INSERT INTO fn_mine SELECT secret FROM json_each, SALES.fn_rows: [-10001] no such column: secret
INSERT INTO fn_mine SELECT secret FROM pragma_table_info, SALES.fn_rows: [-10001] no such column: secret
SELECT group_concat(v) FROM fn_mine: ran: mine
SELECT value FROM json_each('[1, 2]'), SALES.fn_rows ORDER BY 1: ran: 1, 1, 2, 2
SELECT name FROM pragma_table_info('fn_mine'), SALES.fn_rows: ran: v, v
SELECT value FROM json_each('[7]'): ran: 7
SELECT count(*) FROM json_each: ran: 0
bool(true)
-- SALES's tables
ran: SECRET, SECRET2
