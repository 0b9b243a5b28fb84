// Column sizes, value lengths, flag words, name folding, field texts and
// row positions of legacy results.
#include "qk_legacy_core.h"

#include <string.h>
#include <strings.h>

#include "qk_client.h"

bool qk_legacy_type_is_binary(int16_t sql_type) {
  return sql_type == ZSQL_BLOB || sql_type == ZSQL_BINARY || sql_type == ZSQL_VARBINARY;
}

bool qk_legacy_type_is_long(int16_t sql_type) {
  return qk_legacy_type_is_binary(sql_type) || sql_type == ZSQL_CLOB;
}

// A type of 0 is sized like CHAR and CLOB, and types not named in the switch keep their reported
// size uncapped by the long-read length. Example: CHAR of size 100 with long-read length 50 gives
// 50, and a size-4 column of another type gives 4.
int32_t qk_legacy_max_length(int16_t sql_type, int64_t size, int64_t long_read_length,
                             int64_t binmode) {
  // Negative inputs are clamped to 0 first, so `limited` and the returned value are never
  // negative.
  if (size < 0) size = 0;
  if (long_read_length < 0) long_read_length = 0;
  int64_t limited = size < long_read_length ? size : long_read_length;
  int64_t max_length;
  switch (sql_type) {
    case 0:
    case ZSQL_CHAR:
    case ZSQL_CLOB:
      max_length = limited;
      break;
    case ZSQL_BLOB:
    case ZSQL_BINARY:
    case ZSQL_VARBINARY:
      // Binary columns get max_length 0 unless the binary mode returns them.
      max_length = binmode == QK_LEGACY_BINMODE_RETURN ? limited : 0;
      break;
    default:
      max_length = size;
      break;
  }
  if (max_length > QK_LEGACY_MAX_COLUMN_LENGTH) max_length = QK_LEGACY_MAX_COLUMN_LENGTH;
  return (int32_t)max_length;
}

int64_t qk_legacy_bound_size(int64_t max_length) {
  if (max_length < 0) max_length = 0;
  int64_t size = max_length + QK_LEGACY_BUFFER_EXTRA;
  // Example: max_length 100 gives 120 bytes, and max_length 9000 gives 9020, capped to
  // QK_LEGACY_PIECE_SIZE (8192).
  return size < QK_LEGACY_PIECE_SIZE ? size : QK_LEGACY_PIECE_SIZE;
}

int64_t qk_legacy_value_length(int64_t reported, int64_t capacity) {
  // Any negative length, not only the client's NULL indicator, maps to -1.
  if (reported < 0) return -1;
  if (capacity < 0) capacity = 0;
  return reported < capacity ? reported : capacity;
}

size_t qk_legacy_flag_words(char *buf, size_t size, int not_null, int auto_uniq, int blob,
                            int unsigned_flag, int numeric) {
  const struct {
    int value;
    const char *word;
  } flags[] = {{not_null, "not_null "}, {auto_uniq, "auto_uniq "}, {blob, "blob "},
               {unsigned_flag, "unsigned "}, {numeric, "numeric "}};
  size_t len = 0;
  if (size == 0) return 0;
  buf[0] = '\0';
  for (const auto &flag : flags) {
    // Only -1 leaves a word out; any other value adds it.
    if (flag.value == -1) continue;
    size_t n = strlen(flag.word);
    // Writing stops at the first word that would not fit with its zero byte, so buf always stays
    // zero-terminated.
    if (len + n + 1 > size) break;
    memcpy(buf + len, flag.word, n + 1);
    len += n;
  }
  // Drops the blank after the last word. Example: not_null and blob set gives "not_null blob",
  // length 13.
  if (len > 0 && buf[len - 1] == ' ') buf[--len] = '\0';
  return len;
}

void qk_legacy_fold_name(char *name, int32_t name_case) {
  // Any case value other than lower or upper leaves the name as it is.
  if (name_case != QK_LEGACY_CASE_LOWER && name_case != QK_LEGACY_CASE_UPPER) return;
  for (char *p = name; *p != '\0'; p++) {
    if (name_case == QK_LEGACY_CASE_LOWER && *p >= 'A' && *p <= 'Z') *p = (char)(*p - 'A' + 'a');
    if (name_case == QK_LEGACY_CASE_UPPER && *p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
  }
}

void qk_legacy_split_field(const char *field, size_t len, size_t *table_len,
                           const char **column, size_t *column_len) {
  // The split is at the first dot, so "t.c.d" gives table "t" and column "c.d".
  const char *dot = (const char *)memchr(field, '.', len);
  if (dot == NULL) {
    *table_len = 0;
    *column = field;
    *column_len = len;
    return;
  }
  *table_len = (size_t)(dot - field);
  *column = dot + 1;
  *column_len = len - *table_len - 1;
}

bool qk_legacy_field_matches(const char *field, size_t table_len, const char *column,
                             size_t column_len, const char *name, const char *table) {
  if (strlen(name) != column_len || strncasecmp(name, column, column_len) != 0) return false;
  // `column` equals `field` only when split_field found no dot.
  if (column == field) return true;  // no table part
  return strlen(table) == table_len && strncasecmp(table, field, table_len) == 0;
}

bool qk_legacy_row_position(int64_t row, int64_t max_position, int64_t *position) {
  // Example: row 0 gives position 1. A row equal to max_position is rejected, so the position
  // never exceeds max_position.
  if (row < 0 || row >= max_position) return false;
  *position = row + 1;
  return true;
}
