--TEST--
PDO_QK: a statement prepared in a new session, which then attaches another schema, executes with the right result after other sessions (of the same account and of another) create and drop tables in the current schema, in the attached one and in their own
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

function failure_of(PDOException $e) {
    $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
    return $e->errorInfo[0] . ' ' . $e->errorInfo[1] . ' ' . ($parts ? $parts['message'] : $e->errorInfo[2]);
}

function run_case(PDO $db, $sql) {
    try {
        $s = $db->query($sql);
        return $s->columnCount() > 0 ? 'ran: ' . $s->fetchColumn() : 'ran';
    } catch (PDOException $e) {
        return failure_of($e);
    }
}

function run_prepared(PDOStatement $s, array $params) {
    try {
        $s->execute($params);
        $rows = $s->columnCount() > 0 ? $s->fetchAll(PDO::FETCH_COLUMN) : array();
        return 'ran' . ($rows ? ': ' . implode(', ', $rows) : '');
    } catch (PDOException $e) {
        return failure_of($e);
    }
}

$db = pdoqk_connect();
foreach (array("DROP TABLE IF EXISTS pod_t", "DROP TABLE IF EXISTS SALES.pod_s", "DROP TABLE IF EXISTS pod_other",
               "DROP TABLE IF EXISTS SALES.pod_other", "DROP TABLE IF EXISTS $other_user.pod_other",
               "CREATE TABLE pod_t (v INTEGER)", "INSERT INTO pod_t VALUES (1), (2)",
               "CREATE TABLE SALES.pod_s (v INTEGER)") as $sql) $db->exec($sql);

// Other sessions of the same account and of another.
$same = pdoqk_connect();
$other = new PDO($dsn, $other_user, $other_password, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
$changes = array(
    array($same, "CREATE TABLE pod_other (x INTEGER)"),
    array($same, "CREATE TABLE SALES.pod_other (x INTEGER)"),
    array($other, "CREATE TABLE $other_user.pod_other (x INTEGER)"),
    array($same, "DROP TABLE pod_other"),
    array($same, "DROP TABLE SALES.pod_other"),
    array($other, "DROP TABLE $other_user.pod_other"),
);

foreach (array(array("SELECT count(*) FROM pod_t", array()),
               array("SELECT group_concat(v) FROM pod_t WHERE v > ?", array(1)),
               array("INSERT INTO pod_t VALUES (?)", array(5))) as $case) {
    list($sql, $params) = $case;
    echo "-- $sql\n";
    $session = pdoqk_connect();
    $statement = $session->prepare($sql);
    echo "SALES.pod_s rows: ", run_case($session, "SELECT count(*) FROM SALES.pod_s"), "\n";
    foreach ($changes as $change) {
        list($link, $ddl) = $change;
        echo ($link === $same ? "same account" : "$other_user"), ": $ddl: ", run_case($link, $ddl), "; then: ",
             run_prepared($statement, $params), "\n";
    }
    $statement = $session = null;
}
echo "rows inserted: ", run_case($db, "SELECT count(*) FROM pod_t WHERE v = 5"), "\n";
foreach (array("DROP TABLE pod_t", "DROP TABLE SALES.pod_s") as $sql) $db->exec($sql);
?>
--EXPECT--
-- SELECT count(*) FROM pod_t
SALES.pod_s rows: ran: 0
same account: CREATE TABLE pod_other (x INTEGER): ran; then: ran: 2
same account: CREATE TABLE SALES.pod_other (x INTEGER): ran; then: ran: 2
QKOTHER: CREATE TABLE QKOTHER.pod_other (x INTEGER): ran; then: ran: 2
same account: DROP TABLE pod_other: ran; then: ran: 2
same account: DROP TABLE SALES.pod_other: ran; then: ran: 2
QKOTHER: DROP TABLE QKOTHER.pod_other: ran; then: ran: 2
-- SELECT group_concat(v) FROM pod_t WHERE v > ?
SALES.pod_s rows: ran: 0
same account: CREATE TABLE pod_other (x INTEGER): ran; then: ran: 2
same account: CREATE TABLE SALES.pod_other (x INTEGER): ran; then: ran: 2
QKOTHER: CREATE TABLE QKOTHER.pod_other (x INTEGER): ran; then: ran: 2
same account: DROP TABLE pod_other: ran; then: ran: 2
same account: DROP TABLE SALES.pod_other: ran; then: ran: 2
QKOTHER: DROP TABLE QKOTHER.pod_other: ran; then: ran: 2
-- INSERT INTO pod_t VALUES (?)
SALES.pod_s rows: ran: 0
same account: CREATE TABLE pod_other (x INTEGER): ran; then: ran
same account: CREATE TABLE SALES.pod_other (x INTEGER): ran; then: ran
QKOTHER: CREATE TABLE QKOTHER.pod_other (x INTEGER): ran; then: ran
same account: DROP TABLE pod_other: ran; then: ran
same account: DROP TABLE SALES.pod_other: ran; then: ran
QKOTHER: DROP TABLE QKOTHER.pod_other: ran; then: ran
rows inserted: ran: 6
