--TEST--
qk (PHP 7 builds): qk_fetch_array and qk_fetch_object give numbers for numeric columns, through the conversion libraries
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (PHP_VERSION_ID >= 80000) die('skip the PHP 7 builds only');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();

$link = qk_test_connect();
qk_test_table($link, 'tn_t', 'id INTEGER, bt BIT, ti TINYINT, si SMALLINT, i INTEGER, bi BIGINT, de DECIMAL(10,2), f FLOAT, d DOUBLE, v VARCHAR(10)');
qk_test_exec($link, "INSERT INTO tn_t VALUES (1, 1, -5, 300, -70000, 9223372036854775807, 12.5, 1.5, -2.25, '42')");
qk_test_exec($link, "INSERT INTO tn_t VALUES (2, NULL, NULL, NULL, NULL, -9223372036854775808, NULL, NULL, 1e300, NULL)");

$r = qk_exec($link, "SELECT * FROM tn_t ORDER BY id");
var_dump(qk_fetch_array($r));
var_dump(qk_fetch_object($r));
$r = qk_exec($link, "SELECT * FROM tn_t ORDER BY id");
qk_fetch_into($r, $row);
echo "qk_fetch_into keeps texts: ", implode(' ', array_map('gettype', $row)), "\n";

// qk.fetch_number 1 keeps DECIMAL columns as text (a setting of the system level).
list($status, $out) = qk_test_engine(getenv('LD_LIBRARY_PATH'), array('-dqk.fetch_number=1', '-r',
    'require "' . __DIR__ . '/qk_test.inc"; $l = qk_test_connect(); var_dump(qk_fetch_array(qk_exec($l, "SELECT de, d FROM tn_t WHERE id = 1")));'), null);
echo $out;

// Without libqkutl.so, the conversion to double comes from libqkcalc.so.
$lib = getenv('QK_LIB_DIR');
$dir = qk_test_library_dir(array('libqkqcl.so' => qk_test_client_library(), 'libqkcalc.so' => "$lib/libqkcalc.so",
                                 'libqkdta.so' => "$lib/libqkdta.so"));
list($status, $out) = qk_test_engine($dir, array('-r',
    'require "' . __DIR__ . '/qk_test.inc"; $l = qk_test_connect(); var_dump(qk_fetch_array(qk_exec($l, "SELECT f, d FROM tn_t WHERE id = 1")));'), null);
echo $out;
?>
--EXPECTF--
array(10) {
  ["id"]=>
  int(1)
  ["bt"]=>
  int(1)
  ["ti"]=>
  int(-5)
  ["si"]=>
  int(300)
  ["i"]=>
  int(-70000)
  ["bi"]=>
  int(9223372036854775807)
  ["de"]=>
  float(12.5)
  ["f"]=>
  float(1.5)
  ["d"]=>
  float(-2.25)
  ["v"]=>
  string(2) "42"
}
object(stdClass)#%d (10) {
  ["id"]=>
  int(2)
  ["bt"]=>
  NULL
  ["ti"]=>
  NULL
  ["si"]=>
  NULL
  ["i"]=>
  NULL
  ["bi"]=>
  int(-9223372036854775808)
  ["de"]=>
  NULL
  ["f"]=>
  NULL
  ["d"]=>
  float(1.0E+300)
  ["v"]=>
  NULL
}
qk_fetch_into keeps texts: string string string string string string string string string string
array(2) {
  ["de"]=>
  string(5) "12.50"
  ["d"]=>
  float(-2.25)
}
array(2) {
  ["f"]=>
  float(1.5)
  ["d"]=>
  float(-2.25)
}
