--TEST--
qk_list_fields: three, four and five arguments, names that are not identifiers, a missing table, long column lists
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
@qk_exec($l, "DROP TABLE lf_t");
@qk_exec($l, "DROP TABLE SALES.lf_t");
qk_exec($l, "CREATE TABLE lf_t (id INTEGER NOT NULL, name VARCHAR(20), note CLOB)");
qk_exec($l, "CREATE TABLE SALES.lf_t (sid INTEGER, region VARCHAR(8))");
qk_exec($l, "INSERT INTO lf_t VALUES (1, 'a', 'n')");

function describe($r) {
    if (!$r) {
        echo "FALSE: ", qk_errormsg(), "\n";
        return;
    }
    $names = [];
    for ($i = 1; $i <= qk_num_fields($r); $i++) {
        $names[] = qk_field_name($r, $i) . ' ' . qk_field_type($r, $i);
    }
    echo implode(', ', $names), "\n";
}

echo "-- every column, of the own schema and of another\n";
describe(qk_list_fields('', 'lf_t', $l));
describe(qk_list_fields('any catalog', 'lf_t', $l, 'SALES'));
describe(qk_list_fields('', '"LF_T"', $l, '"SALES"'));
echo "-- a column list, passed unchanged\n";
describe(qk_list_fields('', 'lf_t', $l, $user, 'note, id'));
describe(qk_list_fields('', 'lf_t', $l, $user, ' * '));

echo "-- the statement is prepared, not run: a fetch fails\n";
$r = qk_list_fields('', 'lf_t', $l);
var_dump(qk_affected_rows($l));
var_dump(@qk_fetch_array($r));
echo qk_errormsg(), "\n";

echo "-- names that are not one identifier: nothing is prepared\n";
foreach ([
    ['lf_t; DROP TABLE lf_t', null, null],
    ['lf t', null, null],
    ['', null, null],
    ["lf_t\0x", null, null],
    ['lf_t', 'SALES.X', null],
    ['lf_t', '', null],
    ['lf_t', $user, 'id,'],
    ['lf_t', $user, 'id, name note'],
    ['lf_t', $user, 'id) FROM lf_t; --'],
    ['lf_t', $user, '**'],
] as $case) {
    list($table, $schema, $cols) = $case;
    $args = ['', $table, $l];
    if ($schema !== null) $args[] = $schema;
    if ($cols !== null) $args[] = $cols;
    describe(qk_list_fields(...$args));
}
describe(qk_list_fields('', 'lf_t', $l));

echo "-- a table that does not exist\n";
describe(qk_list_fields('', 'no_such_table', $l));
echo "code ", qk_error() === qk_error($l) ? "kept" : "changed", ", link message: ", qk_errormsg($l) === '' ? 'empty' : 'the client\'s', "\n";

echo "-- a statement text longer than 8192 bytes\n";
$wide = 'w' . str_repeat('x', 127);
@qk_exec($l, "DROP TABLE lf_wide");
qk_exec($l, "CREATE TABLE lf_wide (id INTEGER, $wide INTEGER)");
$cols = implode(', ', array_fill(0, 70, $wide));
$r = qk_list_fields('', 'lf_wide', $l, $user, $cols);
var_dump(strlen($cols) > 8192, qk_num_fields($r), qk_field_name($r, 70) === $wide);
qk_exec($l, "DROP TABLE lf_wide");
@qk_exec($l, "DROP TABLE lf_t");
@qk_exec($l, "DROP TABLE SALES.lf_t");
?>
--EXPECTF--
-- every column, of the own schema and of another
id INTEGER, name VARCHAR, note CLOB
sid INTEGER, region VARCHAR
sid INTEGER, region VARCHAR
-- a column list, passed unchanged
note CLOB, id INTEGER
id INTEGER, name VARCHAR, note CLOB
-- the statement is prepared, not run: a fetch fails
int(-1)
bool(false)
Invalid cursor state: no result set
-- names that are not one identifier: nothing is prepared
FALSE: list_fields function param error
FALSE: list_fields function param error
FALSE: list_fields function param error
FALSE: list_fields function param error
FALSE: list_fields function param error
FALSE: list_fields function param error
FALSE: list_fields function param error
FALSE: list_fields function param error
FALSE: list_fields function param error
FALSE: list_fields function param error
id INTEGER, name VARCHAR, note CLOB
-- a table that does not exist

Warning: qk_list_fields(): SQL error: %Sno such table: no_such_table%S in %s on line %d
FALSE: list_fields function param error
code kept, link message: the client's
-- a statement text longer than 8192 bytes
bool(true)
int(70)
bool(true)
