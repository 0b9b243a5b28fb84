--TEST--
qk: the function table of each build family: order, parameter names, types, defaults, required counts, return types
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

// One line per function: the declared parameters as the engine reports them.
function signature($name) {
    $f = new ReflectionFunction($name);
    $params = array();
    foreach ($f->getParameters() as $p) {
        $s = ($p->hasType() ? $p->getType() . ' ' : '') . ($p->isPassedByReference() ? '&' : '') . '$' . $p->getName();
        if ($p->isOptional()) {
            $s .= QK_TEST_PHP8 && $p->isDefaultValueAvailable() ? ' = ' . json_encode($p->getDefaultValue()) : ' = ?';
        }
        $params[] = $s;
    }
    $return = $f->hasReturnType() ? ': ' . $f->getReturnType() : '';
    return "$name(" . implode(', ', $params) . ")$return, " . $f->getNumberOfRequiredParameters() . " required";
}

$php8 = <<<'TABLE'
1 qk_close_all(): void, 0 required
2 qk_binmode($statement, int $mode): bool, 2 required
3 qk_longreadlen($statement, int $length): bool, 2 required
4 qk_prepare($qk, string $query), 2 required
5 qk_execute($statement, array $params = []): bool, 1 required
6 qk_cursor($statement): string|false, 1 required
7 qk_exec($qk, string $query), 2 required
8 qk_do($qk, string $query), 2 required
9 qk_fetch_object($statement, int $row = -1): stdClass|false, 1 required
10 qk_fetch_array($statement, int $row = -1): array|false, 1 required
11 qk_fetch_into($statement, &$array, int $row = 0): int|false, 2 required
12 qk_fetch_row($statement, ?int $row = null): bool, 1 required
13 qk_result($statement, string|int $field): string|bool|null, 2 required
14 qk_result_all($statement, string $format = ""): int|false, 1 required
15 qk_free_result($statement): bool, 1 required
16 qk_connect(string $dsn = ?, string $user = ?, string $password = ?, int $cursor_option = ?), 0 required
17 qk_pconnect(string $dsn = ?, string $user = ?, string $password = ?, int $cursor_option = ?), 0 required
18 qk_close($qk): void, 1 required
19 qk_num_rows($statement): int, 1 required
20 qk_next_result($statement): bool, 1 required
21 qk_num_fields($statement): int, 1 required
22 qk_field_name($statement, int $field): string|false, 2 required
23 qk_field_type($statement, int $field): string|false, 2 required
24 qk_field_len($statement, int $field): int|false, 2 required
25 qk_field_precision($statement, int $field): int|false, 2 required
26 qk_field_scale($statement, int $field): int|false, 2 required
27 qk_field_num($statement, string $field): int|false, 2 required
28 qk_autocommit($qk, bool $enable = false): int|bool, 1 required
29 qk_commit($qk): bool, 1 required
30 qk_rollback($qk): bool, 1 required
31 qk_error($qk = null): string, 0 required
32 qk_errormsg($qk = null): string, 0 required
33 qk_setoption($qk, int $which, int $option, int $value): bool, 4 required
34 qk_tables($qk, ?string $catalog = null, ?string $schema = null, ?string $table = null, ?string $types = null), 1 required
35 qk_columns($qk, ?string $catalog = null, ?string $schema = null, ?string $table = null, ?string $column = null), 1 required
36 qk_primarykeys($qk, ?string $catalog, string $schema, string $table), 4 required
37 qk_procedurecolumns($qk, ?string $catalog = null, ?string $schema = null, ?string $procedure = null, ?string $column = null), 1 required
38 qk_procedures($qk, ?string $catalog = null, ?string $schema = null, ?string $procedure = null), 1 required
39 qk_foreignkeys($qk, ?string $pk_catalog, string $pk_schema, string $pk_table, string $fk_catalog, string $fk_schema, string $fk_table), 7 required
40 qk_specialcolumns($qk, int $type, ?string $catalog, string $schema, string $table, int $scope, int $nullable), 7 required
41 qk_statistics($qk, ?string $catalog, string $schema, string $table, int $unique, int $accuracy), 6 required
42 qk_tableprivileges($qk, ?string $catalog, string $schema, string $table), 4 required
43 qk_columnprivileges($qk, ?string $catalog, string $schema, string $table, string $column), 5 required
44 qk_insert_id($connection_id), 1 required
45 qk_fetch_field($result_id, $field_offset = ?), 1 required
46 qk_affected_rows($connection_id), 1 required
47 qk_list_fields($catalog, $tablename, $connection_id = ?, $schema = ?, $col = ?), 2 required
48 qk_tablename($tableresourceid, $index), 2 required
49 qk_field_table($connection_id, $result), 2 required
50 qk_field_flags($result_id, $index), 2 required
51 qk_get_server_info($qk), 1 required
52 qk_escape_string($sqlstr), 1 required
53 qk_ping($qk), 1 required
54 qk_set_object_name_case($qk, $caseflag), 2 required
55 qk_select_db($qk, $schema), 2 required
TABLE;
$php7 = <<<'TABLE'
1 qk_affected_rows($connection_id), 1 required
2 qk_autocommit($connection_id, $onoff = ?), 1 required
3 qk_binmode($result_id, $mode), 2 required
4 qk_close($connection_id), 1 required
5 qk_close_all(), 0 required
6 qk_columns($connection_id, $qualifier = ?, $owner = ?, $table_name = ?, $column_name = ?), 1 required
7 qk_commit($connection_id), 1 required
8 qk_connect($server, $user, $password, $cursor_option = ?), 3 required
9 qk_cursor($result_id), 1 required
10 qk_execute($result_id, $parameters_array = ?), 1 required
11 qk_error($connection_id = ?), 0 required
12 qk_errormsg($connection_id = ?), 0 required
13 qk_exec($connection_id, $query, $flags = ?), 2 required
14 qk_fetch_array($result, $rownumber = ?), 1 required
15 qk_fetch_object($result, $rownumber = ?), 1 required
16 qk_fetch_row($result_id, $row_number = ?), 1 required
17 qk_fetch_into($result_id, &$result_array, $rownumber = ?), 2 required
18 qk_fetch_field($result_id, $field_offset = ?), 1 required
19 qk_field_len($result_id, $field_number), 2 required
20 qk_field_scale($result_id, $field_number), 2 required
21 qk_field_name($result_id, $field_number), 2 required
22 qk_field_type($result_id, $field_number), 2 required
23 qk_field_num($result_id, $field_name), 2 required
24 qk_free_result($result_id), 1 required
25 qk_insert_id($connection_id), 1 required
26 qk_longreadlen($result_id, $length), 2 required
27 qk_next_result($result_id), 1 required
28 qk_num_fields($result_id), 1 required
29 qk_num_rows($result_id), 1 required
30 qk_pconnect($server, $user, $password, $cursor_option = ?), 3 required
31 qk_prepare($connection_id, $query), 2 required
32 qk_result($result_id, $field), 2 required
33 qk_result_all($result_id, $format = ?), 1 required
34 qk_rollback($connection_id), 1 required
35 qk_setoption($conn_id, $which, $option, $value), 4 required
36 qk_specialcolumns($connection_id, $type, $qualifier, $owner, $table, $scope, $nullable), 7 required
37 qk_statistics($connection_id, $qualifier, $owner, $name, $unique, $accuracy), 6 required
38 qk_tables($connection_id, $qualifier = ?, $owner = ?, $name = ?, $table_types = ?), 1 required
39 qk_primarykeys($connection_id, $qualifier, $owner, $table), 4 required
40 qk_columnprivileges($connection_id, $catalog, $schema, $table, $column), 5 required
41 qk_tableprivileges($connection_id, $qualifier, $owner, $name), 4 required
42 qk_foreignkeys($connection_id, $pk_qualifier, $pk_owner, $pk_table, $fk_qualifier, $fk_owner, $fk_table), 7 required
43 qk_procedures($connection_id, $qualifier = ?, $owner = ?, $name = ?), 1 required
44 qk_procedurecolumns($connection_id, $qualifier = ?, $owner = ?, $proc = ?, $column = ?), 1 required
45 qk_do($connection_id, $query, $flags = ?), 2 required
46 qk_field_precision($result_id, $field_number), 2 required
47 qk_list_fields($catalog, $tablename, $connection_id = ?), 2 required
48 qk_tablename($tableresourceid, $index), 2 required
49 qk_field_table($connection_id), 2 required
50 qk_field_flags($result_id, $index), 2 required
51 qk_get_server_info($connection_id), 1 required
52 qk_escape_string($sqlstr), 1 required
53 qk_ping($connection_id), 1 required
54 qk_set_object_name_case($connection_id, $caseflag), 2 required
55 qk_fetch_assoc($result, $rownumber = ?), 1 required
56 qk_select_db($schema), 1 required
TABLE;

$want = explode("\n", trim(QK_TEST_PHP8 ? $php8 : $php7));
$got = array();
foreach (get_extension_funcs('qk') as $i => $name) $got[] = ($i + 1) . ' ' . signature($name);
if ($got === $want) {
    echo count($got), " functions as declared\n";
} else {
    foreach (array_diff($want, $got) as $line) echo "missing: $line\n";
    foreach (array_diff($got, $want) as $line) echo "unexpected: $line\n";
}
?>
--EXPECTF--
%d functions as declared
