/*
 * qk_legacy_core.h - the rules of the legacy "qk" extension that do not
 * depend on a PHP engine: connect arguments, host texts, link keys and
 * limits, column sizes and flag words, row positions, statement texts, the
 * reading of diagnostic records and the trace file.
 *
 * Plain C++ with C-style interfaces (fixed buffers, no objects that own
 * memory), so that the engine glue can call it between engine calls that
 * may bail out. Built once and linked into every legacy module; checked by
 * its own GoogleTest suite.
 */
#ifndef QK_LEGACY_CORE_H
#define QK_LEGACY_CORE_H

#include <stddef.h>
#include <stdint.h>

/* ---- sizes ------------------------------------------------------------- */

#define QK_LEGACY_NAME_SIZE      129  /* server, user, password, schema, column and table names */
#define QK_LEGACY_MAX_NAME       128
#define QK_LEGACY_MESSAGE_SIZE   512  /* error records */
#define QK_LEGACY_MAX_MESSAGE    511
#define QK_LEGACY_TYPE_NAME_SIZE 128
#define QK_LEGACY_STATEMENT_SIZE 8192 /* statement texts the module builds */
#define QK_LEGACY_DEFAULT_PORT   5236
/* Bytes a bound column buffer has beyond max_length. */
#define QK_LEGACY_BUFFER_EXTRA   20
/* Largest max_length a column is given: every length derived from it
 * (max_length + 20) stays far inside 32 bits. */
#define QK_LEGACY_MAX_COLUMN_LENGTH (64 * 1024 * 1024)
/* Largest buffer bound to a column, and the first piece of a value read
 * with qcl_get_data: a value longer than that is read into memory sized
 * from its own length, never from the length the column declares. */
#define QK_LEGACY_PIECE_SIZE 8192
/* The longest flag text ("not_null auto_uniq blob unsigned numeric") and
 * its trailing blank before the trim. */
#define QK_LEGACY_FLAGS_SIZE 48

/* Binary modes, name cases and fetch result types. */
#define QK_LEGACY_BINMODE_RETURN 1
#define QK_LEGACY_CASE_DONOT 0
#define QK_LEGACY_CASE_LOWER 1
#define QK_LEGACY_CASE_UPPER 2
#define QK_LEGACY_ASSOC 1
#define QK_LEGACY_NUM   2
#define QK_LEGACY_BOTH  3

/* ---- connect arguments ------------------------------------------------- */

/* Where each connect value comes from: the argument's 0-based position, or
 * -1 for the setting (host, user, password) or the default (no new link,
 * flags 0). */
struct qk_legacy_connect_plan {
  int host, user, password, new_link, client_flags;
};

/* The plan for `argc` arguments of qk_connect (persistent 0) or
 * qk_pconnect (1); false for more than five arguments. */
bool qk_legacy_connect_plan_for(int argc, int persistent, qk_legacy_connect_plan *plan);

/* Which limit a new link would break. */
enum qk_legacy_limit { QK_LEGACY_LIMIT_OK, QK_LEGACY_LIMIT_LINKS, QK_LEGACY_LIMIT_PERSISTENT };
qk_legacy_limit qk_legacy_check_limits(int64_t max_links, int64_t link_count, int64_t max_persistent,
                                       int64_t persistent_count, bool persistent);

/* The link key of a login, "QK_PHP_Win32_<n>:<host>_<n>:<user>_<n>:<password>_<flags>"
 * with each text's length n (so that no two logins share a key), into buf
 * (always zero-terminated); returns the key's length without the zero, or
 * the length it would have when buf is too small. */
size_t qk_legacy_link_key(char *buf, size_t size, const char *host, const char *user,
                          const char *password, int32_t client_flags);

/* ---- the request's references to links -------------------------------- */

/* Resource references a step drops (ids; -1 none) and what the default
 * link becomes. */
struct qk_legacy_link_refs {
  long drop[2];
  long add;           /* a reference added to this id; -1 none */
  long default_link;  /* the request's default link afterwards; -1 none */
};

/* Making `id` the default link (every successful connect). */
qk_legacy_link_refs qk_legacy_make_default(long default_link, long id);

/* qk_close of resource `id` (with_argument) or of the default link: the
 * references dropped, and the id whose persistent entry ends (the closed
 * resource's). */
