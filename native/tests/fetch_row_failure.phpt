--TEST--
qk: a row the client fails to read in the middle of a result is reported by every fetching function (the client's error as the usual warning, FALSE), never taken for the end of the rows
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

// The client's error, whatever the family's warning makes of it.
set_error_handler(function ($no, $message) {
    if (!(error_reporting() & $no)) return true;
    $message = preg_replace('/^[a-z_]+\(\): /', '', $message);
    foreach (array('qcl_fetch_scroll', 'qcl_fetch') as $operation) {
        if ($message === qk_test_sql_warning($operation)) {
            // (the test hook names the entry point the family moves with)
            $message = "the client's error [" . qk_error() . "] " .
                       str_replace(array('qcl_fetch_scroll returned', 'qcl_fetch returned'), 'the move returned', qk_errormsg());
            break;
        }
    }
    echo "Warning: ", $message, "\n";
    return true;
});

$link = qk_test_connect();
qk_test_table($link, 'rf_t', 'id INTEGER, v VARCHAR(20)');
qk_test_exec($link, "INSERT INTO rf_t VALUES (1, '[1]'), (2, '[2]'), (3, '[3]'), (4, '[4'), (5, '[5]')");
// json() runs on each row as the cursor reaches it: row 4 fails.
$query = "SELECT id, v FROM rf_t WHERE json(v) <> ''";

$fetchers = array(
    'qk_fetch_array' => function ($r) { $row = qk_fetch_array($r); return $row === false ? false : $row['id']; },
    'qk_fetch_object' => function ($r) { $row = qk_fetch_object($r); return $row === false ? false : $row->id; },
    'qk_fetch_into' => function ($r) { $row = null; return qk_fetch_into($r, $row) === false ? false : $row[0]; },
    'qk_fetch_row' => function ($r) { return qk_fetch_row($r) ? qk_result($r, 1) : false; },
);
foreach ($fetchers as $name => $fetch) {
    echo "== $name\n";
    $r = qk_test_exec($link, $query);
    while (($id = $fetch($r)) !== false) echo "row $id\n";
    var_dump($id);
}

echo "== qk_result_all\n";
var_dump(qk_result_all(qk_test_exec($link, $query)));

// qk_result moves to the first row itself.
echo "\n== qk_result\n";
$r = qk_test_exec($link, $query);
putenv('QKQCL_TEST_FAIL=qcl_fetch_scroll=-1;qcl_fetch=-1');
var_dump(qk_result($r, 1));
putenv('QKQCL_TEST_FAIL=');

// The end of the rows stays silent.
echo "== end of the rows\n";
$r = qk_test_exec($link, "SELECT id FROM rf_t WHERE id < 3");
while (($row = qk_fetch_array($r)) !== false) echo "row ", $row['id'], "\n";
var_dump($row, qk_fetch_row($r));
?>
--EXPECT--
== qk_fetch_array
row 1
row 2
row 3
Warning: the client's error [-10001] malformed JSON
bool(false)
== qk_fetch_object
row 1
row 2
row 3
Warning: the client's error [-10001] malformed JSON
bool(false)
== qk_fetch_into
row 1
row 2
row 3
Warning: the client's error [-10001] malformed JSON
bool(false)
== qk_fetch_row
row 1
row 2
row 3
Warning: the client's error [-10001] malformed JSON
bool(false)
== qk_result_all
<table><tr><th>id</th><th>v</th></tr>
<tr><td>1</td><td>[1]</td></tr>
<tr><td>2</td><td>[2]</td></tr>
<tr><td>3</td><td>[3]</td></tr>
Warning: the client's error [-10001] malformed JSON
</table>
bool(false)

== qk_result
Warning: the client's error [-9999] Test hook: the move returned -1
bool(false)
== end of the rows
row 1
row 2
bool(false)
bool(false)
