--TEST--
qk_select_db: name checks, a schema that exists and one that does not
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
foreach (['', str_repeat('S', 129), 'SALES X', 'SALES;DROP'] as $name) {
    var_dump(qk_select_db($l, $name));
}
// 128 characters are sent: the server does not know the schema.
var_dump(qk_select_db($l, str_repeat('S', 128)));
var_dump(qk_select_db($l, 'NO_SUCH_SCHEMA'));
echo qk_error() === qk_error($l) ? "recorded on the link\n" : "not on the link\n";

@qk_exec($l, "DROP TABLE SALES.sel_t");
@qk_exec($l, "DROP TABLE $user.sel_t");
// A table of the same name in both schemas: empty in the user's own, one row in SALES.
qk_exec($l, "CREATE TABLE $user.sel_t (v INTEGER)");
qk_exec($l, "CREATE TABLE SALES.sel_t (v INTEGER)");
qk_exec($l, "INSERT INTO SALES.sel_t VALUES (1)");
function current_schema($link) {
    $r = qk_exec($link, "SELECT COUNT(*) AS n FROM sel_t");
    return qk_result($r, 1) === '1' ? "SALES" : "own";
}
echo current_schema($l), "\n";
var_dump(qk_select_db($l, 'SALES'));
echo current_schema($l), "\n";
var_dump(qk_select_db($l, $user));
echo current_schema($l), "\n";
var_dump(qk_select_db($l, '"SALES"'));
echo current_schema($l), "\n";
// The name ends at a zero byte.
var_dump(qk_select_db($l, $user . "\0SALES"));
echo current_schema($l), "\n";
qk_exec($l, "DROP TABLE SALES.sel_t");
qk_exec($l, "DROP TABLE " . $user . ".sel_t");
?>
--EXPECTF--
Warning: qk_select_db(): Invaild schema length in %s on line %d
bool(false)

Warning: qk_select_db(): Invaild schema length in %s on line %d
bool(false)

Warning: qk_select_db(): Invaild schema length in %s on line %d
bool(false)

Warning: qk_select_db(): Invaild schema length in %s on line %d
bool(false)

Warning: qk_select_db(): SQL error: %SInvalid schema name: SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS%S in %s on line %d
bool(false)

Warning: qk_select_db(): SQL error: %SInvalid schema name: NO_SUCH_SCHEMA%S in %s on line %d
bool(false)
recorded on the link
own
bool(true)
SALES
bool(true)
own
bool(true)
SALES
bool(true)
own
