--TEST--
qk: a statement prepared while the current schema held a table, run after another session dropped it, fails as unknown and never reaches the table of that name an attached schema has, whether the session attached that schema before or after preparing
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

function show($link, $sql) {
    $r = @qk_exec($link, $sql);
    if ($r === false) return "[" . qk_error($link) . "] " . qk_errormsg($link);
    $rows = array();
    while (qk_num_fields($r) > 0 && qk_fetch_row($r)) $rows[] = qk_result($r, 1);
    return "ran" . ($rows ? ": " . implode(', ', $rows) : "");
}

function run_prepared($link, $statement) {
    if (!@qk_execute($statement)) return "[" . qk_error($link) . "] " . qk_errormsg($link);
    $rows = array();
    while (qk_num_fields($statement) > 0 && qk_fetch_row($statement)) $rows[] = qk_result($statement, 1);
    return "ran" . ($rows ? ": " . implode(', ', $rows) : "");
}

// pd_gone in the user's own schema (the current one) and in SALES, with
// rows of its own in each; pd_mine joins SALES's rows.
$l = qk_test_connect();
foreach (array("DROP TABLE IF EXISTS SALES.pd_gone", "DROP TABLE IF EXISTS pd_gone", "DROP TABLE IF EXISTS pd_mine",
               "CREATE TABLE SALES.pd_gone (v INTEGER)", "INSERT INTO SALES.pd_gone VALUES (8), (9)",
               "CREATE TABLE pd_mine (v INTEGER)", "INSERT INTO pd_mine VALUES (8)") as $sql) qk_test_exec($l, $sql);

foreach (array('before', 'after') as $attached) {
    echo "-- SALES attached $attached preparing\n";
    qk_test_exec($l, "CREATE TABLE pd_gone (v INTEGER)");
    qk_test_exec($l, "INSERT INTO pd_gone VALUES (1)");
    // A session of its own (another data source text than $l's, so that the
    // PHP 7 builds open a new link).
    $s = qk_test_connect("$host:5236");
    if ($attached === 'before') echo "SALES.pd_gone rows: ", show($s, "SELECT count(*) FROM SALES.pd_gone"), "\n";
    $prepared = array();
    foreach (array("SELECT count(*) FROM pd_gone", "DELETE FROM pd_gone", "SELECT v FROM pd_mine JOIN pd_gone USING (v)",
                   "SELECT count(*) FROM pd_mine NATURAL JOIN pd_gone") as $sql) {
        $prepared[$sql] = qk_prepare($s, $sql);
        if (!$prepared[$sql]) echo "$sql: not prepared: ", qk_errormsg($s), "\n";
    }
    if ($attached === 'after') echo "SALES.pd_gone rows: ", show($s, "SELECT count(*) FROM SALES.pd_gone"), "\n";
    $other = qk_test_connect("$host:5236:$user");
    echo "another session drops pd_gone: ", show($other, "DROP TABLE pd_gone"), "\n";
    qk_close($other);
    foreach ($prepared as $sql => $statement) echo "$sql: ", run_prepared($s, $statement), "\n";
    echo "SALES.pd_gone: ", show($l, "SELECT group_concat(v) FROM (SELECT v FROM SALES.pd_gone ORDER BY v)"), "\n";
    qk_close($s);
}

foreach (array("DROP TABLE SALES.pd_gone", "DROP TABLE pd_mine") as $sql) qk_test_exec($l, $sql);
?>
--EXPECT--
-- SALES attached before preparing
SALES.pd_gone rows: ran: 2
another session drops pd_gone: ran
SELECT count(*) FROM pd_gone: [-10001] no such table: pd_gone
DELETE FROM pd_gone: [-10001] no such table: pd_gone
SELECT v FROM pd_mine JOIN pd_gone USING (v): [-10001] no such table: pd_gone
SELECT count(*) FROM pd_mine NATURAL JOIN pd_gone: [-10001] no such table: pd_gone
SALES.pd_gone: ran: 8,9
-- SALES attached after preparing
SALES.pd_gone rows: ran: 2
another session drops pd_gone: ran
SELECT count(*) FROM pd_gone: [-10001] no such table: pd_gone
DELETE FROM pd_gone: [-10001] no such table: pd_gone
SELECT v FROM pd_mine JOIN pd_gone USING (v): [-10001] no such table: pd_gone
SELECT count(*) FROM pd_mine NATURAL JOIN pd_gone: [-10001] no such table: pd_gone
SALES.pd_gone: ran: 8,9
