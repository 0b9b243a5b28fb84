// The PHP 7 builds (7.0 to 7.4): module entry "QK" with its function table
// (qk_fetch_assoc as a further name of qk_fetch_array), the setting
// qk.fetch_number, and the table of this family's behaviour (qk_build.h).
#include "php_qk.h"

#include "qk_arginfo.h"

/* Entries of the function table: each function runs as one of the module's
 * calls where the engine's timer jumps (QK_TIMED, php_qk.h). */
#define QK_FE(name, arginfo) ZEND_RAW_FENTRY(#name, QK_TIMED(ZEND_FN(name)), arginfo, 0)
#define QK_FALIAS(name, alias, arginfo) ZEND_RAW_FENTRY(#name, QK_TIMED(ZEND_FN(alias)), arginfo, 0)

static const zend_function_entry qk_functions[] = {
  QK_FE(qk_affected_rows, arginfo7_qk_affected_rows)
  QK_FE(qk_autocommit, arginfo7_qk_autocommit)
  QK_FE(qk_binmode, arginfo7_qk_binmode)
  QK_FE(qk_close, arginfo7_qk_close)
  QK_FE(qk_close_all, arginfo7_qk_close_all)
  QK_FE(qk_columns, arginfo7_qk_columns)
  QK_FE(qk_commit, arginfo7_qk_commit)
  QK_FE(qk_connect, arginfo7_qk_connect)
  QK_FE(qk_cursor, arginfo7_qk_cursor)
  QK_FE(qk_execute, arginfo7_qk_execute)
  QK_FE(qk_error, arginfo7_qk_error)
  QK_FE(qk_errormsg, arginfo7_qk_errormsg)
  QK_FE(qk_exec, arginfo7_qk_exec)
  QK_FE(qk_fetch_array, arginfo7_qk_fetch_array)
  QK_FE(qk_fetch_object, arginfo7_qk_fetch_object)
  QK_FE(qk_fetch_row, arginfo7_qk_fetch_row)
  QK_FE(qk_fetch_into, arginfo7_qk_fetch_into)
  QK_FE(qk_fetch_field, arginfo7_qk_fetch_field)
  QK_FE(qk_field_len, arginfo7_qk_field_len)
  QK_FE(qk_field_scale, arginfo7_qk_field_scale)
  QK_FE(qk_field_name, arginfo7_qk_field_name)
  QK_FE(qk_field_type, arginfo7_qk_field_type)
  QK_FE(qk_field_num, arginfo7_qk_field_num)
  QK_FE(qk_free_result, arginfo7_qk_free_result)
  QK_FE(qk_insert_id, arginfo7_qk_insert_id)
  QK_FE(qk_longreadlen, arginfo7_qk_longreadlen)
  QK_FE(qk_next_result, arginfo7_qk_next_result)
  QK_FE(qk_num_fields, arginfo7_qk_num_fields)
  QK_FE(qk_num_rows, arginfo7_qk_num_rows)
  QK_FE(qk_pconnect, arginfo7_qk_pconnect)
  QK_FE(qk_prepare, arginfo7_qk_prepare)
  QK_FE(qk_result, arginfo7_qk_result)
  QK_FE(qk_result_all, arginfo7_qk_result_all)
  QK_FE(qk_rollback, arginfo7_qk_rollback)
  QK_FE(qk_setoption, arginfo7_qk_setoption)
  QK_FE(qk_specialcolumns, arginfo7_qk_specialcolumns)
  QK_FE(qk_statistics, arginfo7_qk_statistics)
  QK_FE(qk_tables, arginfo7_qk_tables)
  QK_FE(qk_primarykeys, arginfo7_qk_primarykeys)
  QK_FE(qk_columnprivileges, arginfo7_qk_columnprivileges)
  QK_FE(qk_tableprivileges, arginfo7_qk_tableprivileges)
  QK_FE(qk_foreignkeys, arginfo7_qk_foreignkeys)
  QK_FE(qk_procedures, arginfo7_qk_procedures)
  QK_FE(qk_procedurecolumns, arginfo7_qk_procedurecolumns)
  QK_FALIAS(qk_do, qk_exec, arginfo7_qk_do)
  QK_FALIAS(qk_field_precision, qk_field_len, arginfo7_qk_field_precision)
  QK_FE(qk_list_fields, arginfo7_qk_list_fields)
  QK_FE(qk_tablename, arginfo7_qk_tablename)
  QK_FE(qk_field_table, arginfo7_qk_field_table)
  QK_FE(qk_field_flags, arginfo7_qk_field_flags)
  QK_FE(qk_get_server_info, arginfo7_qk_get_server_info)
  QK_FE(qk_escape_string, arginfo7_qk_escape_string)
  QK_FE(qk_ping, arginfo7_qk_ping)
  QK_FE(qk_set_object_name_case, arginfo7_qk_set_object_name_case)
  QK_FALIAS(qk_fetch_assoc, qk_fetch_array, arginfo7_qk_fetch_assoc)
  QK_FE(qk_select_db, arginfo7_qk_select_db)
  PHP_FE_END
};

