--TEST--
A session reaches its server's schemas only: ATTACH of the catalog and VACUUM INTO are refused, the link goes on working
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();
$l = qk_test_connect();
qk_test_table($l, "acc_t", "v INTEGER");
qk_test_exec($l, "INSERT INTO acc_t VALUES (1)");

$root = getenv('QKQCL_DATA_ROOT');
$copy = sys_get_temp_dir() . "/acc_copy.php";
@unlink($copy);

echo "-- the server's catalog\n";
var_dump(qk_exec($l, "ATTACH DATABASE '$root/$host/server.qkcat' AS cat"));
echo qk_error($l), "\n";
var_dump(qk_exec($l, "SELECT name FROM cat.users"));

echo "-- a copy of a schema at a path of the caller's choosing\n";
var_dump(qk_exec($l, "VACUUM INTO '$copy'"));
var_dump(file_exists($copy));

echo "-- the same link goes on\n";
qk_test_exec($l, "INSERT INTO acc_t VALUES (2)");
$r = qk_test_exec($l, "SELECT SUM(v) AS total FROM acc_t");
var_dump(qk_result($r, 1));
var_dump(qk_select_db($l, 'SALES'), qk_select_db($l, $user));
qk_exec($l, "DROP TABLE acc_t");
?>
--EXPECTF--
-- the server's catalog
Warning: SQL error: %SAccess rule violation: ATTACH is not allowed: a session reaches the schemas of its server by their names only (VACUUM copies through an ATTACH and is refused too)%S
bool(false)
-3005
Warning: SQL error: %Sno such table: cat.users%S
bool(false)
-- a copy of a schema at a path of the caller's choosing
Warning: SQL error: %SAccess rule violation: ATTACH is not allowed%S
bool(false)
bool(false)
-- the same link goes on
string(1) "3"
bool(true)
bool(true)
