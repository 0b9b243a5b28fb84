--TEST--
qk: every column type fetched into, as array, object and row: NULLs, maxima, empty values, zero bytes, each binary mode and long-read length
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();

$link = qk_test_connect();
$columns = array('c' => 'CHAR(10)', 'v' => 'VARCHAR(20)', 'bt' => 'BIT', 'ti' => 'TINYINT',
    'si' => 'SMALLINT', 'i' => 'INTEGER', 'bi' => 'BIGINT', 'de' => 'DECIMAL(10,2)', 'f' => 'FLOAT',
    'd' => 'DOUBLE', 'bl' => 'BLOB', 'da' => 'DATE', 'tm' => 'TIME', 'ts' => 'TIMESTAMP',
    'bn' => 'BINARY(4)', 'vb' => 'VARBINARY(8)', 'cl' => 'CLOB', 'iv' => 'INTERVAL DAY');
$binary = array('bl', 'bn', 'vb');
$defs = array();
foreach ($columns as $name => $type) $defs[] = "$name $type";
qk_test_table($link, 'ft_t', 'id INTEGER, ' . implode(', ', $defs));
$insert = qk_prepare($link, 'INSERT INTO ft_t VALUES (?' . str_repeat(', ?', count($columns)) . ')');
$rows = array(
    array(1, 'abc', 'hello', 1, 5, 300, 70000, '5000000000', '12.50', 1.5, 2.25, "a\0b", '2024-01-31',
          '23:59:58', '2024-01-31 23:59:58.123456', "\x01\x00\x02\x03", "\x00AB", 'long text', '5'),
    array_merge(array(2), array_fill(0, count($columns), null)),
    array(3, '', '', 0, -128, -32768, -2147483648, '-9223372036854775808', '-0.01', -1.25, -2.5, '',
          '2000-01-01', '00:00:00', '2000-01-01 00:00:00', '', '', '', '0'),
    array(4, 'ABCDEFGHIJ', str_repeat("\u{e9}", 20), 1, 127, 32767, 2147483647, '9223372036854775807',
          '99999999.99', 3.4e38, 2.5e15, str_repeat("\0\xff", 2000), '9999-12-31',
          '23:59:59', '9999-12-31 23:59:59.999999', "\xff\x00\xff\x00", "\x00\x01\x02\x03\x04\x05\x06\x07",
          str_repeat('x', 4096), '99'),
);
foreach ($rows as $values) {
    if (!qk_execute($insert, $values)) echo "insert of row $values[0] failed\n";
}

function show(array $row, array $names) {
    global $binary;
    $out = array();
    foreach (array_values($row) as $i => $value) {
        $name = $names[$i];
        if ($value === null) $text = 'NULL';
        elseif ($value === false) $text = 'FALSE';
        elseif (strlen($value) > 40) $text = strlen($value) . ' bytes ' . md5($value);
        elseif (in_array($name, $binary, true)) $text = '0x' . bin2hex($value);
        else $text = addcslashes($value, "\0..\37\177..\377");
        $out[] = "$name=$text";
    }
    return implode(' ', $out);
}