qk_legacy_link_refs qk_legacy_close_refs(bool with_argument, long id, long default_link);

/* ---- opening a link ---------------------------------------------------- */

enum qk_legacy_login_fault {
  QK_LEGACY_LOGIN_OK,
  QK_LEGACY_LOGIN_HOST_LENGTH,
  QK_LEGACY_LOGIN_USER_LENGTH,
  QK_LEGACY_LOGIN_PASSWORD_LENGTH,
  QK_LEGACY_LOGIN_SCHEMA,
  QK_LEGACY_LOGIN_DEFAULT_DB_LENGTH,
  QK_LEGACY_LOGIN_PORT,
};

/* Everything a link is opened with, checked and copied. */
struct qk_legacy_login {
  char server[QK_LEGACY_NAME_SIZE];   /* host text up to its second colon */
  char user[QK_LEGACY_NAME_SIZE];
  char password[QK_LEGACY_NAME_SIZE];
  char schema_field[QK_LEGACY_NAME_SIZE]; /* the link's schema field */
  char schema[QK_LEGACY_NAME_SIZE];   /* the schema to apply after login; empty: none */
  uint16_t port;
  uint16_t timeout_ms;                /* 0: no time-out attribute */
};

/* Splits and checks the host text, user and password (each given with its
 * length) as a link is opened: port from the text or `default_port`,
 * schema, length limits, the identifier rule for a schema that will be
 * applied, the schema field from the text or `default_db`, and the login
 * time-out from `timeout_seconds`. */
qk_legacy_login_fault qk_legacy_prepare_login(const char *host, size_t host_len, const char *user,
                                              size_t user_len, const char *password,
                                              size_t password_len, const char *default_db,
                                              int64_t default_port, int64_t timeout_seconds,
                                              qk_legacy_login *login);

/* The warning text of a fault (NULL for QK_LEGACY_LOGIN_OK). */
const char *qk_legacy_login_message(qk_legacy_login_fault fault);

/* Login time-out in milliseconds, a 16-bit value: 0 for none or a negative
 * time-out, the largest 16-bit value for anything longer. */
uint16_t qk_legacy_timeout_ms(int64_t seconds);

/* True when the schema name may be applied: 1 to 128 bytes and one SQL
 * identifier. */
bool qk_legacy_schema_usable(const char *name, size_t len);

/* ---- column description and values ------------------------------------ */

/* max_length of a column from its SQL type and reported size, the result's
 * long-read length and binary mode; computed in 64 bits and kept between 0
 * and QK_LEGACY_MAX_COLUMN_LENGTH. */
int32_t qk_legacy_max_length(int16_t sql_type, int64_t size, int64_t long_read_length,
                             int64_t binmode);

/* Bytes of the buffer bound to a column of that max_length: max_length +
 * 20, but at most QK_LEGACY_PIECE_SIZE. */
int64_t qk_legacy_bound_size(int64_t max_length);

/* Long and binary columns are read after the fetch, the others are bound. */
bool qk_legacy_type_is_long(int16_t sql_type);
bool qk_legacy_type_is_binary(int16_t sql_type);  /* BLOB, BINARY, VARBINARY */

/* Bytes of a value a script receives: -1 for NULL (the client's NULL
 * indicator and any other negative length), else the reported length but
 * at most `capacity`. */
int64_t qk_legacy_value_length(int64_t reported, int64_t capacity);

/* The flag words of a column (each flag 1 set, -1 not) into buf of at
 * least QK_LEGACY_FLAGS_SIZE bytes; returns the text's length. */
size_t qk_legacy_flag_words(char *buf, size_t size, int not_null, int auto_uniq, int blob,
                            int unsigned_flag, int numeric);

/* Folds a name in place by a name case (ASCII letters only). */
void qk_legacy_fold_name(char *name, int32_t name_case);

/* A field text "table.column" or "column" of qk_result: the table part
 * (length 0 when none) and the column part. */
void qk_legacy_split_field(const char *field, size_t len, size_t *table_len,
                           const char **column, size_t *column_len);
/* True when a column (name, table) matches the split field, letters
 * compared without regard to case. */
bool qk_legacy_field_matches(const char *field, size_t table_len, const char *column,
                             size_t column_len, const char *name, const char *table);

