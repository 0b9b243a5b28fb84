--TEST--
PDO_QK: aliases spelled like schemas attach nothing a statement needs, a TEMP view over a schema detached to make room reaches it again, and a full TEMP lets no name written without a schema through
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
if (!getenv('QKQCL_DATA_ROOT') || !is_executable($admin)) die('skip qkqcl-admin or the data root is not known');
?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

function show(PDO $db, $sql) {
    try {
        $s = $db->query($sql);
        $rows = $s->columnCount() > 0 ? $s->fetchAll(PDO::FETCH_COLUMN, 0) : array();
        return 'ran' . ($rows ? ': ' . implode(', ', $rows) : '');
    } catch (PDOException $e) {
        $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
        return '[' . $e->errorInfo[1] . '] ' . ($parts ? $parts['message'] : $e->errorInfo[2]);
    }
}

// Eleven schemas besides the user's own, each with a table proom_t holding its number.
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
for ($i = 0; $i <= 10; $i++) exec(escapeshellarg($admin) . " create-schema localhost PROOM$i 2>&1");
$db = pdoqk_connect();
for ($i = 0; $i <= 10; $i++) {
    $db->exec("DROP TABLE IF EXISTS PROOM$i.proom_t");
    $db->exec("CREATE TABLE PROOM$i.proom_t (v INTEGER)");
    $db->exec("INSERT INTO PROOM$i.proom_t VALUES ($i)");
}
$db->exec("DROP TABLE IF EXISTS proom_al");
$db->exec("CREATE TABLE proom_al (v INTEGER)");
$db->exec("INSERT INTO proom_al VALUES (3)");

// Eleven aliases named like schemas: the statement needs none of them.
$terms = array();
$from = array();
for ($i = 0; $i <= 10; $i++) {
    $terms[] = "PROOM$i.v";
    $from[] = "proom_al PROOM$i";
}
echo "eleven aliases: ", show($db, "SELECT " . implode(' + ', $terms) . " FROM " . implode(', ', $from)), "\n";

// A TEMP view over PROOM0, which goes to make room for nine others.
$db->exec("CREATE TEMP VIEW proom_v AS SELECT v FROM PROOM0.proom_t");
echo "view: ", show($db, "SELECT v FROM proom_v"), "\n";
$seen = array();
for ($i = 1; $i <= 10; $i++) $seen[] = show($db, "SELECT v FROM PROOM$i.proom_t");
echo implode(' ', $seen), "\n";
echo "view again: ", show($db, "SELECT v FROM proom_v"), "\n";
$db = null;

// A session whose TEMP is full.
putenv('QKQCL_TEMP_SIZE=256K');
$db = pdoqk_connect();
echo "PROOM1 named: ", show($db, "SELECT count(*) FROM PROOM1.proom_t"), "\n";
$db->exec("CREATE TABLE temp.proom_fill (b BLOB)");
foreach (array(4000, 400, 40, 1) as $size) {
    for ($n = 0; $n < 100000 && show($db, "INSERT INTO temp.proom_fill VALUES (randomblob($size))") == 'ran'; $n++);
}
echo "TEMP full: ", show($db, "CREATE TEMP TABLE proom_more (v INTEGER)") != 'ran' ? 'yes' : 'no', "\n";
foreach (array("SELECT count(*) FROM proom_t", "SELECT * FROM proom_t", "DELETE FROM proom_t AS r") as $sql) {
    echo "$sql: ", show($db, $sql), "\n";
}
echo "PROOM1 kept: ", show($db, "SELECT count(*) FROM PROOM1.proom_t"), "\n";
?>
--EXPECT--
eleven aliases: ran: 33
view: ran: 0
ran: 1 ran: 2 ran: 3 ran: 4 ran: 5 ran: 6 ran: 7 ran: 8 ran: 9 ran: 10
view again: ran: 0
PROOM1 named: ran: 1
TEMP full: yes
SELECT count(*) FROM proom_t: [-10001] no such table: proom_t
SELECT * FROM proom_t: [-10001] no such table: proom_t
DELETE FROM proom_t AS r: [-10001] no such table: proom_t
PROOM1 kept: ran: 1
