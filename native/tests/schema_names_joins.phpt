--TEST--
qk: a name without a schema that only an attached schema has fails as unknown also where a join reads nothing of it but its join condition (USING, NATURAL, LEFT and FULL joins, in subqueries, copies and views); the same joins with the schema written reach it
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

// jn_secret only in SALES, with a row that joins jn_mine's first row: a
// join that reached it would find a match. The user's own schema is the
// current one.
$l = qk_test_connect();
foreach (array("DROP TABLE IF EXISTS SALES.jn_secret", "DROP TABLE IF EXISTS jn_mine",
               "DROP TABLE IF EXISTS jn_copy") as $sql) qk_test_exec($l, $sql);
foreach (array("CREATE TABLE SALES.jn_secret (id INTEGER, v VARCHAR(10))",
               "INSERT INTO SALES.jn_secret VALUES (1, 'a'), (2, 'b')",
               "CREATE TABLE jn_mine (id INTEGER)", "INSERT INTO jn_mine VALUES (1), (3)") as $sql) qk_test_exec($l, $sql);
// A statement that names SALES attaches it.
echo "SALES.jn_secret rows: ", show($l, "SELECT count(*) FROM SALES.jn_secret"), "\n";

echo "-- the name without its schema\n";
foreach (array(
    "SELECT id FROM jn_mine JOIN jn_secret USING (id)",
    "SELECT id FROM jn_mine NATURAL JOIN jn_secret",
    "SELECT count(*) FROM jn_mine JOIN jn_secret USING (id)",
    "SELECT jn_mine.id FROM jn_mine LEFT JOIN jn_secret USING (id)",
    "SELECT count(*) FROM jn_mine NATURAL LEFT JOIN jn_secret",
    "SELECT id FROM jn_mine FULL JOIN jn_secret USING (id)",
    "SELECT id FROM jn_mine JOIN jn_secret USING (id) JOIN jn_mine AS again USING (id)",
    "SELECT (SELECT count(*) FROM jn_mine JOIN jn_secret USING (id))",
    "WITH c AS (SELECT id FROM jn_mine JOIN jn_secret USING (id)) SELECT count(*) FROM c",
    // the statement also names SALES
    "SELECT count(*) FROM jn_mine JOIN jn_secret USING (id), SALES.jn_secret s",
    "INSERT INTO jn_mine SELECT jn_mine.id FROM jn_mine JOIN jn_secret USING (id)",
    "DELETE FROM jn_mine WHERE id IN (SELECT id FROM jn_mine NATURAL JOIN jn_secret)",
    "CREATE TABLE jn_copy AS SELECT id FROM jn_mine JOIN jn_secret USING (id)",
    "CREATE VIEW temp.jn_view AS SELECT id FROM jn_mine JOIN jn_secret USING (id)",
    "SELECT count(*) FROM jn_view",
    "DROP VIEW temp.jn_view",
) as $sql) {
    echo "$sql: ", show($l, $sql), "\n";
}

echo "-- the name with its schema\n";
foreach (array(
    "SELECT id FROM jn_mine JOIN SALES.jn_secret USING (id)",
    "SELECT id FROM jn_mine NATURAL JOIN SALES.jn_secret",
    "SELECT count(*) FROM jn_mine JOIN SALES.jn_secret USING (id)",
    "SELECT jn_mine.id FROM jn_mine LEFT JOIN SALES.jn_secret USING (id) ORDER BY 1",
) as $sql) {
    echo "$sql: ", show($l, $sql), "\n";
}

echo "-- afterwards\n";
foreach (array(
    "SELECT group_concat(id) FROM (SELECT id FROM jn_mine ORDER BY id)",
    "SELECT count(*) FROM sqlite_master WHERE name = 'jn_copy'",
    "SELECT group_concat(id || v) FROM (SELECT id, v FROM SALES.jn_secret ORDER BY id)",
) as $sql) {
    echo "$sql: ", show($l, $sql), "\n";
}

foreach (array("DROP TABLE SALES.jn_secret", "DROP TABLE jn_mine", "DROP TABLE IF EXISTS jn_copy") as $sql) qk_test_exec($l, $sql);
?>
--EXPECT--
SALES.jn_secret rows: ran: 2
-- the name without its schema
SELECT id FROM jn_mine JOIN jn_secret USING (id): [-10001] no such table: jn_secret
SELECT id FROM jn_mine NATURAL JOIN jn_secret: [-10001] no such table: jn_secret
SELECT count(*) FROM jn_mine JOIN jn_secret USING (id): [-10001] no such table: jn_secret
SELECT jn_mine.id FROM jn_mine LEFT JOIN jn_secret USING (id): [-10001] no such table: jn_secret
SELECT count(*) FROM jn_mine NATURAL LEFT JOIN jn_secret: [-10001] no such table: jn_secret
SELECT id FROM jn_mine FULL JOIN jn_secret USING (id): [-10001] no such table: jn_secret
SELECT id FROM jn_mine JOIN jn_secret USING (id) JOIN jn_mine AS again USING (id): [-10001] no such table: jn_secret
SELECT (SELECT count(*) FROM jn_mine JOIN jn_secret USING (id)): [-10001] no such table: jn_secret
WITH c AS (SELECT id FROM jn_mine JOIN jn_secret USING (id)) SELECT count(*) FROM c: [-10001] no such table: jn_secret
SELECT count(*) FROM jn_mine JOIN jn_secret USING (id), SALES.jn_secret s: [-10001] no such table: jn_secret
INSERT INTO jn_mine SELECT jn_mine.id FROM jn_mine JOIN jn_secret USING (id): [-10001] no such table: jn_secret
DELETE FROM jn_mine WHERE id IN (SELECT id FROM jn_mine NATURAL JOIN jn_secret): [-10001] no such table: jn_secret
CREATE TABLE jn_copy AS SELECT id FROM jn_mine JOIN jn_secret USING (id): [-10001] no such table: jn_secret
CREATE VIEW temp.jn_view AS SELECT id FROM jn_mine JOIN jn_secret USING (id): ran
SELECT count(*) FROM jn_view: [-10001] no such table: jn_secret
DROP VIEW temp.jn_view: ran
-- the name with its schema
SELECT id FROM jn_mine JOIN SALES.jn_secret USING (id): ran: 1
SELECT id FROM jn_mine NATURAL JOIN SALES.jn_secret: ran: 1
SELECT count(*) FROM jn_mine JOIN SALES.jn_secret USING (id): ran: 1
SELECT jn_mine.id FROM jn_mine LEFT JOIN SALES.jn_secret USING (id) ORDER BY 1: ran: 1, 3
-- afterwards
SELECT group_concat(id) FROM (SELECT id FROM jn_mine ORDER BY id): ran: 1,3
SELECT count(*) FROM sqlite_master WHERE name = 'jn_copy': ran: 0
SELECT group_concat(id || v) FROM (SELECT id, v FROM SALES.jn_secret ORDER BY id): ran: 1a,2b
