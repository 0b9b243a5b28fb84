--TEST--
PDO_QK: a parameter position past the statement's markers is refused and replaces no other value
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();

// 65537 would wrap to position 1 in 16 bits; 2 lies just past the one marker.
foreach (array(65537, 2) as $position) {
    $stmt = $db->prepare('SELECT ? AS a');
    $stmt->bindValue(1, 'intended');
    try {
        $bound = $stmt->bindValue($position, 'other') ? 'bound' : 'refused: ' . $stmt->errorCode();
    } catch (PDOException $e) {
        $bound = 'refused: ' . $e->getCode();
    }
    $stmt->execute();
    echo "position $position: $bound, value ", pdoqk_show($stmt->fetchColumn()), "\n";
}

// Values given to execute() count as positions too.
$stmt = $db->prepare('SELECT ? AS a');
try {
    $stmt->execute(array('one', 'two'));
    echo "two values for one marker: ", pdoqk_show($stmt->fetchColumn()), "\n";
} catch (PDOException $e) {
    echo "two values for one marker: refused: ", $e->getCode(), "\n";
}

// Every marker can still be bound.
$stmt = $db->prepare('SELECT ? AS a, ? AS b, ? AS c');
foreach (array(1 => 'x', 2 => 'y', 3 => 'z') as $position => $value) $stmt->bindValue($position, $value);
$stmt->execute();
echo "three markers: ", pdoqk_show($stmt->fetch(PDO::FETCH_NUM)), "\n";
?>
--EXPECT--
position 65537: refused: HY093, value "intended"
position 2: refused: HY093, value "intended"
two values for one marker: refused: HY093
three markers: ["x","y","z"]
