--TEST--
Field metadata: name, type, precision, scale, number, flags and base table of each column type
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
@qk_exec($l, "DROP TABLE fld_types");
qk_exec($l, "CREATE TABLE fld_types (id INTEGER IDENTITY NOT NULL, c CHAR(10), v VARCHAR(40) NOT NULL,
    d DECIMAL(10,2), f DOUBLE, bl BLOB, cl CLOB, ts TIMESTAMP, dt DATE, vb VARBINARY(16), bi BIGINT, si SMALLINT)");

$r = qk_exec($l, "SELECT * FROM fld_types");
$n = qk_num_fields($r);
echo "fields: $n\n";
for ($i = 1; $i <= $n; $i++) {
    $name = qk_field_name($r, $i);
    printf("%-2d %-3s %-10s len=%-6s scale=%-2s num=%-2s table=%s flags='%s'\n",
        $i, $name, qk_field_type($r, $i), var_export(qk_field_len($r, $i), true),
        var_export(qk_field_scale($r, $i), true), var_export(qk_field_num($r, strtoupper($name)), true),
        qk_field_table($r, $i - 1), qk_field_flags($r, $i - 1));
}
var_dump(qk_field_precision($r, 4) === qk_field_len($r, 4));
var_dump(qk_field_num($r, 'nope'));
var_dump(qk_field_table($r, -1), qk_field_table($r, $n), qk_field_flags($r, $n));

// When the client cannot answer, the answer is FALSE.
putenv('QKQCL_TEST_FAIL=qcl_col_attr=-1');
var_dump(qk_field_type($r, 1), qk_field_len($r, 1), qk_field_scale($r, 1));
putenv('QKQCL_TEST_FAIL=');

// An UPDATE has no columns.
$u = qk_exec($l, "UPDATE fld_types SET si = 1");
var_dump(qk_num_fields($u));
var_dump(qk_field_num($u, 'id'));
var_dump(qk_field_name($u, 1));
var_dump(qk_field_name($r, $n + 1));
@qk_exec($l, "DROP TABLE fld_types");
?>
--EXPECTF--
fields: 12
1  id  INTEGER    len=10     scale=0  num=1  table=fld_types flags='not_null auto_uniq numeric'
2  c   CHAR       len=10     scale=0  num=2  table=fld_types flags=''
3  v   VARCHAR    len=40     scale=0  num=3  table=fld_types flags='not_null'
4  d   DECIMAL    len=10     scale=2  num=4  table=fld_types flags='numeric'
5  f   DOUBLE     len=53     scale=0  num=5  table=fld_types flags='numeric'
6  bl  BLOB       len=2147483647 scale=0  num=6  table=fld_types flags='blob'
7  cl  CLOB       len=2147483647 scale=0  num=7  table=fld_types flags='blob'
8  ts  TIMESTAMP  len=26     scale=6  num=8  table=fld_types flags=''
9  dt  DATE       len=10     scale=0  num=9  table=fld_types flags=''
10 vb  VARBINARY  len=16     scale=0  num=10 table=fld_types flags=''
11 bi  BIGINT     len=19     scale=0  num=11 table=fld_types flags='numeric'
12 si  SMALLINT   len=5      scale=0  num=12 table=fld_types flags='numeric'
bool(true)
bool(false)
bool(false)
bool(false)
bool(false)
bool(false)
bool(false)
bool(false)
int(0)

Warning: qk_field_num(): Statement does not generate a resultset in %s on line %d
bool(false)

Warning: qk_field_name(): Statement does not generate a resultset in %s on line %d
bool(false)

Warning: qk_field_name(): Field index larger than number of fields in %s on line %d
bool(false)
