--TEST--
A row that cannot be read in the middle of a result: the function reading it returns FALSE with the client's error in qk_errno and qk_error, never a short count, a seek that says nothing, or a NULL in place of a value
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
// The fourth row's text is no JSON: json() fails when the cursor reaches it.
qk_test_table($l, 'FF', 'ID INTEGER, V VARCHAR(20), W VARCHAR(20000), T CLOB');
foreach (array('{"a":1}', '[1,2]', '"x"', '{bad', '{"b":2}') as $i => $v)
    qk_execute($l, 'INSERT INTO FF VALUES (?, ?, ?, ?)', array($i, $v, str_repeat('w', 9000 + $i), "t$i"));
$failing = 'SELECT ID, V FROM FF WHERE json_valid(V) OR json(V) IS NOT NULL';

function report($what, $value) {
    global $l;
    echo "$what: ", var_export($value, true), ", link [", qk_errno($l), ": ", qk_error($l),
        "], module [", qk_errno(), ": ", qk_error(), "]\n";
}
function rows($r) {
    $ids = array();
    while (($row = qk_fetch_row($r)) !== false) $ids[] = $row[0];
    return implode(' ', $ids);
}

report('rows read before the bad one', rows(qk_query($failing, $l)));
report('count', qk_num_rows(qk_query($failing, $l)));
report('seek', qk_data_seek(qk_query($failing, $l), 4));
report('single field', qk_result(qk_query($failing, $l), 4, 1));
report('count of a good result', qk_num_rows(qk_query('SELECT ID FROM FF', $l)));

// Values read after the fetch: a long column, and a bound one longer than
// its buffer, each failing in the client.
foreach (array('T', 'W') as $column) {
    $r = qk_query("SELECT ID, $column FROM FF", $l);
    qk_fetch_row($r);
    putenv('QKQCL_TEST_FAIL=qcl_get_data=-1');
    report("row with $column", qk_fetch_row($r));
    report("single field $column", qk_result($r, 1, 1));
    putenv('QKQCL_TEST_FAIL=');
    $row = qk_fetch_assoc($r);
    echo "then: ID $row[ID], ", strlen($row[$column]), " bytes\n";
}
qk_unbuffered_query('DROP TABLE FF', $l);
?>
--EXPECT--
rows read before the bad one: '0 1 2', link [-10001: malformed JSON], module [-10001: malformed JSON]
count: false, link [-10001: malformed JSON], module [-10001: malformed JSON]
seek: false, link [-10001: malformed JSON], module [-10001: malformed JSON]
single field: false, link [-10001: malformed JSON], module [-10001: malformed JSON]
count of a good result: 5, link [0: ], module [0: ]
row with T: false, link [-9999: Test hook: qcl_get_data returned -1], module [-9999: Test hook: qcl_get_data returned -1]
single field T: false, link [-9999: Test hook: qcl_get_data returned -1], module [-9999: Test hook: qcl_get_data returned -1]
then: ID 2, 2 bytes
row with W: false, link [-9999: Test hook: qcl_get_data returned -1], module [-9999: Test hook: qcl_get_data returned -1]
single field W: false, link [-9999: Test hook: qcl_get_data returned -1], module [-9999: Test hook: qcl_get_data returned -1]
then: ID 2, 9002 bytes
