--TEST--
qk_query: empty texts, texts and names with a zero byte, and failed statements
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'QE', 'ID INTEGER', array('1', '2'));
var_dump(qk_query('', $l), qk_errno($l));
// A zero byte would end the text early: DELETE FROM QE would remove every row.
$zero = "DELETE FROM QE\0 WHERE ID = 1";
$calls = array(
    array('qk_query', array($zero, $l)),
    array('qk_unbuffered_query', array($zero, $l)),
    array('qk_more_query_no_result', array($zero, $l)),
    array('qk_db_query', array('SALES', $zero, $l)),
    array('qk_execute', array($l, $zero)),
    array('qk_execute', array($l, $zero, array())),
    array('qk_prepare', array($l, $zero)),
);
foreach ($calls as $call) var_dump(call_user_func_array($call[0], $call[1]));
// Names, patterns and attribute texts the module writes into what it sends
// are refused the same way, also inside a delimited name.
$names = array(
    array('qk_select_db', array("\"SALES\0\"", $l)),
    array('qk_db_query', array("\"SALES\0\"", 'SELECT * FROM QE', $l)),
    array('qk_list_tables', array('x', $l, "Q\0")),
    array('qk_list_tables', array('x', $l, '', "QE\0' OR 1=1")),
    array('qk_set_connect', array(12350, "5236\0", $l)),
);
foreach ($names as $call) var_dump(call_user_func_array($call[0], $call[1]));
var_dump(qk_list_fields('x', "\"QE\0\"", $l), qk_error());
// Nothing ran, and qk_db_query left the schema as it was.
var_dump(qk_num_rows(qk_query('SELECT * FROM QE', $l)));
// A failed statement: the client's record, no warning; FALSE.
var_dump(qk_query('SELECT * FROM NO_SUCH_TABLE', $l));
var_dump(qk_errno($l) < 0, qk_errno() == qk_errno($l), strlen(qk_error($l)) > 0, qk_error() == qk_error($l));
// The next call on the link clears it.
qk_affected_rows($l);
var_dump(qk_errno($l), qk_error());
// An empty text given to the client is refused by it.
var_dump(qk_unbuffered_query('', $l), qk_errno($l) < 0);
var_dump(qk_error(1, 2));
?>
--EXPECTF--
Warning: %s(): Invalid buffer length! in %s on line %d
bool(false)
int(0)

Warning: %s(): The SQL text holds a zero byte in %s on line %d
bool(false)

Warning: %s(): The SQL text holds a zero byte in %s on line %d
bool(false)

Warning: %s(): The SQL text holds a zero byte in %s on line %d
bool(false)

Warning: %s(): The SQL text holds a zero byte in %s on line %d
bool(false)

Warning: %s(): The SQL text holds a zero byte in %s on line %d
bool(false)

Warning: %s(): The SQL text holds a zero byte in %s on line %d
bool(false)

Warning: %s(): The SQL text holds a zero byte in %s on line %d
bool(false)

Warning: %s(): Invaild schema length in %s on line %d
bool(false)

Warning: %s(): Invaild schema length in %s on line %d
bool(false)

Warning: %s(): The schema pattern holds a zero byte in %s on line %d
bool(false)

Warning: %s(): The table pattern holds a zero byte in %s on line %d
bool(false)

Warning: %s(): The attribute value holds a zero byte in %s on line %d
bool(false)
bool(false)
string(32) "list_fields function param error"
int(2)
bool(false)
bool(true)
bool(true)
bool(true)
bool(true)
int(0)
string(0) ""
bool(false)
bool(true)

Warning: Wrong parameter count for %s() in %s on line %d
NULL
