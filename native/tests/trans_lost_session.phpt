--TEST--
qk_autocommit, qk_commit and qk_rollback on a lost session with pending work: FALSE with the client's warning, nothing committed
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();
$l = qk_test_connect();
qk_test_table($l, "tls_t", "v INTEGER");
var_dump(qk_autocommit($l, false));
qk_test_exec($l, "INSERT INTO tls_t VALUES (1)");
@qk_exec($l, "QKTEST KILL SESSION");

echo "-- lost\n";
var_dump(qk_autocommit($l, true));
echo qk_error($l), "\n";
var_dump(qk_commit($l));
var_dump(qk_rollback($l));
var_dump(qk_autocommit($l));

echo "-- a new login: the work was not committed\n";
var_dump(@qk_ping($l));
$r = qk_test_exec($l, "SELECT COUNT(*) AS n FROM tls_t");
var_dump(qk_result($r, 1));
var_dump(qk_autocommit($l, true));
qk_exec($l, "DROP TABLE tls_t");
?>
--EXPECTF--
bool(true)
-- lost
Warning: SQL error: %SConnection to the server is lost%S
bool(false)
-2005
Warning: SQL error: %SConnection to the server is lost%S
bool(false)
Warning: SQL error: %SConnection to the server is lost%S
bool(false)
int(0)
-- a new login: the work was not committed
bool(true)
string(1) "0"
bool(true)
