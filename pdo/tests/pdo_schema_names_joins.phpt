--TEST--
PDO_QK: a name without a schema that only an attached schema has fails as unknown also where a join reads nothing of it but its join condition (USING, NATURAL, LEFT and FULL joins, in subqueries, copies and views), through query() and prepare(); the same joins with the schema written reach it
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

function rows_of(PDOStatement $s) {
    $rows = $s->columnCount() > 0 ? $s->fetchAll(PDO::FETCH_NUM) : array();
    return 'ran' . ($rows ? ': ' . implode(', ', array_map(function ($r) { return implode('|', $r); }, $rows)) : '');
}

function failure_of(PDOException $e) {
    $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
    return $e->errorInfo[0] . ' ' . $e->errorInfo[1] . ' ' . ($parts ? $parts['message'] : $e->errorInfo[2]);
}

function run_case(PDO $db, $sql) {
    try {
        return rows_of($db->query($sql));
    } catch (PDOException $e) {
        return failure_of($e);
    }
}

function run_prepared(PDO $db, $sql) {
    try {
        $s = $db->prepare($sql);
        $s->execute();
        return rows_of($s);
    } catch (PDOException $e) {
        return failure_of($e);
    }
}

// pj_secret only in SALES, with a row that joins pj_mine's first row: a
// join that reached it would find a match. The user's own schema is the
// current one.
$db = pdoqk_connect();
foreach (array("DROP TABLE IF EXISTS SALES.pj_secret", "DROP TABLE IF EXISTS pj_mine", "DROP TABLE IF EXISTS pj_copy",
               "CREATE TABLE SALES.pj_secret (id INTEGER, v VARCHAR(10))",
               "INSERT INTO SALES.pj_secret VALUES (1, 'a'), (2, 'b')",
               "CREATE TABLE pj_mine (id INTEGER)", "INSERT INTO pj_mine VALUES (1), (3)") as $sql) $db->exec($sql);
// A statement that names SALES attaches it.
echo "SALES.pj_secret rows: ", run_case($db, "SELECT count(*) FROM SALES.pj_secret"), "\n";

echo "-- the name without its schema\n";
foreach (array(
    "SELECT id FROM pj_mine JOIN pj_secret USING (id)",
    "SELECT id FROM pj_mine NATURAL JOIN pj_secret",
    "SELECT count(*) FROM pj_mine JOIN pj_secret USING (id)",
    "SELECT pj_mine.id FROM pj_mine LEFT JOIN pj_secret USING (id)",
    "SELECT count(*) FROM pj_mine NATURAL LEFT JOIN pj_secret",
    "SELECT id FROM pj_mine FULL JOIN pj_secret USING (id)",
    "SELECT (SELECT count(*) FROM pj_mine JOIN pj_secret USING (id))",
    "WITH c AS (SELECT id FROM pj_mine JOIN pj_secret USING (id)) SELECT count(*) FROM c",
    // the statement also names SALES
    "SELECT count(*) FROM pj_mine JOIN pj_secret USING (id), SALES.pj_secret s",
    "INSERT INTO pj_mine SELECT pj_mine.id FROM pj_mine JOIN pj_secret USING (id)",
    "DELETE FROM pj_mine WHERE id IN (SELECT id FROM pj_mine NATURAL JOIN pj_secret)",
    "CREATE TABLE pj_copy AS SELECT id FROM pj_mine JOIN pj_secret USING (id)",
) as $sql) {
    echo "$sql: ", run_case($db, $sql), "; prepared: ", run_prepared($db, $sql), "\n";
}
echo "CREATE VIEW temp.pj_view: ", run_case($db, "CREATE VIEW temp.pj_view AS SELECT id FROM pj_mine JOIN pj_secret USING (id)"),
     ", read: ", run_case($db, "SELECT count(*) FROM pj_view"), "\n";
$db->exec("DROP VIEW temp.pj_view");

echo "-- the name with its schema\n";
foreach (array(
    "SELECT id FROM pj_mine JOIN SALES.pj_secret USING (id)",
    "SELECT id FROM pj_mine NATURAL JOIN SALES.pj_secret",
    "SELECT count(*) FROM pj_mine JOIN SALES.pj_secret USING (id)",
    "SELECT pj_mine.id FROM pj_mine LEFT JOIN SALES.pj_secret USING (id) ORDER BY 1",
) as $sql) {
    echo "$sql: ", run_case($db, $sql), "; prepared: ", run_prepared($db, $sql), "\n";
}

