/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 4fcf3a78d58c1a3721f961aa8aaad372d9072937 */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_qk_close_all, 0, 0, IS_VOID, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_qk_binmode, 0, 2, _IS_BOOL, 0)
	ZEND_ARG_INFO(0, statement)
	ZEND_ARG_TYPE_INFO(0, mode, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_qk_longreadlen, 0, 2, _IS_BOOL, 0)
	ZEND_ARG_INFO(0, statement)
	ZEND_ARG_TYPE_INFO(0, length, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_prepare, 0, 0, 2)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_TYPE_INFO(0, query, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_qk_execute, 0, 1, _IS_BOOL, 0)
	ZEND_ARG_INFO(0, statement)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, params, IS_ARRAY, 0, "[]")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_qk_cursor, 0, 1, MAY_BE_STRING|MAY_BE_FALSE)
	ZEND_ARG_INFO(0, statement)
ZEND_END_ARG_INFO()

#define arginfo_qk_exec arginfo_qk_prepare

#define arginfo_qk_do arginfo_qk_prepare

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_qk_fetch_object, 0, 1, stdClass, MAY_BE_FALSE)
	ZEND_ARG_INFO(0, statement)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, row, IS_LONG, 0, "-1")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_qk_fetch_array, 0, 1, MAY_BE_ARRAY|MAY_BE_FALSE)
	ZEND_ARG_INFO(0, statement)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, row, IS_LONG, 0, "-1")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_qk_fetch_into, 0, 2, MAY_BE_LONG|MAY_BE_FALSE)
	ZEND_ARG_INFO(0, statement)
	ZEND_ARG_INFO(1, array)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, row, IS_LONG, 0, "0")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_qk_fetch_row, 0, 1, _IS_BOOL, 0)
	ZEND_ARG_INFO(0, statement)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, row, IS_LONG, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_qk_result, 0, 2, MAY_BE_STRING|MAY_BE_BOOL|MAY_BE_NULL)
	ZEND_ARG_INFO(0, statement)
	ZEND_ARG_TYPE_MASK(0, field, MAY_BE_STRING|MAY_BE_LONG, NULL)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_qk_result_all, 0, 1, MAY_BE_LONG|MAY_BE_FALSE)
	ZEND_ARG_INFO(0, statement)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, format, IS_STRING, 0, "\"\"")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_qk_free_result, 0, 1, _IS_BOOL, 0)
	ZEND_ARG_INFO(0, statement)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_connect, 0, 0, 0)
	ZEND_ARG_TYPE_INFO(0, dsn, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, user, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, password, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, cursor_option, IS_LONG, 0)
ZEND_END_ARG_INFO()

#define arginfo_qk_pconnect arginfo_qk_connect

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_qk_close, 0, 1, IS_VOID, 0)
	ZEND_ARG_INFO(0, qk)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_qk_num_rows, 0, 1, IS_LONG, 0)
	ZEND_ARG_INFO(0, statement)
ZEND_END_ARG_INFO()

#define arginfo_qk_next_result arginfo_qk_free_result

#define arginfo_qk_num_fields arginfo_qk_num_rows

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_qk_field_name, 0, 2, MAY_BE_STRING|MAY_BE_FALSE)
	ZEND_ARG_INFO(0, statement)
	ZEND_ARG_TYPE_INFO(0, field, IS_LONG, 0)
ZEND_END_ARG_INFO()

#define arginfo_qk_field_type arginfo_qk_field_name

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_qk_field_len, 0, 2, MAY_BE_LONG|MAY_BE_FALSE)
	ZEND_ARG_INFO(0, statement)
	ZEND_ARG_TYPE_INFO(0, field, IS_LONG, 0)
ZEND_END_ARG_INFO()

#define arginfo_qk_field_precision arginfo_qk_field_len

#define arginfo_qk_field_scale arginfo_qk_field_len

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_qk_field_num, 0, 2, MAY_BE_LONG|MAY_BE_FALSE)
	ZEND_ARG_INFO(0, statement)
	ZEND_ARG_TYPE_INFO(0, field, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_qk_autocommit, 0, 1, MAY_BE_LONG|MAY_BE_BOOL)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, enable, _IS_BOOL, 0, "false")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_qk_commit, 0, 1, _IS_BOOL, 0)
	ZEND_ARG_INFO(0, qk)
ZEND_END_ARG_INFO()

#define arginfo_qk_rollback arginfo_qk_commit

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_qk_error, 0, 0, IS_STRING, 0)
	ZEND_ARG_INFO_WITH_DEFAULT_VALUE(0, qk, "null")
ZEND_END_ARG_INFO()

