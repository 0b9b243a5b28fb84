--TEST--
PDO_QK: a failing statement of a text fails exec(), query() and execute() themselves; the statements before it keep their effect, those after it do not run
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'TF_ROWS', 'A INTEGER');
function values(PDO $db) { return implode(',', $db->query('SELECT A FROM TF_ROWS ORDER BY A')->fetchAll(PDO::FETCH_COLUMN)); }
function failure($what, $fn) {
    try {
        $result = $fn();
        echo "$what: no exception, ", var_export($result, true), "\n";
    } catch (PDOException $e) {
        $parts = pdoqk_parse_error(substr($e->getMessage(), strpos($e->getMessage(), ': ') + 2));
        echo "$what: ", $e->getCode(), " ", $parts === null ? $e->getMessage() : $parts['message'] . " [" . $parts['native'] . "]", "\n";
    }
}

failure('exec', function () use ($db) {
    return $db->exec('INSERT INTO TF_ROWS VALUES (10); INSERT INTO NO_SUCH_TABLE VALUES (1); INSERT INTO TF_ROWS VALUES (11)');
});
echo "rows: ", values($db), "\n";
failure('query', function () use ($db) {
    return $db->query('INSERT INTO TF_ROWS VALUES (12); SELECT NO_COL FROM TF_ROWS');
});
echo "rows: ", values($db), "\n";
failure('execute', function () use ($db) {
    $st = $db->prepare('INSERT INTO TF_ROWS VALUES (?); INSERT INTO NO_SUCH_TABLE VALUES (?)');
    return $st->execute(array(13, 1));
});
$st = $db->prepare('INSERT INTO TF_ROWS VALUES (?); UPDATE TF_ROWS SET A = abs(-9223372036854775807 - 1) WHERE A = ?; INSERT INTO TF_ROWS VALUES (99)');
failure('execute', function () use ($st) { return $st->execute(array(14, 10)); });
echo "rows: ", values($db), "\n";

// Silent mode: false, and the statement's SQLSTATE in errorInfo().
$db->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_SILENT);
var_dump($db->exec('INSERT INTO TF_ROWS VALUES (15); DROP TABLE NO_SUCH_TABLE; INSERT INTO TF_ROWS VALUES (16)'));
$info = $db->errorInfo();
$parts = pdoqk_parse_error($info[2]);
echo "errorInfo: ", $info[0], " ", $parts['message'], "\n";
$db->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_EXCEPTION);

// In a transaction the statements before the failure stay in it.
$db->beginTransaction();
failure('exec in a transaction', function () use ($db) { return $db->exec('INSERT INTO TF_ROWS VALUES (20); INSERT INTO NO_SUCH_TABLE VALUES (1)'); });
echo "rows: ", values($db), "\n";
$db->rollBack();
echo "rolled back: ", values($db), "\n";

// All statements succeed: exec() gives the first one's count as before.
var_dump($db->exec('INSERT INTO TF_ROWS VALUES (30), (31); DELETE FROM TF_ROWS WHERE A = 30'));
echo "rows: ", values($db), "\n";
?>
--EXPECT--
exec: HY000 General error: -10001 no such table: NO_SUCH_TABLE [-10001]
rows: 10
query: HY000 General error: -10001 no such column: NO_COL [-10001]
rows: 10,12
execute: HY000 General error: -10001 no such table: NO_SUCH_TABLE [-10001]
execute: HY000 General error: -10001 integer overflow [-10001]
rows: 10,12,13,14
bool(false)
errorInfo: HY000 no such table: NO_SUCH_TABLE
exec in a transaction: HY000 General error: -10001 no such table: NO_SUCH_TABLE [-10001]
rows: 10,12,13,14,15,20
rolled back: 10,12,13,14,15
int(2)
rows: 10,12,13,14,15,31
