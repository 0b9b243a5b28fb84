--TEST--
PDO_QK: a scrollable cursor asked for positions and moves past the client's range ends past the rows, never on another row
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PSR_ROWS', 'ID INTEGER');
$db->exec('INSERT INTO PSR_ROWS VALUES (1), (2), (3)');
$stmt = $db->prepare('SELECT ID FROM PSR_ROWS ORDER BY ID', array(PDO::ATTR_CURSOR => PDO::CURSOR_SCROLL));
$stmt->execute();

// Each case: the row the cursor stands on first, the move, and the move after
// it, which shows whether the cursor ended past the last row (PRIOR gives 3)
// or before the first (NEXT gives 1). Offsets of 2^32 and more wrap onto a
// small number where the client's offsets have 32 bits; a relative move by
// the largest integer overflows the sum of position and offset.
$min = -PHP_INT_MAX - 1;
$cases = array(
    'ABS 2^32+1'       => array(2, PDO::FETCH_ORI_ABS, 4294967297, PDO::FETCH_ORI_PRIOR),
    'ABS -(2^32+1)'    => array(2, PDO::FETCH_ORI_ABS, -4294967297, PDO::FETCH_ORI_NEXT),
    'REL 2^32'         => array(2, PDO::FETCH_ORI_REL, 4294967296, PDO::FETCH_ORI_PRIOR),
    'REL -2^32'        => array(2, PDO::FETCH_ORI_REL, -4294967296, PDO::FETCH_ORI_NEXT),
    'REL 2^32-1'       => array(2, PDO::FETCH_ORI_REL, 4294967295, PDO::FETCH_ORI_PRIOR),
    'ABS PHP_INT_MAX'  => array(2, PDO::FETCH_ORI_ABS, PHP_INT_MAX, PDO::FETCH_ORI_PRIOR),
    'ABS least int'    => array(2, PDO::FETCH_ORI_ABS, $min, PDO::FETCH_ORI_NEXT),
    'REL PHP_INT_MAX'  => array(1, PDO::FETCH_ORI_REL, PHP_INT_MAX, PDO::FETCH_ORI_PRIOR),
    'REL least int'    => array(3, PDO::FETCH_ORI_REL, $min, PDO::FETCH_ORI_NEXT),
    // moves within the range still reach their rows
    'REL 1'            => array(2, PDO::FETCH_ORI_REL, 1, PDO::FETCH_ORI_PRIOR),
    'ABS -1'           => array(1, PDO::FETCH_ORI_ABS, -1, PDO::FETCH_ORI_PRIOR),
);
$names = array(PDO::FETCH_ORI_PRIOR => 'PRIOR', PDO::FETCH_ORI_NEXT => 'NEXT');
foreach ($cases as $what => $case) {
    list($start, $orientation, $offset, $then) = $case;
    $stmt->fetch(PDO::FETCH_NUM, PDO::FETCH_ORI_ABS, $start);
    $row = $stmt->fetch(PDO::FETCH_NUM, $orientation, $offset);
    $after = $stmt->fetch(PDO::FETCH_NUM, $then);
    echo "$what from $start: ", $row === false ? 'no row' : "row $row[0]",
         ", then {$names[$then]}: ", $after === false ? 'no row' : "row $after[0]", "\n";
}
?>
--EXPECT--
ABS 2^32+1 from 2: no row, then PRIOR: row 3
ABS -(2^32+1) from 2: no row, then NEXT: row 1
REL 2^32 from 2: no row, then PRIOR: row 3
REL -2^32 from 2: no row, then NEXT: row 1
REL 2^32-1 from 2: no row, then PRIOR: row 3
ABS PHP_INT_MAX from 2: no row, then PRIOR: row 3
ABS least int from 2: no row, then NEXT: row 1
REL PHP_INT_MAX from 1: no row, then PRIOR: row 3
REL least int from 3: no row, then NEXT: row 1
REL 1 from 2: row 3, then PRIOR: row 2
ABS -1 from 1: row 3, then PRIOR: row 2