#define arginfo_qk_errormsg arginfo_qk_error

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_qk_setoption, 0, 4, _IS_BOOL, 0)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_TYPE_INFO(0, which, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO(0, option, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO(0, value, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_tables, 0, 0, 1)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, catalog, IS_STRING, 1, "null")
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, schema, IS_STRING, 1, "null")
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, table, IS_STRING, 1, "null")
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, types, IS_STRING, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_columns, 0, 0, 1)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, catalog, IS_STRING, 1, "null")
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, schema, IS_STRING, 1, "null")
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, table, IS_STRING, 1, "null")
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, column, IS_STRING, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_primarykeys, 0, 0, 4)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_TYPE_INFO(0, catalog, IS_STRING, 1)
	ZEND_ARG_TYPE_INFO(0, schema, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, table, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_procedurecolumns, 0, 0, 1)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, catalog, IS_STRING, 1, "null")
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, schema, IS_STRING, 1, "null")
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, procedure, IS_STRING, 1, "null")
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, column, IS_STRING, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_procedures, 0, 0, 1)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, catalog, IS_STRING, 1, "null")
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, schema, IS_STRING, 1, "null")
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, procedure, IS_STRING, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_foreignkeys, 0, 0, 7)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_TYPE_INFO(0, pk_catalog, IS_STRING, 1)
	ZEND_ARG_TYPE_INFO(0, pk_schema, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, pk_table, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, fk_catalog, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, fk_schema, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, fk_table, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_specialcolumns, 0, 0, 7)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_TYPE_INFO(0, type, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO(0, catalog, IS_STRING, 1)
	ZEND_ARG_TYPE_INFO(0, schema, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, table, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, scope, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO(0, nullable, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_statistics, 0, 0, 6)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_TYPE_INFO(0, catalog, IS_STRING, 1)
	ZEND_ARG_TYPE_INFO(0, schema, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, table, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, unique, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO(0, accuracy, IS_LONG, 0)
ZEND_END_ARG_INFO()

#define arginfo_qk_tableprivileges arginfo_qk_primarykeys

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_columnprivileges, 0, 0, 5)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_TYPE_INFO(0, catalog, IS_STRING, 1)
	ZEND_ARG_TYPE_INFO(0, schema, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, table, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, column, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_insert_id, 0, 0, 1)
	ZEND_ARG_INFO(0, connection_id)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_fetch_field, 0, 0, 1)
	ZEND_ARG_INFO(0, result_id)
	ZEND_ARG_INFO(0, field_offset)
ZEND_END_ARG_INFO()

#define arginfo_qk_affected_rows arginfo_qk_insert_id

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_list_fields, 0, 0, 2)
	ZEND_ARG_INFO(0, catalog)
	ZEND_ARG_INFO(0, tablename)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, schema)
	ZEND_ARG_INFO(0, col)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_tablename, 0, 0, 2)
	ZEND_ARG_INFO(0, tableresourceid)
	ZEND_ARG_INFO(0, index)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_field_table, 0, 0, 2)
	ZEND_ARG_INFO(0, connection_id)
	ZEND_ARG_INFO(0, result)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_field_flags, 0, 0, 2)
	ZEND_ARG_INFO(0, result_id)
	ZEND_ARG_INFO(0, index)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_get_server_info, 0, 0, 1)
	ZEND_ARG_INFO(0, qk)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_escape_string, 0, 0, 1)
	ZEND_ARG_INFO(0, sqlstr)
ZEND_END_ARG_INFO()

#define arginfo_qk_ping arginfo_qk_get_server_info

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_set_object_name_case, 0, 0, 2)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_INFO(0, caseflag)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_qk_select_db, 0, 0, 2)
	ZEND_ARG_INFO(0, qk)
	ZEND_ARG_INFO(0, schema)
ZEND_END_ARG_INFO()


ZEND_FUNCTION(qk_close_all);
/* Each ZEND_FUNCTION line declares the C handler that the matching ext_functions entry points at.
   The module links only if a handler is defined under each of these names. */
ZEND_FUNCTION(qk_binmode);
ZEND_FUNCTION(qk_longreadlen);
ZEND_FUNCTION(qk_prepare);
/* params defaults to an empty array, so one argument is enough, and the function is declared to
   return bool. */
ZEND_FUNCTION(qk_execute);
ZEND_FUNCTION(qk_cursor);
/* No separate handler is declared for qk_do: its ext_functions entry is an alias that runs this
   one with the same declaration as qk_prepare. */
