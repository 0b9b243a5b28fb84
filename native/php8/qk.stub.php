<?php

/**
 * Declarations of the qk extension's functions for the PHP 8 builds.
 * qk_arginfo.h is generated from this file with the engine's gen_stub.php
 * (tools/gen-arginfo). Its register_qk_symbols marks the passwords as
 * sensitive on the engines that know the attribute (8.2 and later).
 *
 * @generate-class-entries
 * @generate-legacy-arginfo 80000
 */

function qk_close_all(): void {}

/** @param resource $statement */
function qk_binmode($statement, int $mode): bool {}

/** @param resource $statement */
function qk_longreadlen($statement, int $length): bool {}

/**
 * @param resource $qk
 * @return resource|false
 */
function qk_prepare($qk, string $query) {}

/** @param resource $statement */
function qk_execute($statement, array $params = []): bool {}

/** @param resource $statement */
function qk_cursor($statement): string|false {}

/**
 * @param resource $qk
 * @return resource|false
 */
function qk_exec($qk, string $query) {}

/**
 * @param resource $qk
 * @alias qk_exec
 * @return resource|false
 */
function qk_do($qk, string $query) {}

/** @param resource $statement */
function qk_fetch_object($statement, int $row = -1): stdClass|false {}

/** @param resource $statement */
function qk_fetch_array($statement, int $row = -1): array|false {}

/**
 * @param resource $statement
 * @param array $array
 */
function qk_fetch_into($statement, &$array, int $row = 0): int|false {}

/** @param resource $statement */
function qk_fetch_row($statement, ?int $row = null): bool {}

/** @param resource $statement */
function qk_result($statement, string|int $field): string|bool|null {}

/** @param resource $statement */
function qk_result_all($statement, string $format = ""): int|false {}

/** @param resource $statement */
function qk_free_result($statement): bool {}

/** @return resource|false */
function qk_connect(string $dsn = UNKNOWN, string $user = UNKNOWN, #[\SensitiveParameter] string $password = UNKNOWN, int $cursor_option = UNKNOWN) {}

/** @return resource|false */
function qk_pconnect(string $dsn = UNKNOWN, string $user = UNKNOWN, #[\SensitiveParameter] string $password = UNKNOWN, int $cursor_option = UNKNOWN) {}

/** @param resource $qk */
function qk_close($qk): void {}

/** @param resource $statement */
function qk_num_rows($statement): int {}

/** @param resource $statement */
function qk_next_result($statement): bool {}

/** @param resource $statement */
function qk_num_fields($statement): int {}

/** @param resource $statement */
function qk_field_name($statement, int $field): string|false {}

/** @param resource $statement */
function qk_field_type($statement, int $field): string|false {}

/** @param resource $statement */
function qk_field_len($statement, int $field): int|false {}

/**
 * @param resource $statement
 * @alias qk_field_len
 */
function qk_field_precision($statement, int $field): int|false {}

/** @param resource $statement */
function qk_field_scale($statement, int $field): int|false {}

/** @param resource $statement */
function qk_field_num($statement, string $field): int|false {}

/** @param resource $qk */
function qk_autocommit($qk, bool $enable = false): int|bool {}

/** @param resource $qk */
function qk_commit($qk): bool {}

/** @param resource $qk */
function qk_rollback($qk): bool {}

/** @param resource|null $qk */
function qk_error($qk = null): string {}

/** @param resource|null $qk */
function qk_errormsg($qk = null): string {}

/** @param resource $qk */
function qk_setoption($qk, int $which, int $option, int $value): bool {}

/**
 * @param resource $qk
 * @return resource|false
 */
function qk_tables($qk, ?string $catalog = null, ?string $schema = null, ?string $table = null, ?string $types = null) {}

/**
 * @param resource $qk
 * @return resource|false
 */
function qk_columns($qk, ?string $catalog = null, ?string $schema = null, ?string $table = null, ?string $column = null) {}

/**
 * @param resource $qk
 * @return resource|false
 */
function qk_primarykeys($qk, ?string $catalog, string $schema, string $table) {}

/**
 * @param resource $qk
 * @return resource|false
 */
function qk_procedurecolumns($qk, ?string $catalog = null, ?string $schema = null, ?string $procedure = null, ?string $column = null) {}

/**
 * @param resource $qk
 * @return resource|false
 */
function qk_procedures($qk, ?string $catalog = null, ?string $schema = null, ?string $procedure = null) {}

/**
 * @param resource $qk
 * @return resource|false
 */
function qk_foreignkeys($qk, ?string $pk_catalog, string $pk_schema, string $pk_table, string $fk_catalog, string $fk_schema, string $fk_table) {}

/**
 * @param resource $qk
 * @return resource|false
 */
function qk_specialcolumns($qk, int $type, ?string $catalog, string $schema, string $table, int $scope, int $nullable) {}

/**
 * @param resource $qk
 * @return resource|false
 */
function qk_statistics($qk, ?string $catalog, string $schema, string $table, int $unique, int $accuracy) {}

/**
 * @param resource $qk
 * @return resource|false
 */
function qk_tableprivileges($qk, ?string $catalog, string $schema, string $table) {}

/**
 * @param resource $qk
 * @return resource|false
 */
function qk_columnprivileges($qk, ?string $catalog, string $schema, string $table, string $column) {}

/**
 * @param resource $connection_id
 * @return int|false
 */
function qk_insert_id($connection_id) {}

/**
 * @param resource $result_id
 * @param int $field_offset
 * @return object|false
 */
function qk_fetch_field($result_id, $field_offset = UNKNOWN) {}

/**
 * @param resource $connection_id
 * @return int
 */
function qk_affected_rows($connection_id) {}

/**
 * @param string|null $catalog
 * @param string $tablename
 * @param resource $connection_id
 * @param string $schema
 * @param string $col
 * @return resource|false
 */
function qk_list_fields($catalog, $tablename, $connection_id = UNKNOWN, $schema = UNKNOWN, $col = UNKNOWN) {}

/**
 * @param resource $tableresourceid
 * @param int $index
 * @return string|null|false
 */
function qk_tablename($tableresourceid, $index) {}

/**
 * @param resource $connection_id
 * @param int $result
 * @return string|false
 */
function qk_field_table($connection_id, $result) {}

/**
 * @param resource $result_id
 * @param int $index
 * @return string|false
 */
function qk_field_flags($result_id, $index) {}

/**
 * @param resource $qk
 * @return string|false
 */
function qk_get_server_info($qk) {}

/**
 * @param string $sqlstr
 * @return string
 */
function qk_escape_string($sqlstr) {}

/**
 * @param resource $qk
 * @return bool
 */
function qk_ping($qk) {}

/**
 * @param resource $qk
 * @param int $caseflag
 * @return bool
 */
function qk_set_object_name_case($qk, $caseflag) {}

/**
 * @param resource $qk
 * @param string $schema
 * @return bool
 */
function qk_select_db($qk, $schema) {}
