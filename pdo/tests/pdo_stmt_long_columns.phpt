--TEST--
PDO_QK: column kinds, long columns read in pieces, values never cut
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PLC_T', 'ID INTEGER, SHORTTXT VARCHAR(255), EDGE VARCHAR(256), AFTER VARCHAR(5), BIG BIGINT, NUM DECIMAL(8,3), BODY CLOB');
$insert = $db->prepare('INSERT INTO PLC_T (ID, SHORTTXT, EDGE, AFTER, BIG, NUM, BODY) VALUES (?, ?, ?, ?, ?, ?, ?)');

$sizes = array(1 => 0, 2 => 1, 3 => 100, 4 => 255, 5 => 256, 6 => 300, 7 => 102400);
foreach ($sizes as $id => $size) {
    $body = substr(str_repeat('abcdefghij', (int)($size / 10) + 1), 0, $size);
    $insert->execute(array($id, str_repeat('s', 255), str_repeat('e', 256), 'after', 9000000000 + $id, '12.5', $body));
}
$insert->execute(array(8, null, null, null, null, null, null));

// Kinds per tree: INTEGER an integer; BIGINT and DECIMAL strings in pdo8 and
// pdo5, an integer and a float in pdo7.
$row = $db->query('SELECT ID, BIG, NUM FROM PLC_T WHERE ID = 3')->fetch(PDO::FETCH_NUM);
echo "kinds: ", implode(' ', array_map('gettype', $row)), "\n";
echo "kinds as expected: ", array_map('gettype', $row) === pdoqk_pick(array('integer', 'string', 'string'), array('integer', 'integer', 'double'),
                                                                            array('integer', 'string', 'string')) ? 'yes' : 'no', "\n";
var_dump($row[0], (string)$row[1], (float)$row[2]);

// Long values of every size come back whole, whatever the order of reading.
$stmt = $db->query('SELECT ID, BODY, SHORTTXT, EDGE, AFTER FROM PLC_T ORDER BY ID');
while ($row = $stmt->fetch(PDO::FETCH_ASSOC)) {
    $id = $row['ID'];
    if ($id == 8) {
        echo "row 8: ", pdoqk_show(array($row['BODY'], $row['SHORTTXT'], $row['EDGE'], $row['AFTER'])), "\n";
        continue;
    }
    $expected = substr(str_repeat('abcdefghij', (int)($sizes[$id] / 10) + 1), 0, $sizes[$id]);
    printf("row %d: body %d bytes %s, short %d, edge %d, after %s\n", $id, strlen($row['BODY']),
           $row['BODY'] === $expected ? 'intact' : 'DIFFERS', strlen($row['SHORTTXT']), strlen($row['EDGE']), $row['AFTER']);
}

// The same long column asked for twice in one row (bound and lazy fetching).
$stmt = $db->query('SELECT BODY FROM PLC_T WHERE ID = 6');
$stmt->bindColumn(1, $body);
$row = $stmt->fetch(PDO::FETCH_BOUND);
echo "bound twice: ", strlen($body), "\n";
$lazy = $db->query('SELECT BODY FROM PLC_T WHERE ID = 7')->fetch(PDO::FETCH_LAZY);
echo "lazy twice: ", strlen($lazy->BODY), " ", strlen($lazy->BODY), "\n";

// A column whose values may be longer than its description says: a result
// column takes the type of its first select's column (VARCHAR(5) here), and
// a longer value fails the row rather than coming back cut.
pdoqk_expect_failure('value longer than its column', function () use ($db) {
    $db->query('SELECT AFTER FROM PLC_T WHERE 1 = 0 UNION ALL SELECT SHORTTXT FROM PLC_T WHERE ID = 3')->fetch();
}, pdoqk_pick('SQLFetchScroll', 'qcl_fetch_scroll'));

// INTEGER columns (4 bytes in the pdo5 tree): both ends of the 32-bit range
// come back whole; a wider value in an INTEGER result column comes back
// whole where the column is bound with 8 bytes and fails the row with the
// client's error in the pdo5 tree.
$cases = array(
    'largest' => array('2147483647', 'int(2147483647)'),
    'smallest' => array('-2147483648', 'int(-2147483648)'),
    'wider' => array('9000000003', pdoqk_pick('int(9000000003)', 'int(9000000003)', 'qcl_fetch_scroll, client error')),
);
foreach ($cases as $what => $case) {
    list($value, $expected) = $case;
    try {
        $got = $db->query("SELECT ID FROM PLC_T WHERE 1 = 0 UNION ALL SELECT $value")->fetchColumn();
        $got = is_int($got) ? "int($got)" : pdoqk_show($got);
    } catch (PDOException $e) {
        $parts = pdoqk_parse_error($e->getMessage());
        $got = $parts === null ? $e->getMessage() : $parts['label'] . ($parts['native'] < 0 ? ', client error' : ', driver error');
    }
    echo "integer $what: ", $got === $expected ? 'as expected' : $got, "\n";
}

// A long column whose first piece cannot be read fails the row: its value
// is not NULL.
$stmt = $db->query('SELECT ID, BODY FROM PLC_T WHERE ID = 3');
putenv('QKQCL_TEST_FAIL=qcl_get_data2=-1');
pdoqk_expect_failure('first piece unreadable', function () use ($stmt) { return $stmt->fetch(PDO::FETCH_NUM); },
                     'qcl_get_data');
putenv('QKQCL_TEST_FAIL');
?>
--EXPECTF--
kinds: %s
kinds as expected: yes
int(3)
string(10) "9000000003"
float(12.5)
row 1: body 0 bytes intact, short 255, edge 256, after after
row 2: body 1 bytes intact, short 255, edge 256, after after
row 3: body 100 bytes intact, short 255, edge 256, after after
row 4: body 255 bytes intact, short 255, edge 256, after after
row 5: body 256 bytes intact, short 255, edge 256, after after
row 6: body 300 bytes intact, short 255, edge 256, after after
row 7: body 102400 bytes intact, short 255, edge 256, after after
row 8: [null,null,null,null]
bound twice: 300
lazy twice: 102400 102400
value longer than its column: [HY000] label as expected, driver error
integer largest: as expected
integer smallest: as expected
integer wider: as expected
first piece unreadable: [HY000] label as expected, client error
