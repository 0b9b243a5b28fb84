/*
 * qk_arginfo.h - argument declarations of the PHP 7 builds: names and
 * required counts only, no types. Written by hand: the PHP 8 builds'
 * declarations (native/php8/qk_arginfo.h) are generated from their stub,
 * which gen_stub cannot give this form.
 */
#ifndef QK_ARGINFO7_H
#define QK_ARGINFO7_H

/* In ZEND_BEGIN_ARG_INFO_EX the last argument is the required count; the two zeros before it mean
   no by-reference return. In ZEND_ARG_INFO the first argument is the by-reference flag. Only
   result_array of qk_fetch_into sets it, which lets that function fill the caller's variable. The
   defines at the end give several functions the same declaration as another function with the same
   argument list. */
ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_affected_rows, 0, 0, 1)
	ZEND_ARG_INFO(0, connection_id)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_autocommit, 0, 0, 1)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, onoff)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_binmode, 0, 0, 2)
	ZEND_ARG_INFO(0, result_id)
	ZEND_ARG_INFO(0, mode)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_close, 0, 0, 1)
	ZEND_ARG_INFO(0, connection_id)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO(arginfo7_qk_close_all, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_columns, 0, 0, 1)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, qualifier)
	ZEND_ARG_INFO(0, owner)
	ZEND_ARG_INFO(0, table_name)
	ZEND_ARG_INFO(0, column_name)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_commit, 0, 0, 1)
	ZEND_ARG_INFO(0, connection_id)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_connect, 0, 0, 3)
	ZEND_ARG_INFO(0, server)
	ZEND_ARG_INFO(0, user)
	ZEND_ARG_INFO(0, password)
	ZEND_ARG_INFO(0, cursor_option)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_cursor, 0, 0, 1)
	ZEND_ARG_INFO(0, result_id)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_execute, 0, 0, 1)
	ZEND_ARG_INFO(0, result_id)
	ZEND_ARG_INFO(0, parameters_array)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_error, 0, 0, 0)
	ZEND_ARG_INFO(0, connection_id)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_exec, 0, 0, 2)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, query)
	ZEND_ARG_INFO(0, flags)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_fetch_array, 0, 0, 1)
	ZEND_ARG_INFO(0, result)
	ZEND_ARG_INFO(0, rownumber)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_fetch_row, 0, 0, 1)
	ZEND_ARG_INFO(0, result_id)
	ZEND_ARG_INFO(0, row_number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_fetch_into, 0, 0, 2)
	ZEND_ARG_INFO(0, result_id)
	ZEND_ARG_INFO(1, result_array)
	ZEND_ARG_INFO(0, rownumber)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_fetch_field, 0, 0, 1)
	ZEND_ARG_INFO(0, result_id)
	ZEND_ARG_INFO(0, field_offset)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_field_len, 0, 0, 2)
	ZEND_ARG_INFO(0, result_id)
	ZEND_ARG_INFO(0, field_number)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_field_num, 0, 0, 2)
	ZEND_ARG_INFO(0, result_id)
	ZEND_ARG_INFO(0, field_name)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_free_result, 0, 0, 1)
	ZEND_ARG_INFO(0, result_id)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_longreadlen, 0, 0, 2)
	ZEND_ARG_INFO(0, result_id)
	ZEND_ARG_INFO(0, length)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_prepare, 0, 0, 2)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, query)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_result, 0, 0, 2)
	ZEND_ARG_INFO(0, result_id)
	ZEND_ARG_INFO(0, field)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_result_all, 0, 0, 1)
	ZEND_ARG_INFO(0, result_id)
	ZEND_ARG_INFO(0, format)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_setoption, 0, 0, 4)
	ZEND_ARG_INFO(0, conn_id)
	ZEND_ARG_INFO(0, which)
	ZEND_ARG_INFO(0, option)
	ZEND_ARG_INFO(0, value)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_specialcolumns, 0, 0, 7)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, type)
	ZEND_ARG_INFO(0, qualifier)
	ZEND_ARG_INFO(0, owner)
	ZEND_ARG_INFO(0, table)
	ZEND_ARG_INFO(0, scope)
	ZEND_ARG_INFO(0, nullable)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_statistics, 0, 0, 6)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, qualifier)
	ZEND_ARG_INFO(0, owner)
	ZEND_ARG_INFO(0, name)
	ZEND_ARG_INFO(0, unique)
	ZEND_ARG_INFO(0, accuracy)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_tables, 0, 0, 1)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, qualifier)
	ZEND_ARG_INFO(0, owner)
	ZEND_ARG_INFO(0, name)
	ZEND_ARG_INFO(0, table_types)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_primarykeys, 0, 0, 4)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, qualifier)
	ZEND_ARG_INFO(0, owner)
	ZEND_ARG_INFO(0, table)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_columnprivileges, 0, 0, 5)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, catalog)
	ZEND_ARG_INFO(0, schema)
	ZEND_ARG_INFO(0, table)
	ZEND_ARG_INFO(0, column)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_tableprivileges, 0, 0, 4)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, qualifier)
	ZEND_ARG_INFO(0, owner)
	ZEND_ARG_INFO(0, name)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_foreignkeys, 0, 0, 7)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, pk_qualifier)
	ZEND_ARG_INFO(0, pk_owner)
	ZEND_ARG_INFO(0, pk_table)
	ZEND_ARG_INFO(0, fk_qualifier)
	ZEND_ARG_INFO(0, fk_owner)
	ZEND_ARG_INFO(0, fk_table)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_procedures, 0, 0, 1)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, qualifier)
	ZEND_ARG_INFO(0, owner)
	ZEND_ARG_INFO(0, name)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_procedurecolumns, 0, 0, 1)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, qualifier)
	ZEND_ARG_INFO(0, owner)
	ZEND_ARG_INFO(0, proc)
	ZEND_ARG_INFO(0, column)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_list_fields, 0, 0, 2)
	ZEND_ARG_INFO(0, catalog)
	ZEND_ARG_INFO(0, tablename)
	ZEND_ARG_INFO(0, connection_id)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_tablename, 0, 0, 2)
	ZEND_ARG_INFO(0, tableresourceid)
	ZEND_ARG_INFO(0, index)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_field_table, 0, 0, 2)
	ZEND_ARG_INFO(0, connection_id)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_field_flags, 0, 0, 2)
	ZEND_ARG_INFO(0, result_id)
	ZEND_ARG_INFO(0, index)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_get_server_info, 0, 0, 1)
	ZEND_ARG_INFO(0, connection_id)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_escape_string, 0, 0, 1)
	ZEND_ARG_INFO(0, sqlstr)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_ping, 0, 0, 1)
	ZEND_ARG_INFO(0, connection_id)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_set_object_name_case, 0, 0, 2)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, caseflag)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo7_qk_select_db, 0, 0, 1)
	ZEND_ARG_INFO(0, schema)
ZEND_END_ARG_INFO()

#define arginfo7_qk_errormsg arginfo7_qk_error
#define arginfo7_qk_pconnect arginfo7_qk_connect
#define arginfo7_qk_do arginfo7_qk_exec
#define arginfo7_qk_fetch_object arginfo7_qk_fetch_array
#define arginfo7_qk_fetch_assoc arginfo7_qk_fetch_array
#define arginfo7_qk_field_precision arginfo7_qk_field_len
#define arginfo7_qk_field_scale arginfo7_qk_field_len
#define arginfo7_qk_field_name arginfo7_qk_field_len
#define arginfo7_qk_field_type arginfo7_qk_field_len
#define arginfo7_qk_next_result arginfo7_qk_free_result
#define arginfo7_qk_num_fields arginfo7_qk_free_result
#define arginfo7_qk_num_rows arginfo7_qk_free_result
#define arginfo7_qk_insert_id arginfo7_qk_affected_rows
#define arginfo7_qk_rollback arginfo7_qk_commit

#endif /* QK_ARGINFO7_H */
