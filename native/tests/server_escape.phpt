--TEST--
qk_escape_string doubles single quotes and keeps every other byte, so values come back unchanged
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$cases = [
    "O'Brien",
    "'''",
    "line1\nline2\r\nend",
    "back\\slash \\' \\n",
    "double \"quoted\"",
    "",
    "\xC3\xA9t\xC3\xA9 \x01\x7f\xff",
];
foreach ($cases as $case) {
    echo addcslashes(qk_escape_string($case), "\0..\37\\\177..\377"), "\n";
}
var_dump(strlen(qk_escape_string("'''")));

// Values written through it come back as they were.
$l = qk_connect($host, $user, $password);
@qk_exec($l, "DROP TABLE srv_esc");
qk_exec($l, "CREATE TABLE srv_esc (id INTEGER, v VARCHAR(100))");
foreach ($cases as $i => $case) {
    qk_exec($l, "INSERT INTO srv_esc VALUES ($i, '" . qk_escape_string($case) . "')");
}
$r = qk_exec($l, "SELECT id, v FROM srv_esc ORDER BY id");
while (qk_fetch_row($r)) {
    $i = (int)qk_result($r, 1);
    echo $i, ': ', qk_result($r, 2) === $cases[$i] ? 'same' : 'DIFFERENT', "\n";
}
@qk_exec($l, "DROP TABLE srv_esc");
?>
--EXPECT--
O''Brien
''''''
line1\nline2\r\nend
back\\slash \\'' \\n
double "quoted"

\303\251t\303\251 \001\177\377
int(6)
0: same
1: same
2: same
3: same
4: same
5: same
6: same
