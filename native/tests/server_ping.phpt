--TEST--
qk_ping: a live link keeps its session; a dead one logs in again and gets its data source schema back
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
@qk_exec($l, "DROP TABLE SALES.png_t");
@qk_exec($l, "DROP TABLE png_t");
// A table of the same name in both schemas: empty in the user's own, one row in SALES.
qk_exec($l, "CREATE TABLE png_t (v INTEGER)");
qk_exec($l, "CREATE TABLE SALES.png_t (v INTEGER)");
qk_exec($l, "INSERT INTO SALES.png_t VALUES (7)");

function current_schema($link) {
    $r = qk_exec($link, "SELECT COUNT(*) AS n FROM png_t");
    return qk_result($r, 1) === '1' ? "SALES" : "own";
}

echo "-- live: nothing changes, the schema made current stays\n";
var_dump(qk_select_db($l, 'SALES'));
var_dump(qk_ping($l));
echo current_schema($l), "\n";

echo "-- dead: a new login; without a schema in the data source the user's own schema is current\n";
@qk_exec($l, "QKTEST KILL SESSION");
var_dump(@qk_exec($l, "SELECT 1 AS one"));
var_dump(qk_ping($l));
echo current_schema($l), "\n";
var_dump(qk_ping($l));

echo "-- dead, with a schema in the data source: the schema is made current again\n";
$s = qk_connect("$host:5236:SALES", $user, $password);
echo current_schema($s), "\n";
@qk_exec($s, "QKTEST KILL SESSION");
var_dump(qk_ping($s));
echo current_schema($s), "\n";

echo "-- dead, and the new login fails\n";
@qk_exec($s, "QKTEST KILL SESSION");
putenv('QKQCL_TEST_FAIL=qcl_login=-1');
var_dump(qk_ping($s));
putenv('QKQCL_TEST_FAIL=');
echo qk_errormsg(), "\n";
var_dump(qk_ping($s));
@qk_exec($l, "DROP TABLE png_t");
qk_exec($l, "DROP TABLE SALES.png_t");
?>
--EXPECTF--
-- live: nothing changes, the schema made current stays
bool(true)
bool(true)
SALES
-- dead: a new login; without a schema in the data source the user's own schema is current
bool(false)

Warning: qk_ping(): SQL error: %SConnection to the server is lost%S in %s on line %d
bool(true)
own
bool(true)
-- dead, with a schema in the data source: the schema is made current again
SALES

Warning: qk_ping(): SQL error: %SConnection to the server is lost%S in %s on line %d
bool(true)
SALES
-- dead, and the new login fails

Warning: qk_ping(): SQL error: %SConnection to the server is lost%S in %s on line %d

Warning: qk_ping(): SQL error: %STest hook: qcl_login returned -1%S in %s on line %d
bool(false)
Test hook: qcl_login returned -1

Warning: qk_ping(): SQL error: %SConnection not open%S in %s on line %d
bool(true)