ZEND_FUNCTION(qk_exec);
/* row defaults to -1. The declared return is a stdClass object or false. */
ZEND_FUNCTION(qk_fetch_object);
ZEND_FUNCTION(qk_fetch_array);
/* The array argument is passed by reference so the handler can fill the caller's variable. row
   defaults to 0 here, unlike the -1 of the fetch_object and fetch_array declarations. */
ZEND_FUNCTION(qk_fetch_into);
/* row is nullable and defaults to null, so a call with only the statement is accepted. */
ZEND_FUNCTION(qk_fetch_row);
/* field may be a string or an integer, and the declared return may be a string, a bool or null. */
ZEND_FUNCTION(qk_result);
ZEND_FUNCTION(qk_result_all);
ZEND_FUNCTION(qk_free_result);
/* The password is the third parameter of this function and of qk_pconnect, and register_qk_symbols
   marks it on 8.2 and later. */
ZEND_FUNCTION(qk_connect);
ZEND_FUNCTION(qk_pconnect);
ZEND_FUNCTION(qk_close);
ZEND_FUNCTION(qk_num_rows);
ZEND_FUNCTION(qk_next_result);
ZEND_FUNCTION(qk_num_fields);
/* field is an integer here, and qk_field_type shares this declaration. */
ZEND_FUNCTION(qk_field_name);
ZEND_FUNCTION(qk_field_type);
/* qk_field_precision has no handler of its own: its entry is an alias for this handler, with the
   same declaration. */
ZEND_FUNCTION(qk_field_len);
ZEND_FUNCTION(qk_field_scale);
/* Unlike the other field functions, field must be a string here; the return is an integer or
   false. */
ZEND_FUNCTION(qk_field_num);
/* enable is a bool defaulting to false, and the return may be an integer or a bool. */
ZEND_FUNCTION(qk_autocommit);
ZEND_FUNCTION(qk_commit);
ZEND_FUNCTION(qk_rollback);
/* The link parameter defaults to null, so a call with no arguments is accepted; qk_errormsg shares
   this declaration. */
ZEND_FUNCTION(qk_error);
ZEND_FUNCTION(qk_errormsg);
ZEND_FUNCTION(qk_setoption);
/* Every filter after the link is a nullable string defaulting to null, so only the link is
   required. */
ZEND_FUNCTION(qk_tables);
ZEND_FUNCTION(qk_columns);
/* Only the catalog may be null; schema and table must be strings, and all four parameters are
   required. */
ZEND_FUNCTION(qk_primarykeys);
ZEND_FUNCTION(qk_procedurecolumns);
ZEND_FUNCTION(qk_procedures);
ZEND_FUNCTION(qk_foreignkeys);
ZEND_FUNCTION(qk_specialcolumns);
ZEND_FUNCTION(qk_statistics);
/* Shares qk_primarykeys' declaration: a link, a nullable catalog, then schema and table. */
ZEND_FUNCTION(qk_tableprivileges);
ZEND_FUNCTION(qk_columnprivileges);
ZEND_FUNCTION(qk_insert_id);
ZEND_FUNCTION(qk_fetch_field);
ZEND_FUNCTION(qk_affected_rows);
/* Two of the five parameters are required; none carries a type. */
ZEND_FUNCTION(qk_list_fields);
ZEND_FUNCTION(qk_tablename);
ZEND_FUNCTION(qk_field_table);
ZEND_FUNCTION(qk_field_flags);
ZEND_FUNCTION(qk_get_server_info);
ZEND_FUNCTION(qk_escape_string);
ZEND_FUNCTION(qk_ping);
ZEND_FUNCTION(qk_set_object_name_case);
/* Two arguments are required here, the link and the schema. */
ZEND_FUNCTION(qk_select_db);


/* Each entry pairs a PHP function name with its handler and its declaration. The two ZEND_FALIAS
   entries register qk_do and qk_field_precision as further names for the qk_exec and qk_field_len
   handlers. */
