--TEST--
PDO_QK: schemas written into the server's catalog by other means under the names of the database's own schemas (Main, temp, SyS) are no session's: SYS.SYSOBJECTS lists neither them nor their tables
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QKQCL_DATA_ROOT')) die('skip the data root is not known');
exec('command -v sqlite3', $out, $status);
if ($status != 0) die('skip the sqlite3 command, which makes the schema files by hand, is not installed');
?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

$server_dir = getenv('QKQCL_DATA_ROOT') . '/localhost';

// A statement run on a file by SQLite's own tool, as an administrator
// working around qkqcl-admin would.
function file_sql($file, $sql) {
    exec('sqlite3 ' . escapeshellarg($file) . ' ' . escapeshellarg($sql) . ' 2>&1', $out, $status);
    if ($status != 0) echo "sqlite3 $file: ", implode("\n", $out), "\n";
}

$names = array('Main', 'temp', 'SyS');
foreach ($names as $name) {
    file_sql("$server_dir/$name.db", "PRAGMA journal_mode=WAL; CREATE TABLE PRL_HIDDEN (a INTEGER)");
    file_sql("$server_dir/server.qkcat", "INSERT INTO schemas (name) VALUES ('$name')");
}
$db = pdoqk_connect();
pdoqk_table($db, 'PRL_HIDDEN', 'a INTEGER');
echo "schemas listed: ", $db->query("SELECT count(*) FROM SYS.SYSOBJECTS WHERE TYPE\$ = 'SCH' AND upper(NAME) IN ('MAIN', 'TEMP', 'SYS')")->fetchColumn(), "\n";
echo "SALES listed: ", $db->query("SELECT count(*) FROM SYS.SYSOBJECTS WHERE TYPE\$ = 'SCH' AND NAME = 'SALES'")->fetchColumn(), "\n";
echo "tables PRL_HIDDEN: ", $db->query("SELECT count(*) FROM SYS.SYSOBJECTS WHERE NAME = 'PRL_HIDDEN'")->fetchColumn(), "\n";
$db->exec('DROP TABLE PRL_HIDDEN');
$db = null;

file_sql("$server_dir/server.qkcat", "DELETE FROM schemas WHERE name IN ('Main', 'temp', 'SyS')");
foreach ($names as $name) {
    foreach (array('', '-wal', '-shm') as $suffix) @unlink("$server_dir/$name.db$suffix");
}
?>
--EXPECT--
schemas listed: 0
SALES listed: 1
tables PRL_HIDDEN: 1
