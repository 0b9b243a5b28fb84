--TEST--
qk: qk_prepare and qk_execute with parameter values of every kind; too few values; extra values and keys
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();

$link = qk_test_connect();
qk_test_table($link, 'sp_t', 'id INTEGER, v VARCHAR(20)');
$insert = qk_prepare($link, "INSERT INTO sp_t (id, v) VALUES (?, ?)");
echo get_resource_type($insert), "\n";

$cases = array(
    'NULL' => array(1, null),
    'FALSE' => array(2, false),
    'TRUE' => array(3, true),
    'integer' => array(4, 42),
    'float' => array(5, 12.5),
    'string' => array(6, "text"),
    'empty string' => array(7, ''),
    'two quotes' => array(8, "''"),
    'one quote' => array(9, "'x"),
    'string keys, extra values' => array('b' => 10, 'a' => 'keys ignored', 'c' => 'extra'),
);
foreach ($cases as $label => $values) {
    echo str_pad($label, 28), var_export(qk_execute($insert, $values), true), "\n";
}

// Too few values: nothing is bound or run.
var_dump(qk_execute($insert, array(11)));
// Without an array: the PHP 7 builds have a message of their own.
set_error_handler(function ($no, $message) use (&$seen) { if (!(error_reporting() & $no)) return true; $seen = preg_replace('/^[a-z_]+\(\): /', '', $message); return true; });
$seen = null;
$none = qk_execute($insert);
echo "no array: ", $seen === (QK_TEST_PHP8 ? 'Not enough parameters (0 should be 2) given' : 'No parameters to SQL statement given')
    ? "as the family requires" : $seen, "\n";
var_dump($none);
qk_test_warnings();
var_dump(qk_execute($insert, array()));

$r = qk_exec($link, "SELECT id, v FROM sp_t ORDER BY id");
while (qk_fetch_into($r, $row)) {
    echo $row[0], ": ", var_export($row[1], true), "\n";
}
?>
--EXPECT--
qk result
NULL                        true
FALSE                       true
TRUE                        true
integer                     true
float                       true
string                      true
empty string                true
two quotes                  true
one quote                   true
string keys, extra values   true
Warning: Not enough parameters (1 should be 2) given
bool(false)
no array: as the family requires
bool(false)
Warning: Not enough parameters (0 should be 2) given
bool(false)
1: NULL
2: ''
3: '1'
4: '42'
5: '12.5'
6: 'text'
7: ''
8: '\'\''
9: '\'x'
10: 'keys ignored'
