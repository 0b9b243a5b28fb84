--TEST--
PDO_QK: a row that fails to be read in the middle of a result fails the reading with the error, whichever way the rows are read
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PRF_T', 'ID INTEGER, V VARCHAR(20), NOTE CLOB');
foreach (array('[1]', '{"a":2}', '3', '{bad', '[5]') as $i => $v)
    $db->exec("INSERT INTO PRF_T VALUES (" . ($i + 1) . ", '$v', 'note " . ($i + 1) . "')");

// Where row 4 fails: SQLite's evaluation of a malformed JSON value, or the
// test client failing the fetch, or the first piece of the row's long value,
// once the script has seen row 3.
$sources = array(
    'malformed JSON' => array('SELECT ID, V FROM PRF_T WHERE json(V) IS NOT NULL', null),
    'failed fetch' => array('SELECT ID, V FROM PRF_T', 'qcl_fetch_scroll=-1'),
    'failed long value' => array('SELECT ID, NOTE FROM PRF_T', 'qcl_get_data2=-1'),
);
// Every row the script sees passes here.
$hook = null;
$seen = 0;
function pdoqk_row_seen($row) {
    global $hook, $seen;
    ++$seen;
    if ($row[0] == 3 && $hook !== null) putenv("QKQCL_TEST_FAIL=$hook");
    return $row;
}
$ways = array(
    'fetch' => function (PDOStatement $s) {
        while (($row = $s->fetch(PDO::FETCH_NUM)) !== false) pdoqk_row_seen($row);
    },
    'foreach' => function (PDOStatement $s) {
        $s->setFetchMode(PDO::FETCH_NUM);
        foreach ($s as $row) pdoqk_row_seen($row);
    },
    'fetchAll' => function (PDOStatement $s) {
        $s->fetchAll(PDO::FETCH_FUNC, function () { return pdoqk_row_seen(func_get_args()); });
    },
);
function pdoqk_error_text($text) {
    return preg_match('/^SQLSTATE\[(\w+)\]: [^:]*: (-?\d+) (.*) \(/s', $text, $m) ? "[$m[1]] $m[2] $m[3]" : $text;
}
foreach ($sources as $source => $case) {
    list($sql, $fail) = $case;
    foreach ($ways as $way => $read) {
        foreach (array('', 'scrollable ') as $kind) {
            $hook = $fail;
            $s = $db->prepare($sql, $kind === '' ? array() : array(PDO::ATTR_CURSOR => PDO::CURSOR_SCROLL));
            $s->execute();
            $seen = 0;
            try {
                $read($s);
                $end = 'no error';
            } catch (PDOException $e) {
                $end = pdoqk_error_text($e->getMessage());
            }
            putenv('QKQCL_TEST_FAIL');
            echo "$source, $kind$way: $seen rows, then $end\n";
        }
    }
}

// fetchAll in the other error modes: a warning, or the statement's code.
foreach (array(PDO::ERRMODE_WARNING => 'warning', PDO::ERRMODE_SILENT => 'silent') as $mode => $name) {
    $db->setAttribute(PDO::ATTR_ERRMODE, $mode);
    $warnings = array();
    set_error_handler(function ($no, $text) use (&$warnings) { $warnings[] = $text; return true; });
    $s = $db->query($sources['malformed JSON'][0]);
    $rows = $s->fetchAll(PDO::FETCH_NUM);
    restore_error_handler();
    echo "fetchAll, $name mode: ", count($rows), " rows, code ", $s->errorCode(), ", warnings: ",
         $warnings ? pdoqk_error_text(preg_replace('/^PDOStatement::fetchAll\(\): /', '', $warnings[0])) : 'none', "\n";
}
?>
--EXPECT--
malformed JSON, fetch: 3 rows, then [HY000] -10001 malformed JSON
malformed JSON, scrollable fetch: 3 rows, then [HY000] -10001 malformed JSON
malformed JSON, foreach: 3 rows, then [HY000] -10001 malformed JSON
malformed JSON, scrollable foreach: 3 rows, then [HY000] -10001 malformed JSON
malformed JSON, fetchAll: 3 rows, then [HY000] -10001 malformed JSON
malformed JSON, scrollable fetchAll: 3 rows, then [HY000] -10001 malformed JSON
failed fetch, fetch: 3 rows, then [HY000] -9999 Test hook: qcl_fetch_scroll returned -1
failed fetch, scrollable fetch: 3 rows, then [HY000] -9999 Test hook: qcl_fetch_scroll returned -1
failed fetch, foreach: 3 rows, then [HY000] -9999 Test hook: qcl_fetch_scroll returned -1
failed fetch, scrollable foreach: 3 rows, then [HY000] -9999 Test hook: qcl_fetch_scroll returned -1
failed fetch, fetchAll: 3 rows, then [HY000] -9999 Test hook: qcl_fetch_scroll returned -1
failed fetch, scrollable fetchAll: 3 rows, then [HY000] -9999 Test hook: qcl_fetch_scroll returned -1
failed long value, fetch: 3 rows, then [HY000] -9999 Test hook: qcl_get_data2 returned -1
failed long value, scrollable fetch: 3 rows, then [HY000] -9999 Test hook: qcl_get_data2 returned -1
failed long value, foreach: 3 rows, then [HY000] -9999 Test hook: qcl_get_data2 returned -1
failed long value, scrollable foreach: 3 rows, then [HY000] -9999 Test hook: qcl_get_data2 returned -1
failed long value, fetchAll: 3 rows, then [HY000] -9999 Test hook: qcl_get_data2 returned -1
failed long value, scrollable fetchAll: 3 rows, then [HY000] -9999 Test hook: qcl_get_data2 returned -1
fetchAll, warning mode: 3 rows, code HY000, warnings: [HY000] -10001 malformed JSON
fetchAll, silent mode: 3 rows, code HY000, warnings: none
