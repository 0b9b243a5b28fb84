--TEST--
PDO_QK: input-output parameters stay within their output buffers
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PIO_T', 'ID INTEGER, TXT VARCHAR(40)');
$stmt = $db->prepare('INSERT INTO PIO_T (ID, TXT) VALUES (?, ?)');

// A value up to the size hint goes in and comes back whole.
$id = 1;
$value = 'ten chars!';
$stmt->bindParam(1, $id, PDO::PARAM_INT);
$stmt->bindParam(2, $value, PDO::PARAM_STR | PDO::PARAM_INPUT_OUTPUT, 10);
var_dump($stmt->execute(), $value);

// NULL in, NULL out.
$id = 2;
$value = null;
var_dump($stmt->execute(), $value);

// A value longer than the buffer is refused, never cut.
$id = 3;
$value = str_repeat('x', 20);
pdoqk_expect_failure('value of 20 bytes, hint 10', function () use ($stmt) { $stmt->execute(); }, 'qcl_bind_param');
var_dump($value);

foreach ($db->query('SELECT ID, TXT FROM PIO_T ORDER BY ID', PDO::FETCH_NUM) as $row) echo pdoqk_show($row), "\n";

// A large object cannot be bound for output.
$lob = 'x';
pdoqk_expect_failure('LOB for output', function () use ($stmt, &$lob) {
    return $stmt->bindParam(2, $lob, PDO::PARAM_LOB | PDO::PARAM_INPUT_OUTPUT, 10);
}, "Can't bind a lob for output", $stmt);

// An output parameter whose described size is huge (a CLOB) needs a length;
// with one, it works.
pdoqk_table($db, 'PIO_C', 'ID INTEGER, BODY CLOB');
$db->exec("INSERT INTO PIO_C VALUES (1, 'abc')");
$find = $db->prepare('SELECT ID FROM PIO_C WHERE BODY = ?');
$body = 'abc';
pdoqk_expect_failure('CLOB for output without a length', function () use ($find, &$body) {
    return $find->bindParam(1, $body, PDO::PARAM_STR | PDO::PARAM_INPUT_OUTPUT);
}, 'qcl_bind_param', $find);
var_dump($find->bindParam(1, $body, PDO::PARAM_STR | PDO::PARAM_INPUT_OUTPUT, 100), $find->execute(), $find->fetchColumn(), $body);
?>
--EXPECT--
bool(true)
string(10) "ten chars!"
bool(true)
NULL
value of 20 bytes, hint 10: [HY000] label as expected, driver error
string(20) "xxxxxxxxxxxxxxxxxxxx"
[1,"ten chars!"]
[2,null]
LOB for output: [HY000] label as expected, driver error
CLOB for output without a length: [HY000] label as expected, driver error
bool(true)
bool(true)
int(1)
string(3) "abc"
