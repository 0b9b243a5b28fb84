--TEST--
qk_list_tables and qk_list_fields given names and patterns with quotes, %, _, backslashes, dots, commas and zero bytes: a pattern means what LIKE means inside its literal, a name is one name or refused
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
$tables = array('LQ_A', 'LQ_AB', 'LQXA', '"LQ%A"', '"LQ\\A"', '"LQ.A"', '"LQ\'A"', '"LQ""A"', '"LQ,A"');
foreach ($tables as $t) qk_test_table($l, $t, 'X INTEGER, "Y,Z" INTEGER');

function shown($text) { return str_replace("\0", '\0', $text); }
function shown_arg($text) { return $text === null ? 'NULL' : "'" . shown($text) . "'"; }

echo "-- tables whose names hold the pattern\n";
$patterns = array('LQ_A', 'LQ%A', "LQ'A", 'LQ"A', 'LQ\\A', 'LQ\\_A', 'LQ.A', 'LQ,A', "' OR 1=1 --",
                  "LQ\\'; DROP TABLE LQ_A; --");
foreach ($patterns as $p) {
    echo shown($p), ":";
    $r = qk_list_tables('x', $l, $user, $p);
    if ($r === false) continue;
    $names = array();
    while ($row = qk_fetch_assoc($r)) $names[] = $row['TABLE_NAME'];
    sort($names);
    echo " [", implode(' ', $names), "]\n";
}

echo "-- columns of a table\n";
// table, schema, column list
$lists = array(
    array('"LQ%A"', null, null), array('"LQ\\A"', null, null), array('"LQ.A"', null, null),
    array('"LQ\'A"', null, null), array('"LQ""A"', $user, null), array('"LQ,A"', $user, '"Y,Z"'),
    array('LQ_A', $user, 'X, "Y,Z"'), array('LQ_A', $user, '"Y,Z", *'),
    array('LQ%A', null, null), array("$user.LQ_A", null, null), array("LQ_A\0X", null, null),
    array('LQ_A', "$user\0", null), array('LQ_A', $user, '"Y,Z'), array('LQ_A', $user, "X\0"),
    array('LQ_A', $user, 'X FROM LQ_A; DROP TABLE LQ_AB; --'),
);
foreach ($lists as $c) {
    echo shown($c[0]), ' | ', shown_arg($c[1]), ' | ', shown_arg($c[2]), ": ";
    $r = $c[2] !== null ? qk_list_fields('x', $c[0], $l, $c[1], $c[2])
        : ($c[1] !== null ? qk_list_fields('x', $c[0], $l, $c[1]) : qk_list_fields('x', $c[0], $l));
    if ($r === false) {
        echo "refused: ", qk_error(), "\n";
        continue;
    }
    $names = array();
    for ($i = 0; $i < qk_num_fields($r); $i++) $names[] = qk_field_name($r, $i) . '@' . qk_field_table($r, $i);
    echo implode(' ', $names), "\n";
}
var_dump(qk_num_rows(qk_list_tables('x', $l, $user, 'LQ')));
foreach ($tables as $t) qk_unbuffered_query("DROP TABLE $t", $l);
?>
--EXPECTF--
-- tables whose names hold the pattern
LQ_A: [LQ"A LQ%A LQ'A LQ,A LQ.A LQXA LQ\A LQ_A LQ_AB]
LQ%A: [LQ"A LQ%A LQ'A LQ,A LQ.A LQXA LQ\A LQ_A LQ_AB]
LQ'A: [LQ'A]
LQ"A: [LQ"A]
LQ\A: [LQ\A]
LQ\_A: []
LQ.A: [LQ.A]
LQ,A: [LQ,A]
' OR 1=1 --: []
LQ\'; DROP TABLE LQ_A; --: []
-- columns of a table
"LQ%A" | NULL | NULL: X@LQ%A Y,Z@LQ%A
"LQ\A" | NULL | NULL: X@LQ\A Y,Z@LQ\A
"LQ.A" | NULL | NULL: X@LQ.A Y,Z@LQ.A
"LQ'A" | NULL | NULL: X@LQ'A Y,Z@LQ'A
"LQ""A" | 'QKTEST' | NULL: X@LQ"A Y,Z@LQ"A
"LQ,A" | 'QKTEST' | '"Y,Z"': Y,Z@LQ,A
LQ_A | 'QKTEST' | 'X, "Y,Z"': X@LQ_A Y,Z@LQ_A
LQ_A | 'QKTEST' | '"Y,Z", *': Y,Z@LQ_A X@LQ_A Y,Z@LQ_A
LQ%A | NULL | NULL: refused: list_fields function param error
QKTEST.LQ_A | NULL | NULL: refused: list_fields function param error
LQ_A\0X | NULL | NULL: refused: list_fields function param error
LQ_A | 'QKTEST\0' | NULL: refused: list_fields function param error
LQ_A | 'QKTEST' | '"Y,Z': refused: list_fields function param error
LQ_A | 'QKTEST' | 'X\0': refused: list_fields function param error
LQ_A | 'QKTEST' | 'X FROM LQ_A; DROP TABLE LQ_AB; --': refused: list_fields function param error
int(9)
