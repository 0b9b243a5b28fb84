--TEST--
Catalog functions on a small schema with a primary key, a foreign key and indexes
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
foreach (['cat_child', 'cat_parent'] as $t) {
    @qk_exec($l, "DROP TABLE $t");
}
qk_exec($l, "CREATE TABLE cat_parent (id INTEGER NOT NULL PRIMARY KEY, code VARCHAR(10) NOT NULL)");
qk_exec($l, "CREATE TABLE cat_child (cid INTEGER NOT NULL PRIMARY KEY, pid INTEGER REFERENCES cat_parent (id), note VARCHAR(20))");
qk_exec($l, "CREATE UNIQUE INDEX cat_parent_code ON cat_parent (code)");
qk_exec($l, "CREATE INDEX cat_child_pid ON cat_child (pid)");

// Prints the result's column names once per shape, then its rows (only
// those about the tables of this test when $mine is given).
function row_text(array $row) {
    $cells = [];
    foreach ($row as $v) {
        $cells[] = $v === null ? 'null' : '"' . $v . '"';
    }
    return '[' . implode(',', $cells) . ']';
}

function dump($label, $r, $mine = null) {
    static $shapes = [];
    echo "-- $label: ";
    if (!is_resource($r)) {
        var_dump($r);
        return;
    }
    $names = [];
    for ($i = 1; $i <= qk_num_fields($r); $i++) {
        $names[] = qk_field_name($r, $i);
    }
    $shape = implode(',', $names);
    echo isset($shapes[$shape]) ? "(same columns)" : $shape, "\n";
    $shapes[$shape] = true;
    while ($row = qk_fetch_array($r)) {
        if ($mine === null || preg_match($mine, row_text($row))) {
            echo '   ', row_text($row), "\n";
        }
    }
}

dump('tables, only the link', qk_tables($l), '/"cat_/');
dump('tables, empty schema and a pattern: any schema', qk_tables($l, 'ignored', '', 'cat\_%'));
dump('tables, schema, pattern and type', qk_tables($l, null, $user, 'CAT_P%', 'TABLE'));
dump('tables, empty schema and no table: no schema matches', qk_tables($l, null, ''));
dump('columns', qk_columns($l, null, $user, 'cat_parent'));
dump('columns, empty schema and a table, byte lengths', qk_columns($l, '', '', 'cat_child', 'p%'));
dump('primary keys', qk_primarykeys($l, null, $user, 'cat_child'));
dump('foreign keys', qk_foreignkeys($l, null, $user, 'cat_parent', '', $user, 'cat_child'));
dump('statistics, unique indexes', qk_statistics($l, null, $user, 'cat_parent', SQL_INDEX_UNIQUE, SQL_QUICK));
dump('statistics, all indexes', qk_statistics($l, null, $user, 'cat_child', ZSQL_INDEX_ALL, ZSQL_ENSURE), '/cat_child_pid/');
dump('special columns', qk_specialcolumns($l, ZSQL_BEST_ROWID, null, $user, 'cat_child', ZSQL_SCOPE_CURROW, ZSQL_NULLABLE));
dump('procedures', qk_procedures($l));
dump('procedure columns', qk_procedurecolumns($l));
dump('table privileges', qk_tableprivileges($l, null, $user, 'cat_parent'));
dump('column privileges', qk_columnprivileges($l, null, $user, 'cat_parent', 'code'));

// A catalog result is a result like any other.
$r = qk_tables($l, null, $user, 'cat%');
echo qk_field_type($r, 3), ' ', qk_tablename($r, 0), ' ', qk_tablename($r, 0), "\n";
var_dump(qk_tablename($r, 0));
$r = qk_columns($l, null, $user, 'cat_parent');
qk_result_all($r);
foreach (['cat_child', 'cat_parent'] as $t) {
    qk_exec($l, "DROP TABLE $t");
}
?>
--EXPECTF--
-- tables, only the link: TABLE_CAT,TABLE_SCHEM,TABLE_NAME,TABLE_TYPE,REMARKS
   [null,"QKTEST","cat_child","TABLE",null]
   [null,"QKTEST","cat_parent","TABLE",null]
-- tables, empty schema and a pattern: any schema: (same columns)
   [null,"QKTEST","cat_child","TABLE",null]
   [null,"QKTEST","cat_parent","TABLE",null]
-- tables, schema, pattern and type: (same columns)
   [null,"QKTEST","cat_parent","TABLE",null]
-- tables, empty schema and no table: no schema matches: (same columns)
-- columns: TABLE_CAT,TABLE_SCHEM,TABLE_NAME,COLUMN_NAME,DATA_TYPE,TYPE_NAME,COLUMN_SIZE,BUFFER_LENGTH,DECIMAL_DIGITS,NUM_PREC_RADIX,NULLABLE,REMARKS,COLUMN_DEF,SQL_DATA_TYPE,SQL_DATETIME_SUB,CHAR_OCTET_LENGTH,ORDINAL_POSITION,IS_NULLABLE
   [null,"QKTEST","cat_parent","id","7","INTEGER","10","4","0","10","0",null,null,"7",null,null,"1","NO"]
   [null,"QKTEST","cat_parent","code","2","VARCHAR","10","40",null,null,"0",null,null,"2",null,"40","2","NO"]
