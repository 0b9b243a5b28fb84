--TEST--
PDO_QK: QK$NAMES, the client's names database, is no schema to choose (set schema, the "schema" key) and stays out of sight with other schemas attached: pragma_table_list lists the current schema and TEMP only, PRAGMA and ANALYZE of QK$NAMES fail as unknown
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
        return $e->errorInfo[0] . ' ' . $e->errorInfo[1] . ' ' . ($parts ? $parts['message'] : $e->errorInfo[2]);
    }
}

// pqn_only only in SALES, pqn_mine in the user's own schema (the current
// one); SALES and QKOTHER attached, and with them the names database.
$db = pdoqk_connect();
foreach (array("DROP TABLE IF EXISTS SALES.pqn_only", "DROP TABLE IF EXISTS pqn_mine",
               "CREATE TABLE SALES.pqn_only (v INTEGER)", "CREATE TABLE pqn_mine (v INTEGER)",
               "INSERT INTO pqn_mine VALUES (1)") as $sql) $db->exec($sql);
foreach (array(
    "SELECT count(*) FROM SALES.pqn_only, $other_user.sqlite_master",
    "SELECT DISTINCT schema FROM pragma_table_list ORDER BY 1",
    "SELECT count(*) FROM pragma_table_list WHERE name = 'pqn_only'",
    "SELECT count(*) FROM pragma_table_list('pqn_only')",
    "SELECT schema, name FROM pragma_table_list('pqn_mine')",
    "PRAGMA \"QK\$NAMES\".table_list",
    "PRAGMA qk\$names.table_info('pqn_only')",
    "SELECT * FROM pragma_table_info('pqn_only', 'QK\$NAMES')",
    "ANALYZE \"QK\$NAMES\"",
    "ANALYZE pqn_only",
    "set schema \"QK\$NAMES\"",
    "set schema \"qk\$names\"",
    "SELECT count(*) FROM pqn_mine",
) as $sql) {
    echo "$sql: ", run_case($db, $sql), "\n";
}
try {
    pdoqk_connect(array(), ';schema=QK$NAMES');
    echo "schema=QK\$NAMES: connected\n";
} catch (PDOException $e) {
    echo "schema=QK\$NAMES: ", preg_match('/^SQLSTATE\[HY000\] .+?: (-?\d+) (.*)$/s', $e->getMessage(), $m)
        ? "$m[1] $m[2]" : $e->getMessage(), "\n";
}
foreach (array("DROP TABLE SALES.pqn_only", "DROP TABLE pqn_mine") as $sql) $db->exec($sql);
?>
--EXPECT--
SELECT count(*) FROM SALES.pqn_only, QKOTHER.sqlite_master: ran: 0
SELECT DISTINCT schema FROM pragma_table_list ORDER BY 1: ran: QKTEST, temp
SELECT count(*) FROM pragma_table_list WHERE name = 'pqn_only': ran: 0
SELECT count(*) FROM pragma_table_list('pqn_only'): ran: 0
SELECT schema, name FROM pragma_table_list('pqn_mine'): ran: QKTEST|pqn_mine
PRAGMA "QK$NAMES".table_list: HY000 -10001 unknown database QK$NAMES
PRAGMA qk$names.table_info('pqn_only'): HY000 -10001 unknown database QK$NAMES
SELECT * FROM pragma_table_info('pqn_only', 'QK$NAMES'): HY000 -10001 unknown database QK$NAMES
ANALYZE "QK$NAMES": HY000 -10001 no such table: QK$NAMES
ANALYZE pqn_only: HY000 -10001 no such table: pqn_only
set schema "QK$NAMES": HY000 -3001 Invalid schema name: QK$NAMES is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
set schema "qk$names": HY000 -3001 Invalid schema name: qk$names is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
SELECT count(*) FROM pqn_mine: ran: 1
schema=QK$NAMES: -3001 Invalid schema name: QK$NAMES is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