$names = array_merge(array('id'), array_keys($columns));
foreach (array(array(QK_BINMODE_PASSTHRU, 4096), array(QK_BINMODE_RETURN, 4096), array(QK_BINMODE_CONVERT, 4096),
               array(QK_BINMODE_RETURN, 3), array(QK_BINMODE_RETURN, 0)) as $case) {
    list($mode, $lrl) = $case;
    echo "== binmode $mode, long-read length $lrl\n";
    $r = qk_exec($link, 'SELECT * FROM ft_t ORDER BY id');
    qk_binmode($r, $mode);
    qk_longreadlen($r, $lrl);
    $into = array();
    while (($n = qk_fetch_into($r, $row)) !== false) {
        if ($n !== count($names)) echo "qk_fetch_into returned $n\n";
        echo show($row, $names), "\n";
        $into[] = $row;
    }

    // The other forms give the same values: as strings in the PHP 8 builds;
    // in the PHP 7 builds qk_fetch_array and qk_fetch_object turn numeric
    // columns into numbers.
    $r = qk_exec($link, 'SELECT * FROM ft_t ORDER BY id');
    qk_binmode($r, $mode);
    qk_longreadlen($r, $lrl);
    foreach ($into as $k => $expected) {
        $as_array = qk_fetch_array($r);
        $as_object = qk_fetch_object($r, $k + 1);
        $moved = qk_fetch_row($r, $k + 1);
        $same = $moved === true && $as_object instanceof stdClass && (array)$as_object == $as_array
             && array_keys($as_array) === $names;
        foreach (array_values($as_array) as $i => $value) {
            $want = $expected[$i];
            $type = $columns[$names[$i]] ?? 'INTEGER';
            $numeric = preg_match('/^(BIT|TINYINT|SMALLINT|INTEGER|BIGINT|DECIMAL|FLOAT|DOUBLE)/', $type);
            if (QK_TEST_PHP8 || $want === null || !$numeric) {
                $same = $same && $value === $want;
            } else {
                $expect_type = preg_match('/^(DECIMAL|FLOAT|DOUBLE)/', $type) ? 'double' : 'integer';
                $same = $same && gettype($value) === $expect_type && $value == $want;
            }
        }
        echo "row ", $k + 1, " as array, object and row: ", $same ? "same" : "differs: " . show($as_array, $names), "\n";
    }
}
?>
--EXPECT--
== binmode 0, long-read length 4096
id=1 c=abc v=hello bt=1 ti=5 si=300 i=70000 bi=5000000000 de=12.50 f=1.5 d=2.25 bl=0x da=2024-01-31 tm=23:59:58 ts=2024-01-31 23:59:58.123456 bn=0x vb=0x cl=long text iv=5
id=2 c=NULL v=NULL bt=NULL ti=NULL si=NULL i=NULL bi=NULL de=NULL f=NULL d=NULL bl=0x da=NULL tm=NULL ts=NULL bn=0x vb=0x cl=NULL iv=NULL
id=3 c= v= bt=0 ti=-128 si=-32768 i=-2147483648 bi=-9223372036854775808 de=-0.01 f=-1.25 d=-2.5 bl=0x da=2000-01-01 tm=00:00:00 ts=2000-01-01 00:00:00 bn=0x vb=0x cl= iv=0
id=4 c=ABCDEFGHIJ v=\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251 bt=1 ti=127 si=32767 i=2147483647 bi=9223372036854775807 de=99999999.99 f=3.4e+38 d=2.5e+15 bl=0x da=9999-12-31 tm=23:59:59 ts=9999-12-31 23:59:59.999999 bn=0x vb=0x cl=4096 bytes 20439f79e4e9dc95be34b21029221f80 iv=99
row 1 as array, object and row: same
row 2 as array, object and row: same
row 3 as array, object and row: same
row 4 as array, object and row: same
== binmode 1, long-read length 4096
id=1 c=abc v=hello bt=1 ti=5 si=300 i=70000 bi=5000000000 de=12.50 f=1.5 d=2.25 bl=0x610062 da=2024-01-31 tm=23:59:58 ts=2024-01-31 23:59:58.123456 bn=0x01000203 vb=0x004142 cl=long text iv=5
id=2 c=NULL v=NULL bt=NULL ti=NULL si=NULL i=NULL bi=NULL de=NULL f=NULL d=NULL bl=NULL da=NULL tm=NULL ts=NULL bn=NULL vb=NULL cl=NULL iv=NULL
id=3 c= v= bt=0 ti=-128 si=-32768 i=-2147483648 bi=-9223372036854775808 de=-0.01 f=-1.25 d=-2.5 bl=0x da=2000-01-01 tm=00:00:00 ts=2000-01-01 00:00:00 bn=0x vb=0x cl= iv=0
id=4 c=ABCDEFGHIJ v=\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251 bt=1 ti=127 si=32767 i=2147483647 bi=9223372036854775807 de=99999999.99 f=3.4e+38 d=2.5e+15 bl=4000 bytes cad6fc5b397a2cd93720982a5048f03e da=9999-12-31 tm=23:59:59 ts=9999-12-31 23:59:59.999999 bn=0xff00ff00 vb=0x0001020304050607 cl=4096 bytes 20439f79e4e9dc95be34b21029221f80 iv=99
row 1 as array, object and row: same
row 2 as array, object and row: same
row 3 as array, object and row: same
row 4 as array, object and row: same
== binmode 2, long-read length 4096
id=1 c=abc v=hello bt=1 ti=5 si=300 i=70000 bi=5000000000 de=12.50 f=1.5 d=2.25 bl=0x610062 da=2024-01-31 tm=23:59:58 ts=2024-01-31 23:59:58.123456 bn=0x01000203 vb=0x004142 cl=long text iv=5
id=2 c=NULL v=NULL bt=NULL ti=NULL si=NULL i=NULL bi=NULL de=NULL f=NULL d=NULL bl=NULL da=NULL tm=NULL ts=NULL bn=NULL vb=NULL cl=NULL iv=NULL
id=3 c= v= bt=0 ti=-128 si=-32768 i=-2147483648 bi=-9223372036854775808 de=-0.01 f=-1.25 d=-2.5 bl=0x da=2000-01-01 tm=00:00:00 ts=2000-01-01 00:00:00 bn=0x vb=0x cl= iv=0
id=4 c=ABCDEFGHIJ v=\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251 bt=1 ti=127 si=32767 i=2147483647 bi=9223372036854775807 de=99999999.99 f=3.4e+38 d=2.5e+15 bl=4000 bytes cad6fc5b397a2cd93720982a5048f03e da=9999-12-31 tm=23:59:59 ts=9999-12-31 23:59:59.999999 bn=0xff00ff00 vb=0x0001020304050607 cl=4096 bytes 20439f79e4e9dc95be34b21029221f80 iv=99
row 1 as array, object and row: same
row 2 as array, object and row: same
row 3 as array, object and row: same
row 4 as array, object and row: same
== binmode 1, long-read length 3
id=1 c=abc v=hello bt=1 ti=5 si=300 i=70000 bi=5000000000 de=12.50 f=1.5 d=2.25 bl=0x610062 da=2024-01-31 tm=23:59:58 ts=2024-01-31 23:59:58.123456 bn=0x01000203 vb=0x004142 cl=lon iv=5
id=2 c=NULL v=NULL bt=NULL ti=NULL si=NULL i=NULL bi=NULL de=NULL f=NULL d=NULL bl=NULL da=NULL tm=NULL ts=NULL bn=NULL vb=NULL cl=NULL iv=NULL
id=3 c= v= bt=0 ti=-128 si=-32768 i=-2147483648 bi=-9223372036854775808 de=-0.01 f=-1.25 d=-2.5 bl=0x da=2000-01-01 tm=00:00:00 ts=2000-01-01 00:00:00 bn=0x vb=0x cl= iv=0
id=4 c=ABCDEFGHIJ v=\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251 bt=1 ti=127 si=32767 i=2147483647 bi=9223372036854775807 de=99999999.99 f=3.4e+38 d=2.5e+15 bl=0x00ff00 da=9999-12-31 tm=23:59:59 ts=9999-12-31 23:59:59.999999 bn=0xff00ff00 vb=0x000102 cl=xxx iv=99
row 1 as array, object and row: same
row 2 as array, object and row: same
row 3 as array, object and row: same
row 4 as array, object and row: same
== binmode 1, long-read length 0
id=1 c=abc v=hello bt=1 ti=5 si=300 i=70000 bi=5000000000 de=12.50 f=1.5 d=2.25 bl=0x da=2024-01-31 tm=23:59:58 ts=2024-01-31 23:59:58.123456 bn=0x vb=0x cl= iv=5
id=2 c=NULL v=NULL bt=NULL ti=NULL si=NULL i=NULL bi=NULL de=NULL f=NULL d=NULL bl=0x da=NULL tm=NULL ts=NULL bn=NULL vb=NULL cl= iv=NULL
id=3 c= v= bt=0 ti=-128 si=-32768 i=-2147483648 bi=-9223372036854775808 de=-0.01 f=-1.25 d=-2.5 bl=0x da=2000-01-01 tm=00:00:00 ts=2000-01-01 00:00:00 bn=0x vb=0x cl= iv=0
id=4 c=ABCDEFGHIJ v=\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251\303\251 bt=1 ti=127 si=32767 i=2147483647 bi=9223372036854775807 de=99999999.99 f=3.4e+38 d=2.5e+15 bl=0x da=9999-12-31 tm=23:59:59 ts=9999-12-31 23:59:59.999999 bn=0x vb=0x cl= iv=99
row 1 as array, object and row: same
row 2 as array, object and row: same
row 3 as array, object and row: same
row 4 as array, object and row: same
