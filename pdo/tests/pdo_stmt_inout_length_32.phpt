--TEST--
PDO_QK: output-parameter lengths past 32 bits are refused where the client's lengths have 32 bits, not wrapped onto another length
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
require __DIR__ . '/qk.inc';
if (pdoqk_length_bits() != 32) die("skip the client's lengths have 64 bits here");
?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PIL32_T', 'ID INTEGER, TXT VARCHAR(40)');
$stmt = $db->prepare('INSERT INTO PIL32_T (ID, TXT) VALUES (?, ?)');

// Each length, cut to 32 bits, would be another one: a small buffer that the
// value overruns, or a negative length.
$lengths = array(
    '2^32 + 5 (5 in 32 bits)' => 4294967301,
    '2^32 + 40 (40 in 32 bits)' => 4294967336,
    '2^31 (negative in 32 bits)' => 2147483648,
    '2^31 - 1 (no room for the zero byte)' => 2147483647,
);
$value = 'a value longer than five bytes';
foreach ($lengths as $what => $length) {
    pdoqk_expect_failure($what, function () use ($stmt, &$value, $length) {
        return $stmt->bindParam(2, $value, PDO::PARAM_STR | PDO::PARAM_INPUT_OUTPUT, $length);
    }, 'qcl_bind_param', $stmt);
}

// The statement still takes a length the client takes, and the value is whole.
$id = 1;
var_dump($stmt->bindParam(1, $id, PDO::PARAM_INT),
         $stmt->bindParam(2, $value, PDO::PARAM_STR | PDO::PARAM_INPUT_OUTPUT, 40),
         $stmt->execute(), $value);
echo pdoqk_show($db->query('SELECT ID, TXT FROM PIL32_T')->fetchAll(PDO::FETCH_NUM)), "\n";
?>
--EXPECT--
2^32 + 5 (5 in 32 bits): [HY000] label as expected, driver error
2^32 + 40 (40 in 32 bits): [HY000] label as expected, driver error
2^31 (negative in 32 bits): [HY000] label as expected, driver error
2^31 - 1 (no room for the zero byte): [HY000] label as expected, driver error
bool(true)
bool(true)
bool(true)
string(30) "a value longer than five bytes"
[[1,"a value longer than five bytes"]]
