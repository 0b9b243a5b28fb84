--TEST--
PDO_QK: preparation, direct execution, backquoted names and refused texts
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PX_ITEMS', 'ID INTEGER, NAME VARCHAR(20)');

// exec() returns the number of affected rows; a statement touching none gives 0.
var_dump($db->exec("INSERT INTO PX_ITEMS VALUES (1, 'one')"));
var_dump($db->exec("INSERT INTO PX_ITEMS VALUES (2, 'two'), (3, 'three')"));
var_dump($db->exec('UPDATE PX_ITEMS SET NAME = NAME WHERE ID > 1'));
var_dump($db->exec('DELETE FROM PX_ITEMS WHERE ID = 99'));
var_dump($db->exec('CREATE TABLE PX_OTHER (A INTEGER)'));

// Backquoted names become delimited identifiers; a backquote in a literal stays.
$stmt = $db->query("SELECT `NAME` FROM `PX_ITEMS` WHERE `ID` = 1 OR `NAME` = 'x`y'");
var_dump($stmt->fetchColumn());
var_dump($db->exec("UPDATE `PX_ITEMS` SET `NAME` = 'it''s `1`' WHERE `ID` = 1"));
var_dump($db->query('SELECT NAME FROM PX_ITEMS WHERE ID = 1')->fetchColumn());
// A double quote inside a backquoted name stays part of that one name.
$stmt = $db->query('SELECT ID AS `a"; DROP TABLE PX_ITEMS; --` FROM PX_ITEMS WHERE ID = 1 /* ` in a comment */');
var_dump(key($stmt->fetch(PDO::FETCH_ASSOC)));

// Texts the rewrite refuses.
pdoqk_expect_failure('prepare, unterminated backquote', function () use ($db) { $db->prepare('SELECT `ID FROM PX_ITEMS'); },
                  'qk_handle_preparer: Integrated syntax item!');
pdoqk_expect_failure('exec, unterminated backquote', function () use ($db) { $db->exec('DELETE FROM `PX_ITEMS'); },
                  'qk_handle_direct: Integrated syntax item!');

// Markers: positional and named.
$stmt = $db->prepare('SELECT NAME FROM PX_ITEMS WHERE ID = ?');
$stmt->execute(array(2));
var_dump($stmt->fetchColumn());
$stmt = $db->prepare('SELECT NAME FROM PX_ITEMS WHERE ID = :id');
$stmt->execute(array(':id' => 3));
var_dump($stmt->fetchColumn());

// Failures of the client, in the connection's record after a failed prepare.
pdoqk_expect_failure('prepare of a bad text', function () use ($db) { $db->prepare('SELEC 1'); },
                  pdoqk_pick('SQLPrepare', 'qcl_prepare'));
$db->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_SILENT);
var_dump($db->prepare('SELEC 1'));
$info = $db->errorInfo();
$parts = pdoqk_parse_error($info[2]);
echo "errorInfo: ", count($info), " items, ", $info[0], ", native ", $info[1] === $parts['native'] ? 'repeated' : 'differs',
     ", label ", $parts['label'] === pdoqk_pick('SQLPrepare', 'qcl_prepare') ? 'as expected' : $parts['label'],
     ", fourth ", $info[3] === pdoqk_pick('', 'HY000') ? 'as expected' : var_export($info[3], true), "\n";
var_dump($db->exec('DELETE FROM NO_SUCH_TABLE'));
$info = $db->errorInfo();
$parts = pdoqk_parse_error($info[2]);
echo "exec failure: ", $info[0], " ", $parts['label'] === pdoqk_pick('SQLExecDirect', 'qcl_exec_direct') ? 'label as expected' : $parts['label'],
     ", unit ", $parts['unit'] === pdoqk_unit('qk_driver') ? 'as expected' : $parts['unit'], "\n";
$db->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_EXCEPTION);

// A placeholder error of the PDO layer.
pdoqk_expect_failure('mixed markers', function () use ($db) { $db->prepare('SELECT * FROM PX_ITEMS WHERE ID = ? AND NAME = :n'); });

// A zero byte would cut the text short: refused.
pdoqk_expect_failure('zero byte', function () use ($db) { $db->exec("DELETE FROM PX_ITEMS\0 WHERE ID = 1"); },
                  pdoqk_pick('SQLExecDirect', 'qcl_exec_direct'));
var_dump((int)$db->query('SELECT COUNT(*) FROM PX_ITEMS')->fetchColumn());

// The client refusing a scrollable cursor fails the prepare and leaves no statement.
putenv('QKQCL_TEST_FAIL=qcl_set_stmt_attr=-1');
pdoqk_expect_failure('scrollable refused', function () use ($db) {
    $db->prepare('SELECT ID FROM PX_ITEMS', array(PDO::ATTR_CURSOR => PDO::CURSOR_SCROLL));
}, pdoqk_pick('SQLSetStmtAttr: SQL_ATTR_CURSOR_SCROLLABLE', 'qcl_set_stmt_attr: ZSQL_ATTR_CURSOR_SCROLLABLE'));
putenv('QKQCL_TEST_FAIL=qcl_alloc_stmt=-1');
pdoqk_expect_failure('exec, no statement handle', function () use ($db) { $db->exec('DELETE FROM PX_ITEMS WHERE ID = 9'); },
                  pdoqk_pick('SQLAllocHandle: STMT', 'qcl_alloc_stmt: STMT'));
pdoqk_expect_failure('prepare, no statement handle', function () use ($db) { $db->prepare('SELECT 1'); },
                  pdoqk_pick('SQLAllocStmt', 'qcl_alloc_stmt'));
// A statement the client answers with "no data" touched no row: 0 in every tree.
putenv('QKQCL_TEST_FAIL=qcl_exec_direct=100');
var_dump($db->exec('DELETE FROM PX_ITEMS'));
putenv('QKQCL_TEST_FAIL');
var_dump((int)$db->query('SELECT COUNT(*) FROM PX_ITEMS')->fetchColumn());
?>
--EXPECT--
int(1)
int(2)
int(2)
int(0)
int(0)
string(3) "one"
int(1)
string(8) "it's `1`"
string(27) "a"; DROP TABLE PX_ITEMS; --"
prepare, unterminated backquote: [HY000] label as expected, driver error
exec, unterminated backquote: [HY000] label as expected, driver error
string(3) "two"
string(5) "three"
prepare of a bad text: [HY000] label as expected, client error
bool(false)
errorInfo: 4 items, HY000, native repeated, label as expected, fourth as expected
bool(false)
exec failure: HY000 label as expected, unit as expected
mixed markers: SQLSTATE[HY093]: Invalid parameter number: mixed named and positional parameters
zero byte: [HY000] label as expected, driver error
int(3)
scrollable refused: [HY000] label as expected, client error
exec, no statement handle: [HY000] label as expected, client error
prepare, no statement handle: [HY000] label as expected, client error
int(0)
int(3)
