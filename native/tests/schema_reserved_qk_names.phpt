--TEST--
qk: QK$NAMES, the client's names database, is reserved as MAIN, TEMP and SYS are (qkqcl-admin, set schema, qk_select_db, the data source text) and stays out of sight with other schemas attached: pragma_table_list lists the current schema and TEMP only, PRAGMA and ANALYZE of QK$NAMES fail as unknown
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
if (!getenv('QKQCL_DATA_ROOT') || !is_executable($admin)) die('skip qkqcl-admin or the data root is not known');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
$server_dir = getenv('QKQCL_DATA_ROOT') . "/$host";

function admin($args, $input = null) {
    global $admin;
    $cmd = escapeshellarg($admin) . " $args 2>&1";
    if ($input !== null) $cmd = 'echo ' . escapeshellarg($input) . " | $cmd";
    exec($cmd, $out, $status);
    return "exit $status" . ($out ? ", " . implode(' / ', $out) : "");
}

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

echo "-- qkqcl-admin\n";
foreach (array('QK$NAMES', 'qk$Names') as $name) {
    echo "create-schema $name: ", admin("create-schema $host " . escapeshellarg($name)), "\n";
    echo "create-user $name: ", admin("create-user $host " . escapeshellarg($name), 'pw'), "\n";
    echo "  $name.db: ", file_exists("$server_dir/$name.db") ? "made" : "not made", "\n";
}
// What a tool that took the name anyway made is taken away again, for the
// tests after this one.
if (file_exists("$server_dir/QK\$NAMES.db")) {
    exec('sqlite3 ' . escapeshellarg("$server_dir/server.qkcat") . ' ' .
         escapeshellarg("DELETE FROM schemas WHERE upper(name) = 'QK\$NAMES'; DELETE FROM users WHERE upper(name) = 'QK\$NAMES'") . ' 2>&1');
    foreach (array('', '-wal', '-shm') as $suffix) @unlink("$server_dir/QK\$NAMES.db$suffix");
}

// qn_only only in SALES, qn_mine in the user's own schema (the current
// one); SALES and QKOTHER attached, and with them the names database.
$l = qk_test_connect();
foreach (array("DROP TABLE IF EXISTS SALES.qn_only", "DROP TABLE IF EXISTS qn_mine",
               "CREATE TABLE SALES.qn_only (v INTEGER)", "CREATE TABLE qn_mine (v INTEGER)",
               "INSERT INTO qn_mine VALUES (1)") as $sql) qk_test_exec($l, $sql);
echo "-- a session that attached SALES and $other_user\n";
foreach (array(
    "SELECT count(*) FROM SALES.qn_only, $other_user.sqlite_master",
    "SELECT DISTINCT schema FROM pragma_table_list ORDER BY 1",
    "SELECT count(*) FROM pragma_table_list WHERE name = 'qn_only'",
    "SELECT count(*) FROM pragma_table_list('qn_only')",
    "SELECT schema, name FROM pragma_table_list('qn_mine')",
    "PRAGMA \"QK\$NAMES\".table_list",
    "PRAGMA qk\$names.table_info('qn_only')",
    "SELECT * FROM pragma_table_info('qn_only', 'QK\$NAMES')",
    "ANALYZE \"QK\$NAMES\"",
    "ANALYZE qn_only",
    "set schema \"QK\$NAMES\"",
    "set schema \"qk\$names\"",
    "set schema QK\$NAMES",
    "SELECT count(*) FROM qn_mine",
) as $sql) {
    echo "$sql: ", show($l, $sql), "\n";
}
echo "qk_select_db QK\$NAMES: ", var_export(@qk_select_db($l, 'QK$NAMES'), true), ", [", qk_error($l), "] ", qk_errormsg($l), "\n";
echo "still current: ", show($l, "SELECT count(*) FROM qn_mine"), "\n";
$named = @qk_connect("$host:5236:QK\$NAMES", $user, $password);
echo "data source text naming QK\$NAMES: ", $named ? "connected" : "[" . qk_error() . "] " . qk_errormsg(), "\n";

foreach (array("DROP TABLE SALES.qn_only", "DROP TABLE qn_mine") as $sql) qk_test_exec($l, $sql);
?>
--EXPECT--
-- qkqcl-admin
create-schema QK$NAMES: exit 1, qkqcl-admin: create-schema QK$NAMES: invalid schema name QK$NAMES: MAIN, TEMP, SYS and QK$NAMES (in any letter case) are reserved for the database's own schemas
create-user QK$NAMES: exit 1, qkqcl-admin: create-user QK$NAMES: invalid user name QK$NAMES: MAIN, TEMP, SYS and QK$NAMES (in any letter case) are reserved for the database's own schemas
  QK$NAMES.db: not made
create-schema qk$Names: exit 1, qkqcl-admin: create-schema qk$Names: invalid schema name qk$Names: MAIN, TEMP, SYS and QK$NAMES (in any letter case) are reserved for the database's own schemas
create-user qk$Names: exit 1, qkqcl-admin: create-user qk$Names: invalid user name qk$Names: MAIN, TEMP, SYS and QK$NAMES (in any letter case) are reserved for the database's own schemas
  qk$Names.db: not made
-- a session that attached SALES and QKOTHER
SELECT count(*) FROM SALES.qn_only, QKOTHER.sqlite_master: ran: 0
SELECT DISTINCT schema FROM pragma_table_list ORDER BY 1: ran: QKTEST, temp
SELECT count(*) FROM pragma_table_list WHERE name = 'qn_only': ran: 0
SELECT count(*) FROM pragma_table_list('qn_only'): ran: 0
SELECT schema, name FROM pragma_table_list('qn_mine'): ran: QKTEST|qn_mine
PRAGMA "QK$NAMES".table_list: [-10001] unknown database QK$NAMES
PRAGMA qk$names.table_info('qn_only'): [-10001] unknown database QK$NAMES
SELECT * FROM pragma_table_info('qn_only', 'QK$NAMES'): [-10001] unknown database QK$NAMES
ANALYZE "QK$NAMES": [-10001] no such table: QK$NAMES
ANALYZE qn_only: [-10001] no such table: qn_only
set schema "QK$NAMES": [-3001] Invalid schema name: QK$NAMES is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
set schema "qk$names": [-3001] Invalid schema name: qk$names is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
set schema QK$NAMES: [-3001] Invalid schema name: QK$NAMES is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
SELECT count(*) FROM qn_mine: ran: 1
qk_select_db QK$NAMES: false, [-3001] Invalid schema name: QK$NAMES is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
still current: ran: 1
data source text naming QK$NAMES: [-3001] Invalid schema name: QK$NAMES is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