-- columns, empty schema and a table, byte lengths: (same columns)
   [null,"QKTEST","cat_child","pid","7","INTEGER","10","4","0","10","1",null,null,"7",null,null,"2","YES"]
-- primary keys: TABLE_CAT,TABLE_SCHEM,TABLE_NAME,COLUMN_NAME,KEY_SEQ,PK_NAME
   [null,"QKTEST","cat_child","cid","1",null]
-- foreign keys: PKTABLE_CAT,PKTABLE_SCHEM,PKTABLE_NAME,PKCOLUMN_NAME,FKTABLE_CAT,FKTABLE_SCHEM,FKTABLE_NAME,FKCOLUMN_NAME,KEY_SEQ,UPDATE_RULE,DELETE_RULE,FK_NAME,PK_NAME,DEFERRABILITY
   [null,"QKTEST","cat_parent","id",null,"QKTEST","cat_child","pid","1","3","3",null,null,"7"]
-- statistics, unique indexes: TABLE_CAT,TABLE_SCHEM,TABLE_NAME,NON_UNIQUE,INDEX_QUALIFIER,INDEX_NAME,TYPE,ORDINAL_POSITION,COLUMN_NAME,ASC_OR_DESC,CARDINALITY,PAGES,FILTER_CONDITION
   [null,"QKTEST","cat_parent","0","QKTEST","cat_parent_code","3","1","code","A",null,null,null]
-- statistics, all indexes: (same columns)
   [null,"QKTEST","cat_child","1","QKTEST","cat_child_pid","3","1","pid","A",null,null,null]
-- special columns: SCOPE,COLUMN_NAME,DATA_TYPE,TYPE_NAME,COLUMN_SIZE,BUFFER_LENGTH,DECIMAL_DIGITS,PSEUDO_COLUMN
   ["2","cid","7","INTEGER","10","4","0","1"]
-- procedures: PROCEDURE_CAT,PROCEDURE_SCHEM,PROCEDURE_NAME,NUM_INPUT_PARAMS,NUM_OUTPUT_PARAMS,NUM_RESULT_SETS,REMARKS,PROCEDURE_TYPE
-- procedure columns: PROCEDURE_CAT,PROCEDURE_SCHEM,PROCEDURE_NAME,COLUMN_NAME,COLUMN_TYPE,DATA_TYPE,TYPE_NAME,COLUMN_SIZE,BUFFER_LENGTH,DECIMAL_DIGITS,NUM_PREC_RADIX,NULLABLE,REMARKS,COLUMN_DEF,SQL_DATA_TYPE,SQL_DATETIME_SUB,CHAR_OCTET_LENGTH,ORDINAL_POSITION,IS_NULLABLE
-- table privileges: TABLE_CAT,TABLE_SCHEM,TABLE_NAME,GRANTOR,GRANTEE,PRIVILEGE,IS_GRANTABLE
-- column privileges: TABLE_CAT,TABLE_SCHEM,TABLE_NAME,COLUMN_NAME,GRANTOR,GRANTEE,PRIVILEGE,IS_GRANTABLE
VARCHAR cat_child cat_parent
bool(false)
<table><tr><th>TABLE_CAT</th><th>TABLE_SCHEM</th><th>TABLE_NAME</th><th>COLUMN_NAME</th><th>DATA_TYPE</th><th>TYPE_NAME</th><th>COLUMN_SIZE</th><th>BUFFER_LENGTH</th><th>DECIMAL_DIGITS</th><th>NUM_PREC_RADIX</th><th>NULLABLE</th><th>REMARKS</th><th>COLUMN_DEF</th><th>SQL_DATA_TYPE</th><th>SQL_DATETIME_SUB</th><th>CHAR_OCTET_LENGTH</th><th>ORDINAL_POSITION</th><th>IS_NULLABLE</th></tr>
<tr><td>NULL</td><td>QKTEST</td><td>cat_parent</td><td>id</td><td>7</td><td>INTEGER</td><td>10</td><td>4</td><td>0</td><td>10</td><td>0</td><td>NULL</td><td>NULL</td><td>7</td><td>NULL</td><td>NULL</td><td>1</td><td>NO</td></tr>
<tr><td>NULL</td><td>QKTEST</td><td>cat_parent</td><td>code</td><td>2</td><td>VARCHAR</td><td>10</td><td>40</td><td>NULL</td><td>NULL</td><td>0</td><td>NULL</td><td>NULL</td><td>2</td><td>NULL</td><td>40</td><td>2</td><td>NO</td></tr>
</table>
