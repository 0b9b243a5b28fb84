--TEST--
PDO_QK: a result whose columns could not be counted or described gives no rows, and the statement stays usable
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect(array(PDO::ATTR_ERRMODE => PDO::ERRMODE_SILENT));
pdoqk_table($db, 'PD_ROWS', 'ID INTEGER, NOTE CLOB, NAME VARCHAR(10)');
$db->exec("INSERT INTO PD_ROWS VALUES (7, 'long note', 'seven')");

// The first execution fails at the named client call; the rows are then
// asked for, then the statement is executed again without the failure.
foreach (array('qcl_number_columns', 'qcl_desc_column', 'qcl_col_attr', 'qcl_bind_col') as $call) {
    $stmt = $db->prepare('SELECT ID, NAME, NOTE FROM PD_ROWS');
    putenv("QKQCL_TEST_FAIL=$call=-1");
    $executed = $stmt->execute();
    putenv('QKQCL_TEST_FAIL=');
    $first = $stmt->fetch(PDO::FETCH_ASSOC);
    $error = $stmt->errorInfo();
    $meta = $stmt->getColumnMeta(0);
    $again = $stmt->execute();
    $rows = $stmt->fetchAll(PDO::FETCH_ASSOC);
    printf("%s: execute %s, fetch %s (%s), meta %s; again %s, %s\n", $call, var_export($executed, true),
           var_export($first, true), $error[0], $meta === false ? 'false' : 'array',
           var_export($again, true), $rows ? pdoqk_show($rows) : var_export($rows, true) . ' ' . $stmt->errorCode());
}
?>
--EXPECT--
qcl_number_columns: execute false, fetch false (00000), meta false; again true, [{"ID":7,"NAME":"seven","NOTE":"long note"}]
qcl_desc_column: execute false, fetch false (HY000), meta false; again true, array (
) HY000
qcl_col_attr: execute false, fetch false (HY000), meta false; again true, array (
) HY000
qcl_bind_col: execute false, fetch false (HY000), meta false; again true, array (
) HY000