/* The client's 1-based absolute position for a script's 0-based row;
 * false when the row is negative or beyond the largest position of the
 * build's length values (`max_position`). */
bool qk_legacy_row_position(int64_t row, int64_t max_position, int64_t *position);

/* ---- statement texts --------------------------------------------------- */

/* True when a text holds a zero byte. */
bool qk_legacy_has_zero_byte(const char *text, size_t len);

/* True for a statement run that counts as success: 0, 1, and 100 (a
 * statement that touched no row). */
bool qk_legacy_exec_succeeded(int16_t rc);

/* The next piece of a text run piece by piece: from `from`, up to the next
 * ';' that is outside quoted texts, quoted names and comments, as the client
 * splits statements (a statement that creates a trigger ends only at the ';'
 * after "; END"). Sets
 * *piece_len and *has_semicolon; returns the offset after the ';' (or len). */
size_t qk_legacy_next_piece(const char *text, size_t len, size_t from, size_t *piece_len,
                            bool *has_semicolon);
/* True when a text holds only blanks, TAB, CR and LF. */
bool qk_legacy_is_blank(const char *text, size_t len);

/* qk_escape_string: every byte kept, a single quote doubled. `out` must hold
 * qk_legacy_escape_size(len) bytes; returns the escaped length. */
bool qk_legacy_escape_size(size_t len, size_t *size);
size_t qk_legacy_escape(const char *text, size_t len, char *out);

/* "set schema <name>" into buf; false when it does not fit. */
bool qk_legacy_schema_statement(char *buf, size_t size, const char *name, size_t len);

/* The table listing: the fixed query, then an optional schema and table
 * condition (NULL: none). False when the text does not fit in `size`. */
bool qk_legacy_table_listing(char *buf, size_t size, const char *schema_pattern, size_t schema_len,
                             const char *table_pattern, size_t table_len);
/* Length of the fixed query of the table listing. */
size_t qk_legacy_table_listing_base_length(void);

enum qk_legacy_listing_fault {
  QK_LEGACY_LISTING_OK,
  QK_LEGACY_LISTING_NAME,   /* a name is not an identifier */
  QK_LEGACY_LISTING_LENGTH, /* the text does not fit */
};
/* The field listing "SELECT TOP 1 <list> FROM [schema.]table;" with the
 * names checked (schema and columns may be NULL). */
qk_legacy_listing_fault qk_legacy_field_listing(char *buf, size_t size, const char *table,
                                                size_t table_len, const char *schema,
                                                size_t schema_len, const char *columns,
                                                size_t columns_len);

/* ---- diagnostic records ------------------------------------------------ */

/* Code and message recorded after a failed client call when the client
 * gave no usable diagnostic record. */
#define QK_LEGACY_GENERIC_CODE (-1)
#define QK_LEGACY_GENERIC_MESSAGE "The client library reported a failure without a diagnostic record"

/* What a failed call records, from the answer of the diagnostic read: the
 * record when the read succeeded with a nonzero code, else the generic
 * code and message. `message` holds what the client wrote (its reported
 * length `message_len`, of a buffer of QK_LEGACY_MESSAGE_SIZE bytes); the
 * text recorded goes into out (QK_LEGACY_MESSAGE_SIZE bytes, at most 511
 * bytes and a zero). */
void qk_legacy_diag_record(int16_t read_rc, int32_t code, int16_t message_len, const char *message,
                           int32_t *out_code, char *out_message);

/* ---- trace file -------------------------------------------------------- */

#define QK_LEGACY_TRACE_FILE "qk_debug_php.txt"
#define QK_LEGACY_TRACE_OFF   0
#define QK_LEGACY_TRACE_ON    1
#define QK_LEGACY_TRACE_QUIET 3

/* The process-wide trace switch (atomic). */
void qk_legacy_trace_set(int32_t value);
int32_t qk_legacy_trace_get(void);

/* Writes one line (the text up to its first zero byte, then CR LF) to the
 * trace file in the current directory: mode 1 appends, 2 and 3 empty the
 * file first, any other appends. Never follows a symbolic link; a new file
 * is made readable and writable by its owner only. A file that cannot be
 * opened is skipped. */
void qk_legacy_trace_write(const char *text, size_t len, int64_t mode);

#endif /* QK_LEGACY_CORE_H */
