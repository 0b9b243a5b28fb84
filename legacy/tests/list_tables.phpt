--TEST--
qk_list_tables and qk_tablename
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'LT_ONE', 'ID INTEGER');
qk_test_table($l, 'LT_TWO', 'ID INTEGER');
qk_unbuffered_query('DROP VIEW IF EXISTS LT_VIEW', $l);
qk_unbuffered_query('CREATE VIEW LT_VIEW AS SELECT ID FROM LT_ONE', $l);
// "_" is a wildcard of the pattern: every LT?... table and view of the schema.
$r = qk_list_tables('x', $l, $user, 'LT_');
var_dump(qk_num_fields($r), qk_num_rows($r));
for ($i = 0; $i <= 3; $i++) var_dump(qk_tablename($r, $i));
var_dump(qk_tablename($r, 65536), qk_tablename($r, -1));
qk_data_seek($r, 0);
while ($row = qk_fetch_assoc($r)) {
    echo $row['TABLE_CAT'] == $host ? 'server' : $row['TABLE_CAT'], ' ',
        $row['TABLE_SCHEM'] == $user ? 'user' : $row['TABLE_SCHEM'], ' ',
        $row['TABLE_NAME'], ' ', $row['TABLE_TYPE'], ' ', var_export($row['REMARKS'], true), "\n";
}
// Without patterns the fixed text runs unchanged: the tables of every schema.
$names = array();
$all = qk_list_tables('x', $l);
while ($row = qk_fetch_assoc($all)) $names[] = $row['TABLE_SCHEM'] . '.' . $row['TABLE_NAME'];
var_dump(in_array("$user.LT_ONE", $names), in_array("$user.LT_VIEW", $names));
// A pattern stays inside its literal.
var_dump(qk_num_rows(qk_list_tables('x', $l, $user, "it's")));
var_dump(qk_num_rows(qk_list_tables('x', $l, "' OR 1=1 OR NAME like '", "")));
var_dump(qk_list_tables('x', $l, str_repeat("'", 4000)));
var_dump(qk_tablename(qk_query('SELECT 1', $l), 0));
qk_unbuffered_query('DROP VIEW LT_VIEW', $l);
?>
--EXPECTF--
int(5)
int(3)
string(6) "LT_ONE"
string(6) "LT_TWO"
string(7) "LT_VIEW"
bool(false)
bool(false)
bool(false)
server user LT_ONE USER TABLE NULL
server user LT_TWO USER TABLE NULL
server user LT_VIEW VIEW NULL
bool(true)
bool(true)
int(0)
int(0)

Warning: %s(): The statement text would be longer than 8191 bytes in %s on line %d
bool(false)

Warning: %s(): Table name missing from resultset! in %s on line %d
bool(false)
