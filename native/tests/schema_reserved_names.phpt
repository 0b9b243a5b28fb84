--TEST--
qk: MAIN, TEMP and SYS name the database's own schemas: qkqcl-admin gives them to no schema or user, set schema refuses them, a schema SYS made by hand stands in for the system listing in no spelling, and schemas so named are listed neither by SYS.SYSOBJECTS nor by qk_tables
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
if (!getenv('QKQCL_DATA_ROOT') || !is_executable($admin)) die('skip qkqcl-admin or the data root is not known');
exec('command -v sqlite3', $out, $status);
if ($status != 0) die('skip the sqlite3 command, which makes the schema files by hand, is not installed');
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

// A statement run on a file by SQLite's own tool, as an administrator
// working around qkqcl-admin would.
function file_sql($file, $sql) {
    exec('sqlite3 ' . escapeshellarg($file) . ' ' . escapeshellarg($sql) . ' 2>&1', $out, $status);
    if ($status != 0) echo "sqlite3 $file: ", implode("\n", $out), "\n";
}

function show($link, $sql) {
    $r = @qk_exec($link, $sql);
    if ($r === false) return "[" . qk_error($link) . "] " . qk_errormsg($link);
    $rows = array();
    while (qk_num_fields($r) > 0 && qk_fetch_row($r)) $rows[] = qk_result($r, 1);
    return "ran" . ($rows ? ": " . implode(', ', $rows) : "");
}

foreach (array('MAIN', 'temp', 'Sys') as $name) {
    echo "create-schema $name: ", admin("create-schema $host $name"), "\n";
    echo "create-user $name: ", admin("create-user $host $name", 'pw'), "\n";
    echo "  $name.db: ", file_exists("$server_dir/$name.db") ? "made" : "not made", "\n";
}

// Made by hand: a schema SYS whose file plants its own listing, a schema
// TEMP, and a user TEMP with the test account's password.
file_sql("$server_dir/SYS.db", "PRAGMA journal_mode=WAL; " .
         "CREATE TABLE SYSOBJECTS (NAME, ID, SCHID, \"TYPE$\", \"SUBTYPE$\"); " .
         "INSERT INTO SYSOBJECTS VALUES ('PLANTED', 1, NULL, 'SCH', NULL)");
file_sql("$server_dir/TEMP.db", "PRAGMA journal_mode=WAL");
file_sql("$server_dir/server.qkcat", "INSERT INTO schemas (name) VALUES ('SYS'), ('TEMP'); " .
         "INSERT INTO users SELECT 'TEMP', salt, iterations, hash FROM users WHERE name = '$user'");

// Every spelling of the listing is the client's: the server's schemas.
$l = qk_test_connect();
foreach (array('SYS.SYSOBJECTS', '"SYS"."SYSOBJECTS"', 'SYS."SYSOBJECTS"', '"SYS".SYSOBJECTS',
               '[SYS].[SYSOBJECTS]', '`SYS`.`SYSOBJECTS`', 'sys.sysobjects') as $spelling) {
    echo "$spelling: ", show($l, "SELECT group_concat(NAME) FROM $spelling WHERE NAME IN ('PLANTED', 'SALES')"), "\n";
}
echo "set schema TEMP: ", show($l, 'set schema TEMP'), "\n";
echo "set schema sys: ", show($l, 'set schema sys'), "\n";
echo "set schema main: ", show($l, 'set schema main'), "\n";
// Such schemas are no session's: neither listed nor their tables.
echo "listed: ", show($l, "SELECT count(*) FROM SYS.SYSOBJECTS WHERE TYPE\$ = 'SCH' AND upper(NAME) IN ('SYS', 'TEMP')"), "\n";
echo "their tables: ", show($l, "SELECT count(*) FROM SYS.SYSOBJECTS WHERE NAME = 'SYSOBJECTS'"), "\n";
$schemas = array();
$r = qk_tables($l, '', '%', '');
while (qk_fetch_row($r)) $schemas[] = qk_result($r, 2);
echo "qk_tables schemas: ", implode(', ', array_intersect($schemas, array('SALES', 'SYS', 'TEMP'))), "\n";
$r = qk_tables($l, null, '%', 'SYSOBJECTS');
echo "qk_tables SYSOBJECTS: ", qk_fetch_row($r) ? qk_result($r, 2) : 'none', "\n";
$temp = @qk_connect($host, 'TEMP', $password);
echo "login as TEMP: ", $temp ? "logged in" : "[" . qk_error() . "] " . qk_errormsg(), "\n";
qk_close($l);

file_sql("$server_dir/server.qkcat", "DELETE FROM schemas WHERE name IN ('SYS', 'TEMP'); DELETE FROM users WHERE name = 'TEMP'");
foreach (array('SYS', 'TEMP') as $name) {
    foreach (array('', '-wal', '-shm') as $suffix) @unlink("$server_dir/$name.db$suffix");
}
?>
--EXPECT--
create-schema MAIN: exit 1, qkqcl-admin: create-schema MAIN: invalid schema name MAIN: MAIN, TEMP, SYS and QK$NAMES (in any letter case) are reserved for the database's own schemas
create-user MAIN: exit 1, qkqcl-admin: create-user MAIN: invalid user name MAIN: MAIN, TEMP, SYS and QK$NAMES (in any letter case) are reserved for the database's own schemas
  MAIN.db: not made
create-schema temp: exit 1, qkqcl-admin: create-schema temp: invalid schema name temp: MAIN, TEMP, SYS and QK$NAMES (in any letter case) are reserved for the database's own schemas
create-user temp: exit 1, qkqcl-admin: create-user temp: invalid user name temp: MAIN, TEMP, SYS and QK$NAMES (in any letter case) are reserved for the database's own schemas
  temp.db: not made
create-schema Sys: exit 1, qkqcl-admin: create-schema Sys: invalid schema name Sys: MAIN, TEMP, SYS and QK$NAMES (in any letter case) are reserved for the database's own schemas
create-user Sys: exit 1, qkqcl-admin: create-user Sys: invalid user name Sys: MAIN, TEMP, SYS and QK$NAMES (in any letter case) are reserved for the database's own schemas
  Sys.db: not made
SYS.SYSOBJECTS: ran: SALES
"SYS"."SYSOBJECTS": ran: SALES
SYS."SYSOBJECTS": ran: SALES
"SYS".SYSOBJECTS: ran: SALES
[SYS].[SYSOBJECTS]: ran: SALES
`SYS`.`SYSOBJECTS`: ran: SALES
sys.sysobjects: ran: SALES
set schema TEMP: [-3001] Invalid schema name: TEMP is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
set schema sys: [-3001] Invalid schema name: sys is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
set schema main: [-3001] Invalid schema name: main is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
listed: ran: 0
their tables: ran: 0
qk_tables schemas: SALES
qk_tables SYSOBJECTS: none
login as TEMP: [-3001] Invalid schema name: TEMP is reserved (MAIN, TEMP, SYS and QK$NAMES name the database's own schemas)
