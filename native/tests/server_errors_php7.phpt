--TEST--
Server utilities and field listing, PHP 7 builds: warnings for a zero byte and for wrong arguments
--SKIPIF--
<?php
if (!extension_loaded('qk')) die('skip qk extension not loaded');
if (PHP_VERSION_ID >= 80000) die('skip PHP 7 builds only');
?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
$r = qk_exec($l, "SELECT 1 AS one");

function attempt(callable $call) {
    var_dump($call());
}

echo "-- escaping refuses a zero byte\n";
attempt(function () use ($l, $r) { return qk_escape_string("a\0b"); });
attempt(function () use ($l, $r) { return qk_escape_string([]); });

echo "-- wrong arguments\n";
attempt(function () use ($l, $r) { return qk_insert_id(); });
attempt(function () use ($l, $r) { return qk_insert_id($r); });
attempt(function () use ($l, $r) { return qk_insert_id('x'); });
attempt(function () use ($l, $r) { return qk_get_server_info($r); });
attempt(function () use ($l, $r) { return qk_get_server_info('x'); });
attempt(function () use ($l, $r) { return qk_ping($l, 1); });
attempt(function () use ($l, $r) { return qk_ping($r); });
attempt(function () use ($l, $r) { return qk_select_db($r, 'SALES'); });
attempt(function () use ($l, $r) { return qk_list_fields('', 'T'); });
attempt(function () use ($l, $r) { return qk_list_fields('', 'T', $l, 'S', 'C', 6); });
attempt(function () use ($l, $r) { return qk_list_fields('', 'T', $r); });
attempt(function () use ($l, $r) { return qk_list_fields('', [], $l); });

echo "-- failures show the client's message only\n";
@qk_exec($l, "QKTEST KILL SESSION");
attempt(function () use ($l, $r) { return qk_ping($l); });
@qk_exec($l, "QKTEST KILL SESSION");
putenv('QKQCL_TEST_FAIL=qcl_login=-1');
attempt(function () use ($l, $r) { return qk_ping($l); });
putenv('QKQCL_TEST_FAIL=');
attempt(function () use ($l, $r) { return qk_ping($l); });
attempt(function () use ($l, $r) { return qk_select_db($l, 'NO_SUCH_SCHEMA'); });
attempt(function () use ($l, $r) { return qk_list_fields('', 'NO_SUCH_TABLE', $l); });
putenv('QKQCL_TEST_FAIL=qcl_desc_column=-1');
attempt(function () use ($l, $r) { return qk_list_fields('', 'NO_SUCH_TABLE', $l); });
@qk_exec($l, "DROP TABLE se_t");
qk_exec($l, "CREATE TABLE se_t (v INTEGER)");
attempt(function () use ($l, $r) { return qk_list_fields('', 'se_t', $l); });
putenv('QKQCL_TEST_FAIL=');
qk_exec($l, "DROP TABLE se_t");
?>
--EXPECTF--
-- escaping refuses a zero byte

Warning: qk_escape_string(): Argument #1 ($sqlstr) must not contain any null bytes in %s on line %d
bool(false)

Warning: Wrong parameter count for qk_escape_string() in %s on line %d
NULL
-- wrong arguments

Warning: Wrong parameter count for qk_insert_id() in %s on line %d
NULL

Warning: Wrong parameter count for qk_insert_id() in %s on line %d
NULL

Warning: Wrong parameter count for qk_insert_id() in %s on line %d
NULL

Warning: Wrong parameter count for qk_get_server_info() in %s on line %d
NULL

Warning: qk_get_server_info() expects parameter 1 to be resource, string given in %s on line %d
NULL

Warning: Wrong parameter count for qk_ping() in %s on line %d
NULL

Warning: Wrong parameter count for qk_ping() in %s on line %d
NULL

Warning: qk_select_db(): supplied resource is not a valid QK-Link resource in %s on line %d
bool(false)

Warning: Wrong parameter count for qk_list_fields() in %s on line %d
NULL

Warning: Wrong parameter count for qk_list_fields() in %s on line %d
NULL

Warning: qk_list_fields(): supplied resource is not a valid QK-Link resource in %s on line %d
bool(false)

Warning: Wrong parameter count for qk_list_fields() in %s on line %d
NULL
-- failures show the client's message only

Warning: qk_ping(): SQL error: Connection to the server is lost in %s on line %d
bool(true)

Warning: qk_ping(): SQL error: Connection to the server is lost in %s on line %d

Warning: qk_ping(): SQL error: Test hook: qcl_login returned -1 in %s on line %d
bool(false)

Warning: qk_ping(): SQL error: Connection not open in %s on line %d
bool(true)

Warning: qk_select_db(): SQL error: Invalid schema name: NO_SUCH_SCHEMA in %s on line %d
bool(false)

Warning: qk_list_fields(): SQL error: no such table: NO_SUCH_TABLE in %s on line %d
bool(false)

Warning: qk_list_fields(): SQL error: no such table: NO_SUCH_TABLE in %s on line %d
bool(false)

Warning: qk_list_fields(): SQL error: Test hook: qcl_desc_column returned -1 in %s on line %d
bool(false)
