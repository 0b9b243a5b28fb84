--TEST--
qk_db_query runs its statement in the schema it names
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_unbuffered_query('DROP TABLE IF EXISTS SALES.DQ', $l);
qk_unbuffered_query('CREATE TABLE SALES.DQ (ID INTEGER)', $l);
qk_unbuffered_query('INSERT INTO SALES.DQ VALUES (42)', $l);
$r = qk_db_query('SALES', 'SELECT ID FROM DQ', $l);
var_dump(qk_result($r, 0));
// The schema stays current, as after qk_select_db.
var_dump(qk_result(qk_query('SELECT COUNT(*) FROM DQ', $l), 0));
var_dump(qk_db_query('SALES; DROP TABLE DQ', 'SELECT 1', $l));
var_dump(qk_db_query('', 'SELECT 1', $l));
var_dump(qk_db_query('NO_SUCH_SCHEMA', 'SELECT 1', $l), qk_errno($l) < 0);
var_dump(qk_select_db($user, $l));
?>
--EXPECTF--
string(2) "42"
string(1) "1"

Warning: %s(): Invaild schema length in %s on line %d
bool(false)

Warning: %s(): Invaild schema length in %s on line %d
bool(false)
bool(false)
bool(true)
bool(true)
