--TEST--
Server utilities and field listing, PHP 8 builds: operation names in reports, ValueError and argument errors
--SKIPIF--
<?php
if (!extension_loaded('qk')) die('skip qk extension not loaded');
if (PHP_VERSION_ID < 80000) die('skip PHP 8 builds only');
?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
$r = qk_exec($l, "SELECT 1 AS one");

function attempt(callable $call) {
    try {
        var_dump($call());
    } catch (Error $e) {
        echo get_class($e), ': ', $e->getMessage(), "\n";
    }
}

echo "-- escaping refuses a zero byte\n";
attempt(fn() => qk_escape_string("a\0b"));
attempt(fn() => qk_escape_string([]));

echo "-- wrong arguments\n";
attempt(fn() => qk_insert_id());
attempt(fn() => qk_insert_id($r));
attempt(fn() => qk_insert_id('x'));
attempt(fn() => qk_get_server_info($r));
attempt(fn() => qk_get_server_info('x'));
attempt(fn() => qk_ping($l, 1));
attempt(fn() => qk_ping($r));
attempt(fn() => qk_select_db($r, 'SALES'));
attempt(fn() => qk_list_fields('', 'T'));
attempt(fn() => qk_list_fields('', 'T', $l, 'S', 'C', 6));
attempt(fn() => qk_list_fields('', 'T', $r));
attempt(fn() => qk_list_fields('', [], $l));

echo "-- the operations named in reports\n";
@qk_exec($l, "QKTEST KILL SESSION");
attempt(fn() => qk_ping($l));
@qk_exec($l, "QKTEST KILL SESSION");
putenv('QKQCL_TEST_FAIL=qcl_login=-1');
attempt(fn() => qk_ping($l));
putenv('QKQCL_TEST_FAIL=');
attempt(fn() => qk_ping($l));
attempt(fn() => qk_select_db($l, 'NO_SUCH_SCHEMA'));
attempt(fn() => qk_list_fields('', 'NO_SUCH_TABLE', $l));
putenv('QKQCL_TEST_FAIL=qcl_desc_column=-1');
attempt(fn() => qk_list_fields('', 'NO_SUCH_TABLE', $l));
@qk_exec($l, "DROP TABLE se_t");
qk_exec($l, "CREATE TABLE se_t (v INTEGER)");
attempt(fn() => qk_list_fields('', 'se_t', $l));
putenv('QKQCL_TEST_FAIL=');
qk_exec($l, "DROP TABLE se_t");
?>
--EXPECTF--
-- escaping refuses a zero byte
ValueError: qk_escape_string(): Argument #1 ($sqlstr) must not contain any null bytes
TypeError: qk_escape_string(): Argument #1 ($sqlstr) must be of type string, array given
-- wrong arguments
ArgumentCountError: Wrong parameter count for qk_insert_id()
ArgumentCountError: Wrong parameter count for qk_insert_id()
ArgumentCountError: Wrong parameter count for qk_insert_id()
ArgumentCountError: Wrong parameter count for qk_get_server_info()
TypeError: qk_get_server_info(): Argument #1 ($qk) must be of type resource, string given
ArgumentCountError: Wrong parameter count for qk_ping()
ArgumentCountError: Wrong parameter count for qk_ping()
TypeError: qk_select_db(): supplied resource is not a valid QK-Link resource
ArgumentCountError: Wrong parameter count for qk_list_fields()
ArgumentCountError: Wrong parameter count for qk_list_fields()
TypeError: qk_list_fields(): supplied resource is not a valid QK-Link resource
ArgumentCountError: Wrong parameter count for qk_list_fields()
-- the operations named in reports

Warning: qk_ping(): SQL error: [-2005]Connection to the server is lost in qcl_alloc_stmt in %s on line %d
bool(true)

Warning: qk_ping(): SQL error: [-2005]Connection to the server is lost in qcl_alloc_stmt in %s on line %d

Warning: qk_ping(): SQL error: [-9999]Test hook: qcl_login returned -1 in qcl_login in %s on line %d
bool(false)

Warning: qk_ping(): SQL error: [-2004]Connection not open in qcl_alloc_stmt in %s on line %d
bool(true)

Warning: qk_select_db(): SQL error: [-3001]Invalid schema name: NO_SUCH_SCHEMA in qcl_exec_direct in %s on line %d
bool(false)

Warning: qk_list_fields(): SQL error: [-10001]no such table: NO_SUCH_TABLE in qk_exec in %s on line %d
bool(false)

Warning: qk_list_fields(): SQL error: [-10001]no such table: NO_SUCH_TABLE in qk_exec in %s on line %d
bool(false)

Warning: qk_list_fields(): SQL error: [-9999]Test hook: qcl_desc_column returned -1 in qk_bindcols in %s on line %d
bool(false)
