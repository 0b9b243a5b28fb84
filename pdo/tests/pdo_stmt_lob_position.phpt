--TEST--
PDO_QK: a stream bound as a large object is sent from where the script left it
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PLP_DOCS', 'ID INTEGER, BODY CLOB');
$insert = $db->prepare('INSERT INTO PLP_DOCS (ID, BODY) VALUES (?, ?)');
$read = $db->prepare('SELECT BODY FROM PLP_DOCS WHERE ID = ?');

// Streams of known size (memory, a file) and of unknown size (a pipe), read
// in part by the script before the execution.
$file = tempnam(sys_get_temp_dir(), 'plp');
$cases = array(
    'memory, 5 of 10 read' => function () { $s = fopen('php://memory', 'w+'); fwrite($s, '0123456789'); fseek($s, 5); return $s; },
    'memory, all read' => function () { $s = fopen('php://memory', 'w+'); fwrite($s, '0123456789'); return $s; },
    'file, 3 of 10 read' => function () use ($file) { file_put_contents($file, 'abcdefghij'); $s = fopen($file, 'r'); fread($s, 3); return $s; },
    'pipe, 4 of 11 read' => function () { $s = popen('printf "from a pipe"', 'r'); fread($s, 4); return $s; },
    // 10000 bytes with 100 read: the rest goes in two pieces.
    'memory, 100 of 10000 read' => function () { $s = fopen('php://memory', 'w+'); fwrite($s, str_repeat('0123456789', 1000)); fseek($s, 100); return $s; },
);
$id = 0;
foreach ($cases as $what => $make) {
    $stream = $make();
    $insert->bindValue(1, ++$id, PDO::PARAM_INT);
    $insert->bindValue(2, $stream, PDO::PARAM_LOB);
    try {
        $insert->execute();
        $read->execute(array($id));
        $value = $read->fetchColumn();
        $read->closeCursor();
        echo "$what: ", strlen($value) > 20 ? strlen($value) . ' bytes, ' . pdoqk_show(substr($value, 0, 10)) . '...' : pdoqk_show($value), "\n";
    } catch (PDOException $e) {
        echo "$what: ", $e->getMessage(), "\n";
    }
}
unlink($file);
?>
--EXPECT--
memory, 5 of 10 read: "56789"
memory, all read: ""
file, 3 of 10 read: "defghij"
pipe, 4 of 11 read: " a pipe"
memory, 100 of 10000 read: 9900 bytes, "0123456789"...
