--TEST--
qk_list_tables: schemas written into the server's catalog by other means under the names of the database's own schemas (Main, temp, SyS) are no session's, and neither they nor their tables are listed
--SKIPIF--
<?php require 'skipif.inc';
if (!getenv('QKQCL_DATA_ROOT')) die('skip the data root is not known');
exec('command -v sqlite3', $out, $status);
if ($status != 0) die('skip the sqlite3 command, which makes the schema files by hand, is not installed'); ?>
--FILE--
<?php
require 'connect.inc';

$server_dir = getenv('QKQCL_DATA_ROOT') . "/$host";
function file_sql($file, $sql) {
    exec('sqlite3 ' . escapeshellarg($file) . ' ' . escapeshellarg($sql) . ' 2>&1', $out, $status);
    if ($status != 0) echo "sqlite3 $file: ", implode("\n", $out), "\n";
}

$names = array('Main', 'temp', 'SyS');
foreach ($names as $name) {
    file_sql("$server_dir/$name.db", "PRAGMA journal_mode=WAL; CREATE TABLE LTR_HIDDEN (a INTEGER)");
    file_sql("$server_dir/server.qkcat", "INSERT INTO schemas (name) VALUES ('$name')");
}
$l = qk_test_connect();
qk_test_table($l, 'LTR_HIDDEN', 'a INTEGER');
$found = array();
$r = qk_list_tables('x', $l);
while ($row = qk_fetch_assoc($r)) {
    if ($row['TABLE_NAME'] == 'LTR_HIDDEN') $found[] = $row['TABLE_SCHEM'] == $user ? 'user' : $row['TABLE_SCHEM'];
}
echo "LTR_HIDDEN listed in: ", implode(', ', $found), "\n";
qk_unbuffered_query('DROP TABLE LTR_HIDDEN', $l);
qk_close($l);

file_sql("$server_dir/server.qkcat", "DELETE FROM schemas WHERE name IN ('Main', 'temp', 'SyS')");
foreach ($names as $name) {
    foreach (array('', '-wal', '-shm') as $suffix) @unlink("$server_dir/$name.db$suffix");
}
?>
--EXPECT--
LTR_HIDDEN listed in: user
