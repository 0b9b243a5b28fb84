--TEST--
PDO_QK: statement errors reach the script through each error mode
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PE_T', 'ID INTEGER NOT NULL');
$stmt = $db->prepare('INSERT INTO PE_T (ID) VALUES (?)');

// Silent: false, the code and four items of errorInfo().
$db->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_SILENT);
var_dump($stmt->execute(array(null)));
$info = $stmt->errorInfo();
$parts = pdoqk_parse_error($info[2]);
echo "silent: ", $stmt->errorCode(), ", ", count($info), " items, native ", $info[1] < 0 ? 'negative' : $info[1],
     ", label ", $parts['label'], ", unit ", $parts['unit'] === pdoqk_unit('qk_stmt') ? 'as expected' : $parts['unit'], ", fourth ", $info[3] === pdoqk_pick('', 'HY000') ? 'as expected' : var_export($info[3], true), "\n";

// Warning: the same text as a warning.
$db->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_WARNING);
var_dump($stmt->execute(array(null)));

// Exception: a PDOException with the SQLSTATE as code and errorInfo attached.
$db->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_EXCEPTION);
try {
    $stmt->execute(array(null));
} catch (PDOException $e) {
    echo "exception: ", $e->getCode(), " ", count($e->errorInfo), " items\n";
}

// A success afterwards: errorInfo() no longer shows the earlier failure.
var_dump($stmt->execute(array(1)), $stmt->errorCode());
echo "after success: ", pdoqk_show($stmt->errorInfo()), " ", pdoqk_show($db->errorInfo()), "\n";
?>
--EXPECTF--
bool(false)
silent: HY000, 4 items, native negative, label qcl_execute, unit as expected, fourth as expected

Warning: PDOStatement::execute(): SQLSTATE[HY000]: General error: %i %s (qcl_execute[%i] at %s/qk_stmt:%d) in %s on line %d
bool(false)
exception: HY000 4 items
bool(true)
string(5) "00000"
after success: ["00000",null,null] ["00000",null,null]
