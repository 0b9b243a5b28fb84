--TEST--
qk: a statement prepared in a new session, which then attaches another schema, runs with the right result after other sessions (of the same account and of another) create and drop tables in the current schema, in the attached one and in their own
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

function run_prepared($link, $statement, array $params) {
    if (!@qk_execute($statement, $params)) return "[" . qk_error($link) . "] " . qk_errormsg($link);
    $rows = array();
    while (qk_num_fields($statement) > 0 && qk_fetch_row($statement)) $rows[] = qk_result($statement, 1);
    return "ran" . ($rows ? ": " . implode(', ', $rows) : "");
}

$l = qk_test_connect();
foreach (array("DROP TABLE IF EXISTS od_t", "DROP TABLE IF EXISTS SALES.od_s", "DROP TABLE IF EXISTS od_other",
               "DROP TABLE IF EXISTS SALES.od_other", "DROP TABLE IF EXISTS $other_user.od_other",
               "CREATE TABLE od_t (v INTEGER)", "INSERT INTO od_t VALUES (1), (2)",
               "CREATE TABLE SALES.od_s (v INTEGER)") as $sql) qk_test_exec($l, $sql);

// Other sessions of the same account and of another (other data source
// texts than the sessions that prepare, so that the PHP 7 builds open
// links of their own).
$same = qk_test_connect("$host:5236:$user");
$other = qk_connect("$host:5236:$other_user", $other_user, $other_password);
$changes = array(
    array($same, "CREATE TABLE od_other (x INTEGER)"),
    array($same, "CREATE TABLE SALES.od_other (x INTEGER)"),
    array($other, "CREATE TABLE $other_user.od_other (x INTEGER)"),
    array($same, "DROP TABLE od_other"),
    array($same, "DROP TABLE SALES.od_other"),
    array($other, "DROP TABLE $other_user.od_other"),
);

foreach (array(array("SELECT count(*) FROM od_t", array()),
               array("SELECT group_concat(v) FROM od_t WHERE v > ?", array(1)),
               array("INSERT INTO od_t VALUES (?)", array(5))) as $case) {
    list($sql, $params) = $case;
    echo "-- $sql\n";
    $s = qk_test_connect("$host:5236");
    $statement = qk_prepare($s, $sql);
    echo "SALES.od_s rows: ", show($s, "SELECT count(*) FROM SALES.od_s"), "\n";
    foreach ($changes as $change) {
        list($link, $ddl) = $change;
        echo ($link === $same ? "same account" : "$other_user"), ": $ddl: ", show($link, $ddl), "; then: ",
             run_prepared($s, $statement, $params), "\n";
    }
    qk_close($s);
}
echo "rows inserted: ", show($l, "SELECT count(*) FROM od_t WHERE v = 5"), "\n";
foreach (array("DROP TABLE od_t", "DROP TABLE SALES.od_s") as $sql) qk_test_exec($l, $sql);
?>
--EXPECT--
-- SELECT count(*) FROM od_t
SALES.od_s rows: ran: 0
same account: CREATE TABLE od_other (x INTEGER): ran; then: ran: 2
same account: CREATE TABLE SALES.od_other (x INTEGER): ran; then: ran: 2
QKOTHER: CREATE TABLE QKOTHER.od_other (x INTEGER): ran; then: ran: 2
same account: DROP TABLE od_other: ran; then: ran: 2
same account: DROP TABLE SALES.od_other: ran; then: ran: 2
QKOTHER: DROP TABLE QKOTHER.od_other: ran; then: ran: 2
-- SELECT group_concat(v) FROM od_t WHERE v > ?
SALES.od_s rows: ran: 0
same account: CREATE TABLE od_other (x INTEGER): ran; then: ran: 2
same account: CREATE TABLE SALES.od_other (x INTEGER): ran; then: ran: 2
QKOTHER: CREATE TABLE QKOTHER.od_other (x INTEGER): ran; then: ran: 2
same account: DROP TABLE od_other: ran; then: ran: 2
same account: DROP TABLE SALES.od_other: ran; then: ran: 2
QKOTHER: DROP TABLE QKOTHER.od_other: ran; then: ran: 2
-- INSERT INTO od_t VALUES (?)
SALES.od_s rows: ran: 0
same account: CREATE TABLE od_other (x INTEGER): ran; then: ran
same account: CREATE TABLE SALES.od_other (x INTEGER): ran; then: ran
QKOTHER: CREATE TABLE QKOTHER.od_other (x INTEGER): ran; then: ran
same account: DROP TABLE od_other: ran; then: ran
same account: DROP TABLE SALES.od_other: ran; then: ran
QKOTHER: DROP TABLE QKOTHER.od_other: ran; then: ran
rows inserted: ran: 6