extern "C" {
zend_module_entry qk_module_entry = QK_MODULE_ENTRY("QK", qk_functions);
}

/* The declarations of these builds add nothing at start-up. */
void qk_register_build_symbols(int module_number) {}

const zend_ini_entry_def qk_build_settings[] = {
  STD_PHP_INI_ENTRY_EX("qk.fetch_number", "-1", PHP_INI_SYSTEM, OnUpdateLong, fetch_number,
                       zend_qk_globals, qk_globals, qk_display_unlimited)
PHP_INI_END()

const qk_build_table qk_build = {
  /* error */ {
    "|r",                                   /* error_args: a link or nothing, never null */
  },
  /* link */ {
    true,                                   /* reuses_links */
    true,                                   /* port_from_setting */
    ZSQL_ATTR_LOGIN_TIMEOUT,                /* timeout_attribute */
    true,                                   /* key_has_cursor_option */
    "Invaild schema length",                /* invalid_schema */
  },
  /* statement */ {
    false,                                  /* cursor_type_setting */
    "rs|l",                                 /* exec_args: the flags are not used */
    "Invalid buffer length",                /* empty_query */
    "No parameters to SQL statement given", /* no_params_given */
    512,                                    /* cursor_message_size */
    "qcl_get_cursor_name",                  /* cursor_operation */
  },
  /* result */ {
    false,                                  /* narrow_counters */
    true,                                   /* display_size_with_info */
    true,                                   /* octet_length_first */
  },
  /* fetch */ {
    true,                                   /* typed_numbers */
    ZSQL_C_CHAR,                            /* into_char_type */
    "rz/|l",                                /* into_args */
    "r|l",                                  /* row_args: a given row is a position */
  },
  /* field */ {
    ZSQL_DESC_PRECISION,                    /* precision_attribute */
    ZSQL_DESC_SCALE,                        /* scale_attribute */
    129,                                    /* type_name_size */
    false,                                  /* number_checked_first */
    true,                                   /* type_after_name */
    true,                                   /* table_count_false */
  },
  /* output */ {
    false,                                  /* strict_read_codes */
    true,                                   /* fetch_scroll */
  },
  /* transaction */ {
    "qcl_get_con_attr autocommit",          /* autocommit_get */
    "qcl_set_con_attr autocommit",          /* autocommit_set */
  },
  /* server */ {
    true,                                   /* escape_count_error */
  },
  /* catalog */ {
    "r|s!ss",                               /* pattern_args_3: only the catalog may be null */
    "r|s!sss",                              /* pattern_args_4 */
    QK_CATALOG_IGNORE_CATALOG | QK_CATALOG_EMPTY_IS_NULL | QK_CATALOG_ONE_OR_ALL |
        QK_CATALOG_COUNT_ERROR,             /* member_flags */
    true,                                   /* error_on_connection */
  },
  /* refusal */ {
    "The statement text must not contain any null bytes",      /* null_byte_query */
    "The %s must not contain any null bytes",                  /* null_byte_login */
    "Argument #1 ($sqlstr) must not contain any null bytes",   /* null_byte_escape */
    "Long read length must be between 0 and %d",               /* long_read_length */
    "Field numbering starts at 1",                             /* field_number */
    "Unknown option type",                                     /* option_type */
    "Argument #%d must not be longer than 32767 bytes",        /* catalog_name */
  },
};
