--TEST--
Columns declared far longer than their values: buffers are sized by what the values need, longer values are read whole up to the usual limits, the described sizes stay
--SKIPIF--
<?php require 'skipif.inc'; ?>
--INI--
memory_limit=24M
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'WIDE', 'A VARCHAR(100000000), B VARCHAR(100000000), C DECIMAL(900000000,0), ' .
              'D VARCHAR(10000), T CLOB', array("'a', 'bb', 12, 'd', 't'"));
// Longer than any bound buffer, and than one piece of a long column.
$long = str_repeat('0123456789', 10000);
$values = array($long, '', null, substr($long, 0, 10000), substr($long, 0, 30000));
qk_execute($l, 'INSERT INTO WIDE VALUES (?, ?, ?, ?, ?)', $values);
// Long values of text columns are read up to this many bytes.
ini_set('qk.defaultlrl', '40000000');

// A value as its length and whether it is the one stored.
function shown($value, $stored) {
    if ($value === null) return 'NULL';
    if (strlen($value) <= 10) return "'$value'";
    return strlen($value) . ($value === $stored ? ' bytes as stored' : ' bytes NOT as stored');
}
$r = qk_query('SELECT * FROM WIDE', $l);
for ($i = 0; $i < qk_num_fields($r); $i++)
    echo qk_field_name($r, $i), ' ', qk_field_type($r, $i), ' ', qk_field_len($r, $i), "\n";
while ($row = qk_fetch_row($r)) {
    echo implode(', ', array_map('shown', $row, $values)), "\n";
    echo 'lengths ', implode(', ', qk_fetch_lengths($r)), "\n";
}
$cells = array();
for ($i = 0; $i < 5; $i++) $cells[] = shown(qk_result($r, 1, $i), $values[$i]);
echo implode(', ', $cells), "\n";
$row = qk_fetch_assoc(qk_query('SELECT A, T FROM WIDE ORDER BY A', $l));
echo shown($row['A'], $long), ', ', shown($row['T'], $values[4]), "\n";
echo memory_get_peak_usage() < 8 * 1024 * 1024 ? "peak below 8 MiB\n" : 'peak ' . memory_get_peak_usage() . "\n";
qk_unbuffered_query('DROP TABLE WIDE', $l);
?>
--EXPECT--
A VARCHAR 67108864
B VARCHAR 67108864
C DECIMAL 67108864
D VARCHAR 10000
T TEXT 40000000
'a', 'bb', '12', 'd', 't'
lengths 1, 2, 2, 1, 1
100000 bytes as stored, '', NULL, 10000 bytes as stored, 30000 bytes as stored
lengths 100000, 0, -1, 10000, 30000
100000 bytes as stored, '', NULL, 10000 bytes as stored, 30000 bytes as stored
100000 bytes as stored, 30000 bytes as stored
peak below 8 MiB
