--TEST--
PDO_QK: every fetch orientation on a scrollable cursor, and PDO's fetch modes
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PF_ROWS', 'ID INTEGER, NAME VARCHAR(10), GRP VARCHAR(1)');
$db->exec("INSERT INTO PF_ROWS VALUES (1, 'one', 'a'), (2, 'two', 'a'), (3, 'three', 'b'), (4, 'four', 'b'), (5, 'five', 'b')");

$stmt = $db->prepare('SELECT ID FROM PF_ROWS ORDER BY ID', array(PDO::ATTR_CURSOR => PDO::CURSOR_SCROLL));
$stmt->execute();
$moves = array(
    'NEXT' => array(PDO::FETCH_ORI_NEXT, 0), 'LAST' => array(PDO::FETCH_ORI_LAST, 0),
    'PRIOR' => array(PDO::FETCH_ORI_PRIOR, 0), 'FIRST' => array(PDO::FETCH_ORI_FIRST, 0),
    'ABS 4' => array(PDO::FETCH_ORI_ABS, 4), 'REL -2' => array(PDO::FETCH_ORI_REL, -2),
    'REL 1' => array(PDO::FETCH_ORI_REL, 1), 'ABS 9' => array(PDO::FETCH_ORI_ABS, 9),
);
foreach ($moves as $what => $move) {
    $row = $stmt->fetch(PDO::FETCH_NUM, $move[0], $move[1]);
    echo "$what: ", $row === false ? 'false' : $row[0], "\n";
}

// An orientation outside PDO's list.
$stmt->execute();
$db->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_SILENT);
var_dump($stmt->fetch(PDO::FETCH_NUM, 6));
var_dump($stmt->errorCode());
$db->setAttribute(PDO::ATTR_ERRMODE, PDO::ERRMODE_EXCEPTION);

$q = 'SELECT ID, NAME, GRP FROM PF_ROWS ORDER BY ID';
echo "ASSOC: ", pdoqk_show($db->query($q)->fetch(PDO::FETCH_ASSOC)), "\n";
echo "NUM: ", pdoqk_show($db->query($q)->fetch(PDO::FETCH_NUM)), "\n";
echo "BOTH: ", pdoqk_show($db->query($q)->fetch(PDO::FETCH_BOTH)), "\n";
echo "OBJ: ", pdoqk_show($db->query($q)->fetch(PDO::FETCH_OBJ)), "\n";
echo "NAMED: ", pdoqk_show($db->query('SELECT ID, NAME AS ID FROM PF_ROWS ORDER BY 1')->fetch(PDO::FETCH_NAMED)), "\n";
$lazy = $db->query($q)->fetch(PDO::FETCH_LAZY);
echo "LAZY: ", $lazy->NAME, " ", $lazy->NAME, " ", $lazy[0], "\n";
echo "COLUMN: ", pdoqk_show($db->query($q)->fetchAll(PDO::FETCH_COLUMN, 1)), "\n";
echo "KEY_PAIR: ", pdoqk_show($db->query('SELECT ID, NAME FROM PF_ROWS ORDER BY ID')->fetchAll(PDO::FETCH_KEY_PAIR)), "\n";
echo "GROUP: ", pdoqk_show($db->query('SELECT GRP, NAME FROM PF_ROWS ORDER BY ID')->fetchAll(PDO::FETCH_GROUP | PDO::FETCH_COLUMN)), "\n";
echo "UNIQUE: ", pdoqk_show($db->query('SELECT NAME, ID FROM PF_ROWS ORDER BY ID')->fetchAll(PDO::FETCH_UNIQUE | PDO::FETCH_COLUMN)), "\n";
echo "FUNC: ", pdoqk_show($db->query($q)->fetchAll(PDO::FETCH_FUNC, function ($id, $name) { return "$id=$name"; })), "\n";

class row_item { public $ID, $NAME, $GRP; }
$item = $db->query($q)->fetchObject('row_item');
echo "CLASS: ", get_class($item), " ", $item->NAME, "\n";
$into = new row_item();
$stmt = $db->query($q);
$stmt->setFetchMode(PDO::FETCH_INTO, $into);
$stmt->fetch();
$stmt->fetch();
echo "INTO: ", $into->NAME, "\n";

$stmt = $db->query($q);
$stmt->bindColumn(1, $bound_id);
$stmt->bindColumn('NAME', $bound_name);
$stmt->fetch(PDO::FETCH_BOUND);
echo "BOUND: ", var_export($bound_id, true), " ", $bound_name, "\n";

foreach ($db->query('SELECT NAME FROM PF_ROWS WHERE ID > 3 ORDER BY ID') as $row) echo "iterated: ", $row['NAME'], "\n";
var_dump($db->query('SELECT NAME FROM PF_ROWS WHERE ID > 5')->fetch());

// Re-executing closes the open cursor and starts the rows again.
$stmt = $db->prepare('SELECT ID FROM PF_ROWS WHERE ID <= ? ORDER BY ID');
$stmt->execute(array(2));
$stmt->fetch();
$stmt->execute(array(3));
echo "re-executed: ", pdoqk_show($stmt->fetchAll(PDO::FETCH_COLUMN)), "\n";
$stmt->closeCursor();
$stmt->execute(array(1));
echo "after closeCursor: ", pdoqk_show($stmt->fetchAll(PDO::FETCH_COLUMN)), "\n";
?>
--EXPECTF--
NEXT: 1
LAST: 5
PRIOR: 4
FIRST: 1
ABS 4: 4
REL -2: 2
REL 1: 3
ABS 9: false
bool(false)
string(5) "HY106"
ASSOC: {"ID":1,"NAME":"one","GRP":"a"}
NUM: [1,"one","a"]
BOTH: {"ID":1,"0":1,"NAME":"one","1":"one","GRP":"a","2":"a"}
OBJ: {"ID":1,"NAME":"one","GRP":"a"}
NAMED: {"ID":[1,"one"]}
LAZY: one one 1
COLUMN: ["one","two","three","four","five"]
KEY_PAIR: {"1":"one","2":"two","3":"three","4":"four","5":"five"}
GROUP: {"a":["one","two"],"b":["three","four","five"]}
UNIQUE: {"one":1,"two":2,"three":3,"four":4,"five":5}
FUNC: ["1=one","2=two","3=three","4=four","5=five"]
CLASS: row_item one
INTO: two
BOUND: '1' one
iterated: four
iterated: five
bool(false)
re-executed: [1,2,3]
after closeCursor: [1]