static const zend_function_entry ext_functions[] = {
	ZEND_FE(qk_close_all, arginfo_qk_close_all)
	ZEND_FE(qk_binmode, arginfo_qk_binmode)
	ZEND_FE(qk_longreadlen, arginfo_qk_longreadlen)
	ZEND_FE(qk_prepare, arginfo_qk_prepare)
	ZEND_FE(qk_execute, arginfo_qk_execute)
	ZEND_FE(qk_cursor, arginfo_qk_cursor)
	ZEND_FE(qk_exec, arginfo_qk_exec)
	ZEND_FALIAS(qk_do, qk_exec, arginfo_qk_do)
	ZEND_FE(qk_fetch_object, arginfo_qk_fetch_object)
	ZEND_FE(qk_fetch_array, arginfo_qk_fetch_array)
	ZEND_FE(qk_fetch_into, arginfo_qk_fetch_into)
	ZEND_FE(qk_fetch_row, arginfo_qk_fetch_row)
	ZEND_FE(qk_result, arginfo_qk_result)
	ZEND_FE(qk_result_all, arginfo_qk_result_all)
	ZEND_FE(qk_free_result, arginfo_qk_free_result)
	ZEND_FE(qk_connect, arginfo_qk_connect)
	ZEND_FE(qk_pconnect, arginfo_qk_pconnect)
	ZEND_FE(qk_close, arginfo_qk_close)
	ZEND_FE(qk_num_rows, arginfo_qk_num_rows)
	ZEND_FE(qk_next_result, arginfo_qk_next_result)
	ZEND_FE(qk_num_fields, arginfo_qk_num_fields)
	ZEND_FE(qk_field_name, arginfo_qk_field_name)
	ZEND_FE(qk_field_type, arginfo_qk_field_type)
	ZEND_FE(qk_field_len, arginfo_qk_field_len)
	ZEND_FALIAS(qk_field_precision, qk_field_len, arginfo_qk_field_precision)
	ZEND_FE(qk_field_scale, arginfo_qk_field_scale)
	ZEND_FE(qk_field_num, arginfo_qk_field_num)
	ZEND_FE(qk_autocommit, arginfo_qk_autocommit)
	ZEND_FE(qk_commit, arginfo_qk_commit)
	ZEND_FE(qk_rollback, arginfo_qk_rollback)
	ZEND_FE(qk_error, arginfo_qk_error)
	ZEND_FE(qk_errormsg, arginfo_qk_errormsg)
	ZEND_FE(qk_setoption, arginfo_qk_setoption)
	ZEND_FE(qk_tables, arginfo_qk_tables)
	ZEND_FE(qk_columns, arginfo_qk_columns)
	ZEND_FE(qk_primarykeys, arginfo_qk_primarykeys)
	ZEND_FE(qk_procedurecolumns, arginfo_qk_procedurecolumns)
	ZEND_FE(qk_procedures, arginfo_qk_procedures)
	ZEND_FE(qk_foreignkeys, arginfo_qk_foreignkeys)
	ZEND_FE(qk_specialcolumns, arginfo_qk_specialcolumns)
	ZEND_FE(qk_statistics, arginfo_qk_statistics)
	ZEND_FE(qk_tableprivileges, arginfo_qk_tableprivileges)
	ZEND_FE(qk_columnprivileges, arginfo_qk_columnprivileges)
	ZEND_FE(qk_insert_id, arginfo_qk_insert_id)
	ZEND_FE(qk_fetch_field, arginfo_qk_fetch_field)
	ZEND_FE(qk_affected_rows, arginfo_qk_affected_rows)
	ZEND_FE(qk_list_fields, arginfo_qk_list_fields)
	ZEND_FE(qk_tablename, arginfo_qk_tablename)
	ZEND_FE(qk_field_table, arginfo_qk_field_table)
	ZEND_FE(qk_field_flags, arginfo_qk_field_flags)
	ZEND_FE(qk_get_server_info, arginfo_qk_get_server_info)
	ZEND_FE(qk_escape_string, arginfo_qk_escape_string)
	ZEND_FE(qk_ping, arginfo_qk_ping)
	ZEND_FE(qk_set_object_name_case, arginfo_qk_set_object_name_case)
	ZEND_FE(qk_select_db, arginfo_qk_select_db)
	ZEND_FE_END
};

/* On 8.2 and later, marks the password parameter of qk_connect and qk_pconnect as sensitive, so
   its value is hidden in stack traces. It looks the functions up in CG(function_table), so it must
   run after they are registered. */
static void register_qk_symbols(int module_number)
{

#if (PHP_VERSION_ID >= 80200)
	/* The offset 2 counts from 0 (dsn 0, user 1, password 2), and sizeof("qk_connect") - 1 is 10,
	   the name's length without its terminator. */
	zend_add_parameter_attribute(zend_hash_str_find_ptr(CG(function_table), "qk_connect", sizeof("qk_connect") - 1), 2, ZSTR_KNOWN(ZEND_STR_SENSITIVEPARAMETER), 0);

	/* Same offset as for qk_connect, since qk_pconnect shares its declaration. */
	zend_add_parameter_attribute(zend_hash_str_find_ptr(CG(function_table), "qk_pconnect", sizeof("qk_pconnect") - 1), 2, ZSTR_KNOWN(ZEND_STR_SENSITIVEPARAMETER), 0);
#endif
}
