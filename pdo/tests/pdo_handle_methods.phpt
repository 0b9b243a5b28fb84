--TEST--
PDO_QK: quoting, last insert id, connection attributes and statement attributes
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();

// Quoting: single quotes doubled, nothing else touched.
foreach (array("it's", '', "''", 'back\\slash "dq"', "nul\0byte") as $text) {
    echo pdoqk_show($db->quote($text)), "\n";
}
pdoqk_table($db, 'PH_QUOTE', 'TXT VARCHAR(40)');
$db->exec('INSERT INTO PH_QUOTE VALUES (' . $db->quote("O'Brien; DROP TABLE PH_QUOTE --") . ')');
var_dump($db->query('SELECT TXT FROM PH_QUOTE')->fetchColumn());

// Last insert id: the identity of the last insert, "0" without one.
pdoqk_table($db, 'PH_IDS', 'ID INTEGER IDENTITY(1,1), NAME VARCHAR(10)');
$db->exec("INSERT INTO PH_IDS (NAME) VALUES ('a')");
$db->exec("INSERT INTO PH_IDS (NAME) VALUES ('b')");
var_dump($db->lastInsertId());
$fresh = pdoqk_connect();
var_dump($fresh->lastInsertId());
$info = $fresh->errorInfo();
$parts = pdoqk_parse_error((string)$info[2]);
echo "no identity: ", $info[0], " ", $parts ? $parts['label'] : var_export($info, true), "\n";
putenv('QKQCL_TEST_FAIL=qcl_alloc_stmt=-1');
pdoqk_expect_failure('last id without a statement handle', function () use ($db) { $db->lastInsertId(); }, 'insert id');
putenv('QKQCL_TEST_FAIL');

// Attributes read from the client.
var_dump($db->getAttribute(PDO::ATTR_AUTOCOMMIT));
foreach (array('SERVER_VERSION', 'CLIENT_VERSION', 'SERVER_INFO', 'CONNECTION_STATUS') as $name) {
    $value = $db->getAttribute(constant("PDO::ATTR_$name"));
    echo "$name: ", is_string($value) && $value !== '' ? 'text' : var_export($value, true), "\n";
}
echo "driver: ", $db->getAttribute(PDO::ATTR_DRIVER_NAME), "\n";

// CHARSET: set in any letter case; other texts fail and change nothing.
var_dump($db->setAttribute(PDO::CHARSET, 'gbk'), $db->getAttribute(PDO::CHARSET));
var_dump($db->setAttribute(PDO::CHARSET, 'latin1'), $db->getAttribute(PDO::CHARSET));
var_dump($db->setAttribute(PDO::CHARSET, 42), $db->getAttribute(PDO::CHARSET));
putenv('QKQCL_TEST_FAIL=qcl_set_con_attr=-1');
var_dump($db->setAttribute(PDO::CHARSET, 'UTF8'), $db->getAttribute(PDO::CHARSET));
putenv('QKQCL_TEST_FAIL');
var_dump($db->setAttribute(PDO::CHARSET, 'Utf8'), $db->getAttribute(PDO::CHARSET));

// Another attribute fails without raising anything; pdo8 keeps "IM001" for errorInfo().
var_dump($db->setAttribute(PDO::ATTR_PREFETCH, 10));
$db->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_SILENT);
$db->prepare('SELEC 1');
$info = $db->errorInfo();
echo "fourth item: ", var_export($info[3], true), " as expected: ", $info[3] === pdoqk_pick('IM001', 'HY000') ? 'yes' : 'no', "\n";
$db->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_EXCEPTION);

// Statement attributes: the cursor name, and nothing else.
$stmt = $db->prepare('SELECT TXT FROM PH_QUOTE');
var_dump($stmt->setAttribute(PDO::ATTR_CURSOR_NAME, 'MY_CURSOR'));
var_dump($stmt->getAttribute(PDO::ATTR_CURSOR_NAME));
var_dump($stmt->setAttribute(PDO::ATTR_PREFETCH, 1));
var_dump($stmt->getAttribute(PDO::ATTR_PREFETCH));
// A failed read answers "not answered": the PDO layer reports an unsupported
// attribute, while the statement's record names the client's failure.
putenv('QKQCL_TEST_FAIL=qcl_get_cursor_name=-1');
pdoqk_expect_failure('cursor name read', function () use ($stmt) { $stmt->getAttribute(PDO::ATTR_CURSOR_NAME); });
$info = $stmt->errorInfo();
$parts = pdoqk_parse_error($info[2]);
echo "cursor name read recorded: ", $parts['label'] === pdoqk_pick('SQLGetCursorName', 'qcl_get_cursor_name') ? 'as expected' : $parts['label'], "\n";
putenv('QKQCL_TEST_FAIL=qcl_set_cursor_name=-1');
pdoqk_expect_failure('cursor name set', function () use ($stmt) { $stmt->setAttribute(PDO::ATTR_CURSOR_NAME, 'C2'); },
                  pdoqk_pick('SQLSetCursorName', 'qcl_set_cursor_name'));
putenv('QKQCL_TEST_FAIL');
?>
--EXPECTF--
"'it''s'"
"''"
"''''''"
"'back\\slash \"dq\"'"
"'nul\u0000byte'"
string(31) "O'Brien; DROP TABLE PH_QUOTE --"
string(1) "2"
string(1) "0"
no identity: HY000 insert id
last id without a statement handle: [HY000] label as expected, client error
bool(true)
SERVER_VERSION: text
CLIENT_VERSION: text
SERVER_INFO: text
CONNECTION_STATUS: text
driver: qk
bool(true)
string(3) "GBK"
bool(false)
string(3) "GBK"
bool(false)
string(3) "GBK"
bool(false)
string(3) "GBK"
bool(true)
string(4) "UTF8"
bool(false)
fourth item: %s as expected: yes
bool(true)
string(9) "MY_CURSOR"
bool(false)
bool(false)
cursor name read: SQLSTATE[IM001]: Driver does not support this function: driver doesn't support getting that attribute
cursor name read recorded: as expected
cursor name set: [HY000] label as expected, client error
