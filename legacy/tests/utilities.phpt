--TEST--
Server utilities: name case, identities, version texts, escaping, schemas
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'UT', 'ID INTEGER IDENTITY, Name VARCHAR(10)');
$old = qk_query('SELECT Name FROM UT', $l);
var_dump(qk_set_object_name_case(QK_UPPERCASE), qk_field_name(qk_query('SELECT Name FROM UT', $l), 0));
var_dump(qk_set_object_name_case(QK_LOWERCASE, $l), qk_field_name(qk_query('SELECT Name FROM UT', $l), 0));
var_dump(qk_field_name($old, 0), qk_set_object_name_case(3, $l));
qk_set_object_name_case(QK_DONOT, $l);
var_dump(qk_insert_id($l));
qk_query("INSERT INTO UT (Name) VALUES ('a')", $l);
qk_query("INSERT INTO UT (Name) VALUES ('b')", $l);
var_dump(qk_insert_id($l), qk_insert_id_ex($l));
putenv('QKQCL_TEST_FAIL=qcl_exec_direct=-1');
var_dump(qk_insert_id($l), qk_errno($l) != 0);
var_dump(qk_get_server_info($l), qk_errno($l) != 0);
putenv('QKQCL_TEST_FAIL=qcl_get_con_attr=-1');
var_dump(qk_get_version($l), qk_errno($l) != 0);
putenv('QKQCL_TEST_FAIL=');
var_dump(strlen(qk_get_server_info($l)) > 0, strlen(qk_get_version()) > 0, qk_errno());
var_dump(qk_escape_string("O'Brien `x` \"y\" \\\r\n\0z") === "O''Brien `x` \"y\" \\\r\n\0z");
var_dump(qk_escape_string(), qk_escape_string(1, 2));
var_dump(qk_select_db('SALES', $l), qk_select_db('sales'), qk_select_db('a b', $l), qk_select_db(str_repeat('S', 129)));
$other = qk_test_connect(true);
qk_close($other);
var_dump(qk_get_server_info($other));
?>
--EXPECTF--
bool(true)
string(4) "NAME"
bool(true)
string(4) "name"

Warning: %s(): Invalid argument:'case_sensitive' must be set as QK_LOWERCASE,QK_UPPERCASE or QK_DONOT in %s on line %d
string(4) "Name"
bool(false)
int(0)
int(2)
int(-1)
bool(false)
bool(true)
bool(false)
bool(true)
bool(false)
bool(true)
bool(true)
bool(true)
int(0)
bool(true)

Warning: Wrong parameter count for %s() in %s on line %d

Warning: Wrong parameter count for %s() in %s on line %d
NULL
NULL

Warning: %s(): Invaild schema length in %s on line %d

Warning: %s(): Invaild schema length in %s on line %d
bool(true)
bool(true)
bool(false)
bool(false)

Warning: %s(): %d is not a valid QK-Link resource in %s on line %d
bool(false)
