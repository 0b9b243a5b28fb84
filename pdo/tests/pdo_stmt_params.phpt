--TEST--
PDO_QK: parameters bound by position and by name, types, nulls and failures of binding
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PP_VALUES', 'ID INTEGER, TXT VARCHAR(30), NUM DECIMAL(10,2)');

// By position, by reference: an integer is sent as its text and the variable keeps that text.
$stmt = $db->prepare('INSERT INTO PP_VALUES (ID, TXT, NUM) VALUES (?, ?, ?)');
$id = 42;
$txt = 'forty-two';
$num = 4.25;
$stmt->bindParam(1, $id, PDO::PARAM_INT);
$stmt->bindParam(2, $txt);
$stmt->bindParam(3, $num);
var_dump($stmt->execute(), $stmt->rowCount());
var_dump($id, $num);

// The same statement again with other values.
$id = 43;
$txt = null;
$num = '1.5';
var_dump($stmt->execute());

// By name, and by values given to execute().
$stmt = $db->prepare('INSERT INTO PP_VALUES (ID, TXT, NUM) VALUES (:id, :txt, :num)');
$stmt->bindValue(':id', 44, PDO::PARAM_INT);
$stmt->bindValue(':txt', 'named');
$stmt->bindValue(':num', null, PDO::PARAM_NULL);
var_dump($stmt->execute());
var_dump($stmt->execute(array(':id' => 45, ':txt' => "it's", ':num' => 0)));
$stmt = $db->prepare('INSERT INTO PP_VALUES (ID, TXT) VALUES (?, ?)');
$stmt->bindValue(1, 46, PDO::PARAM_INT);
$stmt->bindValue(2, false, PDO::PARAM_BOOL);
var_dump($stmt->execute());
var_dump($stmt->execute(array(47, true)));

// DECIMAL comes back as a string in pdo8 and pdo5 and as a float in pdo7.
foreach ($db->query('SELECT ID, TXT, NUM FROM PP_VALUES ORDER BY ID', PDO::FETCH_NUM) as $row) {
    echo pdoqk_show(array($row[0], $row[1], $row[2] === null ? null : (float)$row[2])), " ",
         $row[2] === null || gettype($row[2]) === pdoqk_pick('string', 'double', 'string') ? 'typed as expected' : gettype($row[2]), "\n";
}

// A marker that occurs twice: the pdo7 and pdo5 trees bind both positions to one name;
// with PHP 8 the PDO layer binds the first position only, and the client
// refuses to execute with the second one unbound.
$stmt = $db->prepare('SELECT COUNT(*) FROM PP_VALUES WHERE ID = :v OR ID = :v + 1');
try {
    $stmt->bindValue(':v', 44, PDO::PARAM_INT);
    $stmt->execute();
    $result = 'count ' . $stmt->fetchColumn();
} catch (PDOException $e) {
    $result = 'refused: ' . $e->getCode();
}
echo "repeated name: ", $result === pdoqk_pick('refused: HY000', 'count 2') ? 'as expected' : $result, "\n";

// Unknown names and statement parameters are refused with an error.
$stmt = $db->prepare('SELECT TXT FROM PP_VALUES WHERE ID = :id');
// pdo8: the PDO layer knows the names; pdo7 and pdo5: the driver looks them up.
ob_start();
pdoqk_expect_failure('unknown name', function () use ($stmt) { return $stmt->bindValue(':nope', 1); },
                     pdoqk_pick(null, "Can't bind by name"), $stmt);
$seen = ob_get_clean();
echo $seen === pdoqk_pick("unknown name: SQLSTATE[HY093]: Invalid parameter number: parameter was not defined\n",
                          "unknown name: [HY000] label as expected, driver error\n") ? "unknown name: refused as expected\n" : $seen;
pdoqk_expect_failure('statement as parameter', function () use ($stmt) { return $stmt->bindValue(':id', 1, PDO::PARAM_STMT); },
                     'qcl_bind_param', $stmt);

// More named markers than the driver's fixed list of positions holds.
$names = array();
for ($i = 1; $i <= 101; $i++) $names[] = ":m$i";
$stmt = $db->prepare('SELECT COUNT(*) FROM PP_VALUES WHERE ID IN (' . implode(', ', $names) . ')');
foreach ($names as $i => $name) $stmt->bindValue($name, 40 + $i, PDO::PARAM_INT);
$stmt->execute();
echo "101 named markers: ", $stmt->fetchColumn(), "\n";

// Rebinding one parameter keeps the others bound.
$stmt = $db->prepare('SELECT COUNT(*) FROM PP_VALUES WHERE ID >= ? AND ID <= ?');
$stmt->bindValue(1, 42);
$stmt->bindValue(2, 43);
$stmt->execute();
echo "first range: ", $stmt->fetchColumn(), "\n";
$stmt->bindValue(2, 47);
$stmt->execute();
echo "second range: ", $stmt->fetchColumn(), "\n";
?>
--EXPECT--
bool(true)
int(1)
string(2) "42"
string(4) "4.25"
bool(true)
bool(true)
bool(true)
bool(true)
bool(true)
[42,"forty-two",4.25] typed as expected
[43,null,1.5] typed as expected
[44,"named",null] typed as expected
[45,"it's",0] typed as expected
[46,"",null] typed as expected
[47,"1",null] typed as expected
repeated name: as expected
unknown name: refused as expected
statement as parameter: [HY000] label as expected, driver error
101 named markers: 6
first range: 2
second range: 6