echo "-- afterwards\n";
echo "pj_mine: ", run_case($db, "SELECT group_concat(id) FROM (SELECT id FROM pj_mine ORDER BY id)"), "\n";
echo "pj_copy made: ", run_case($db, "SELECT count(*) FROM sqlite_master WHERE name = 'pj_copy'"), "\n";
echo "SALES.pj_secret: ", run_case($db, "SELECT group_concat(id || v) FROM (SELECT id, v FROM SALES.pj_secret ORDER BY id)"), "\n";

foreach (array("DROP TABLE SALES.pj_secret", "DROP TABLE pj_mine", "DROP TABLE IF EXISTS pj_copy") as $sql) $db->exec($sql);
?>
--EXPECT--
SALES.pj_secret rows: ran: 2
-- the name without its schema
SELECT id FROM pj_mine JOIN pj_secret USING (id): HY000 -10001 no such table: pj_secret; prepared: HY000 -10001 no such table: pj_secret
SELECT id FROM pj_mine NATURAL JOIN pj_secret: HY000 -10001 no such table: pj_secret; prepared: HY000 -10001 no such table: pj_secret
SELECT count(*) FROM pj_mine JOIN pj_secret USING (id): HY000 -10001 no such table: pj_secret; prepared: HY000 -10001 no such table: pj_secret
SELECT pj_mine.id FROM pj_mine LEFT JOIN pj_secret USING (id): HY000 -10001 no such table: pj_secret; prepared: HY000 -10001 no such table: pj_secret
SELECT count(*) FROM pj_mine NATURAL LEFT JOIN pj_secret: HY000 -10001 no such table: pj_secret; prepared: HY000 -10001 no such table: pj_secret
SELECT id FROM pj_mine FULL JOIN pj_secret USING (id): HY000 -10001 no such table: pj_secret; prepared: HY000 -10001 no such table: pj_secret
SELECT (SELECT count(*) FROM pj_mine JOIN pj_secret USING (id)): HY000 -10001 no such table: pj_secret; prepared: HY000 -10001 no such table: pj_secret
WITH c AS (SELECT id FROM pj_mine JOIN pj_secret USING (id)) SELECT count(*) FROM c: HY000 -10001 no such table: pj_secret; prepared: HY000 -10001 no such table: pj_secret
SELECT count(*) FROM pj_mine JOIN pj_secret USING (id), SALES.pj_secret s: HY000 -10001 no such table: pj_secret; prepared: HY000 -10001 no such table: pj_secret
INSERT INTO pj_mine SELECT pj_mine.id FROM pj_mine JOIN pj_secret USING (id): HY000 -10001 no such table: pj_secret; prepared: HY000 -10001 no such table: pj_secret
DELETE FROM pj_mine WHERE id IN (SELECT id FROM pj_mine NATURAL JOIN pj_secret): HY000 -10001 no such table: pj_secret; prepared: HY000 -10001 no such table: pj_secret
CREATE TABLE pj_copy AS SELECT id FROM pj_mine JOIN pj_secret USING (id): HY000 -10001 no such table: pj_secret; prepared: HY000 -10001 no such table: pj_secret
CREATE VIEW temp.pj_view: ran, read: HY000 -10001 no such table: pj_secret
-- the name with its schema
SELECT id FROM pj_mine JOIN SALES.pj_secret USING (id): ran: 1; prepared: ran: 1
SELECT id FROM pj_mine NATURAL JOIN SALES.pj_secret: ran: 1; prepared: ran: 1
SELECT count(*) FROM pj_mine JOIN SALES.pj_secret USING (id): ran: 1; prepared: ran: 1
SELECT pj_mine.id FROM pj_mine LEFT JOIN SALES.pj_secret USING (id) ORDER BY 1: ran: 1, 3; prepared: ran: 1, 3
-- afterwards
pj_mine: ran: 1,3
pj_copy made: ran: 0
SALES.pj_secret: ran: 1a,2b
