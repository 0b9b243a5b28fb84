--TEST--
PDO_QK: an output parameter's length past what the client takes is refused with an error
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PIL_T', 'ID INTEGER, TXT VARCHAR(40)');
$stmt = $db->prepare('INSERT INTO PIL_T (ID, TXT) VALUES (?, ?)');

$value = 'v';
pdoqk_expect_failure('length PHP_INT_MAX', function () use ($stmt, &$value) {
    return $stmt->bindParam(2, $value, PDO::PARAM_STR | PDO::PARAM_INPUT_OUTPUT, PHP_INT_MAX);
}, 'qcl_bind_param', $stmt);

// The statement is still usable with a length the client takes.
$id = 1;
$value = 'fits';
var_dump($stmt->bindParam(1, $id, PDO::PARAM_INT),
         $stmt->bindParam(2, $value, PDO::PARAM_STR | PDO::PARAM_INPUT_OUTPUT, 40),
         $stmt->execute(), $value);
echo pdoqk_show($db->query('SELECT ID, TXT FROM PIL_T')->fetchAll(PDO::FETCH_NUM)), "\n";
?>
--EXPECT--
length PHP_INT_MAX: [HY000] label as expected, driver error
bool(true)
bool(true)
bool(true)
string(4) "fits"
[[1,"fits"]]
