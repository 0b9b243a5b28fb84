// The PHP 8 builds (8.0 to 8.3): module entry "qk" with the function table
// and parameter attributes generated from qk.stub.php, the setting
// qk.default_cursortype, and the table of this family's behaviour
// (qk_build.h).
#include "php_qk.h"

#include <stdlib.h>

#include "zend_attributes.h"

/* gen_stub's register_qk_symbols hands the function-table entry over as
 * the table gives it (void *), which C++ does not convert by itself. */
static inline zend_attribute *zend_add_parameter_attribute(void *func, uint32_t offset,
                                                           zend_string *name, uint32_t argc) {
  return zend_add_parameter_attribute(static_cast<zend_function *>(func), offset, name, argc);
}

#include "qk_arginfo.h"

extern "C" {
zend_module_entry qk_module_entry = QK_MODULE_ENTRY("qk", ext_functions);
}

/* The passwords of qk_connect and qk_pconnect are marked sensitive, so that
 * stack traces do not show them (engines from 8.2 on). */
void qk_register_build_symbols(int module_number) { register_qk_symbols(module_number); }

static ZEND_INI_DISP(qk_display_cursortype) {
  const char *value = qk_ini_shown_value(ini_entry, type);
  if (value == NULL) return;
  switch (atoi(value)) {
    case ZSQL_CURSOR_FORWARD_ONLY: PUTS("Forward Only cursor"); break;
    case ZSQL_CURSOR_KEYSET_DRIVEN: PUTS("Keyset driven cursor"); break;
    case ZSQL_CURSOR_DYNAMIC: PUTS("Dynamic cursor"); break;
    case ZSQL_CURSOR_STATIC: PUTS("Static cursor"); break;
    default: php_printf("Unknown cursor model %s", value); break;
  }
}

const zend_ini_entry_def qk_build_settings[] = {
  STD_PHP_INI_ENTRY_EX("qk.default_cursortype", "3", PHP_INI_ALL, OnUpdateLong,
                       default_cursortype, zend_qk_globals, qk_globals, qk_display_cursortype)
PHP_INI_END()

const qk_build_table qk_build = {
  /* error */ {
    "|r!",                                  /* error_args: null stands for no link */
  },
  /* link */ {
    false,                                  /* reuses_links */
    false,                                  /* port_from_setting */
    ZSQL_ATTR_CONNECTION_TIMEOUT,           /* timeout_attribute */
    false,                                  /* key_has_cursor_option */
    "Invalid schema length",                /* invalid_schema */
  },
  /* statement */ {
    true,                                   /* cursor_type_setting */
    "rs",                                   /* exec_args */
    NULL,                                   /* empty_query: sent to the client */
    NULL,                                   /* no_params_given: counted as no values */
    256,                                    /* cursor_message_size */
    NULL,                                   /* cursor_operation */
  },
  /* result */ {
    true,                                   /* narrow_counters */
    false,                                  /* display_size_with_info */
    false,                                  /* octet_length_first */
  },
  /* fetch */ {
    false,                                  /* typed_numbers */
    ZSQL_C_LONG_CHAR,                       /* into_char_type */
    "rz|l",                                 /* into_args */
    "r|l!",                                 /* row_args: null moves to the next row */
  },
  /* field */ {
    ZSQL_COLUMN_PRECISION,                  /* precision_attribute */
    ZSQL_COLUMN_SCALE,                      /* scale_attribute */
    31,                                     /* type_name_size */
    true,                                   /* number_checked_first */
    false,                                  /* type_after_name */
    false,                                  /* table_count_false */
  },
  /* output */ {
    true,                                   /* strict_read_codes */
    false,                                  /* fetch_scroll */
  },
  /* transaction */ {
    "Get commit status",                    /* autocommit_get */
    "Set autocommit",                       /* autocommit_set */
  },
  /* server */ {
    false,                                  /* escape_count_error */
  },
  /* catalog */ {
    "r|s!s!s!",                             /* pattern_args_3: every name may be null */
    "r|s!s!s!s!",                           /* pattern_args_4 */
    0,                                      /* member_flags */
    false,                                  /* error_on_connection */
  },
  /* refusal */ {
    "must not contain any null bytes",      /* null_byte_query */
    "must not contain any null bytes",      /* null_byte_login */
    "must not contain any null bytes",      /* null_byte_escape */
    "must be between 0 and %d",             /* long_read_length */
    "must be greater than 0",               /* field_number */
    "must be 1 for qcl_set_con_attr(), or 2 for qcl_set_stmt_attr()", /* option_type */
    "must not be longer than 32767 bytes",  /* catalog_name */
  },
};
