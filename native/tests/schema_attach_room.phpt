--TEST--
qk: aliases spelled like schemas attach nothing a statement needs, a TEMP view over a schema detached to make room reaches it again, and a full TEMP lets no name written without a schema through
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
if (!getenv('QKQCL_DATA_ROOT') || !is_executable($admin)) die('skip qkqcl-admin or the data root is not known');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

function show($link, $sql) {
    $r = @qk_exec($link, $sql);
    if ($r === false) return "[" . qk_error($link) . "] " . qk_errormsg($link);
    $rows = array();
    while (qk_num_fields($r) > 0 && qk_fetch_row($r)) $rows[] = qk_result($r, 1);
    return "ran" . ($rows ? ": " . implode(', ', $rows) : "");
}

// Eleven schemas besides the user's own, each with a table room_t holding its number.
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
for ($i = 0; $i <= 10; $i++) exec(escapeshellarg($admin) . " create-schema localhost ROOM$i 2>&1");
$l = qk_test_connect();
for ($i = 0; $i <= 10; $i++) {
    qk_test_exec($l, "DROP TABLE IF EXISTS ROOM$i.room_t");
    qk_test_exec($l, "CREATE TABLE ROOM$i.room_t (v INTEGER)");
    qk_test_exec($l, "INSERT INTO ROOM$i.room_t VALUES ($i)");
}
qk_test_exec($l, "DROP TABLE IF EXISTS room_al");
qk_test_exec($l, "CREATE TABLE room_al (v INTEGER)");
qk_test_exec($l, "INSERT INTO room_al VALUES (3)");

// Eleven aliases named like schemas: the statement needs none of them.
$terms = array();
$from = array();
for ($i = 0; $i <= 10; $i++) {
    $terms[] = "ROOM$i.v";
    $from[] = "room_al ROOM$i";
}
$sql = "SELECT " . implode(' + ', $terms) . " FROM " . implode(', ', $from);
echo "eleven aliases: ", show($l, $sql), "\n";

// A TEMP view over ROOM0, which goes to make room for nine others.
qk_test_exec($l, "CREATE TEMP VIEW room_v AS SELECT v FROM ROOM0.room_t");
echo "view: ", show($l, "SELECT v FROM room_v"), "\n";
$seen = array();
for ($i = 1; $i <= 10; $i++) $seen[] = show($l, "SELECT v FROM ROOM$i.room_t");
echo implode(' ', $seen), "\n";
echo "view again: ", show($l, "SELECT v FROM room_v"), "\n";
qk_close($l);

// A session whose TEMP is full.
putenv('QKQCL_TEMP_SIZE=256K');
$l = qk_test_connect();
echo "ROOM1 named: ", show($l, "SELECT count(*) FROM ROOM1.room_t"), "\n";
qk_test_exec($l, "CREATE TABLE temp.room_fill (b BLOB)");
foreach (array(4000, 400, 40, 1) as $size) {
    for ($n = 0; $n < 100000 && @qk_exec($l, "INSERT INTO temp.room_fill VALUES (randomblob($size))"); $n++);
}
echo "TEMP full: ", show($l, "CREATE TEMP TABLE room_more (v INTEGER)") != "ran" ? "yes" : "no", "\n";
foreach (array("SELECT count(*) FROM room_t", "SELECT * FROM room_t", "DELETE FROM room_t AS r") as $sql) {
    echo "$sql: ", show($l, $sql), "\n";
}
echo "ROOM1 kept: ", show($l, "SELECT count(*) FROM ROOM1.room_t"), "\n";
?>
--EXPECT--
eleven aliases: ran: 33
view: ran: 0
ran: 1 ran: 2 ran: 3 ran: 4 ran: 5 ran: 6 ran: 7 ran: 8 ran: 9 ran: 10
view again: ran: 0
ROOM1 named: ran: 1
TEMP full: yes
SELECT count(*) FROM room_t: [-10001] no such table: room_t
SELECT * FROM room_t: [-10001] no such table: room_t
DELETE FROM room_t AS r: [-10001] no such table: room_t
ROOM1 kept: ran: 1
