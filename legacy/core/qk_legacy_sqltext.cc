// Statement texts of the legacy extension: the checks on script texts, the
// piece-by-piece runner's scanner, escaping, the schema statement and the
// table and field listings.
#include "qk_legacy_core.h"

#include <string.h>

#include "qk_client.h"

bool qk_legacy_has_zero_byte(const char *text, size_t len) {
  return memchr(text, '\0', len) != NULL;
}

bool qk_legacy_exec_succeeded(int16_t rc) {
  return QCL_SUCCEEDED(rc) || rc == ZSQL_NO_DATA;
}

namespace {

bool word_char(unsigned char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
         ch == '_' || ch == '$' || ch == '#' || ch >= 0x80;
}

bool word_start(unsigned char ch) { return word_char(ch) && !(ch >= '0' && ch <= '9') && ch != '$' && ch != '#'; }

bool word_is(const char *text, size_t len, const char *word) {
  size_t n = strlen(word);
  if (len != n) return false;
  for (size_t i = 0; i < n; i++) {
    char ch = text[i];
    if (ch >= 'a' && ch <= 'z') ch = (char)(ch - 'a' + 'A');
    if (ch != word[i]) return false;
  }
  return true;
}

// One token of a statement text as the client reads it.
enum piece_token { TOKEN_SPACE, TOKEN_WORD, TOKEN_SEMICOLON, TOKEN_OTHER };

// Reads the token at text[i]; returns the offset after it. Quoted texts
// ('...', x'...'), quoted names ("...", `...`, [...]) with doubled closing
// quotes, "--" comments to the end of the line and "/* */" comments.
size_t read_token(const char *text, size_t len, size_t i, piece_token *type) {
  unsigned char ch = (unsigned char)text[i];
  if (ch == ';') {
    *type = TOKEN_SEMICOLON;
    return i + 1;
  }
  if (ch == ' ' || (ch >= '\t' && ch <= '\r')) {
    *type = TOKEN_SPACE;
    return i + 1;
  }
  if (ch == '-' && i + 1 < len && text[i + 1] == '-') {
    *type = TOKEN_SPACE;
    while (i < len && text[i] != '\n') i++;
    return i;
  }
  if (ch == '/' && i + 1 < len && text[i + 1] == '*') {
    *type = TOKEN_SPACE;
    for (i += 2; i < len; i++)
      if (text[i] == '*' && i + 1 < len && text[i + 1] == '/') return i + 2;
    return len;
  }
  *type = TOKEN_OTHER;
  if (ch == '\'' || ch == '"' || ch == '`' || ch == '[') {
    char close = ch == '[' ? ']' : (char)ch;
    for (i++; i < len; i++) {
      if (text[i] != close) continue;
      if (close != ']' && i + 1 < len && text[i + 1] == close) {
        i++;
        continue;
      }
      return i + 1;
    }
    return len;
  }
  if (word_char(ch)) {
    if (word_start(ch)) *type = TOKEN_WORD;
    while (i < len && word_char((unsigned char)text[i])) i++;
    return i;
  }
  return i + 1;
}

// True when the statement at `from` creates a trigger ("CREATE [TEMP |
// TEMPORARY] TRIGGER"): its body holds semicolons, and the client ends it
// only at a ";" that follows "; END".
bool creates_trigger(const char *text, size_t len, size_t from) {
  const char *words[3];
  size_t lens[3], n = 0;
  for (size_t i = from; i < len && n < 3;) {
    piece_token type;
    size_t next = read_token(text, len, i, &type);
    if (type == TOKEN_WORD) {
      words[n] = text + i;
      lens[n++] = next - i;
    } else if (type != TOKEN_SPACE) {
      break;
    }
    i = next;
  }
  if (n < 2 || !word_is(words[0], lens[0], "CREATE")) return false;
  if (word_is(words[1], lens[1], "TRIGGER")) return true;
  return n == 3 && (word_is(words[1], lens[1], "TEMP") || word_is(words[1], lens[1], "TEMPORARY")) &&
         word_is(words[2], lens[2], "TRIGGER");
}

}  // namespace

size_t qk_legacy_next_piece(const char *text, size_t len, size_t from, size_t *piece_len,
                            bool *has_semicolon) {
  bool trigger = creates_trigger(text, len, from);
  // In a trigger: 0 in its body, 1 after a ";", 2 after "; END".
  int state = 0;
  for (size_t i = from; i < len;) {
    piece_token type;
    size_t next = read_token(text, len, i, &type);
    if (type == TOKEN_SEMICOLON && (!trigger || state == 2)) {
      *piece_len = i - from;
      *has_semicolon = true;
      return next;
    }
    if (type == TOKEN_SEMICOLON) state = 1;
    else if (type == TOKEN_WORD && state == 1 && word_is(text + i, next - i, "END")) state = 2;
    else if (type != TOKEN_SPACE) state = 0;
    i = next;
  }
  *piece_len = len - from;
  *has_semicolon = false;
  return len;
}

bool qk_legacy_is_blank(const char *text, size_t len) {
  for (size_t i = 0; i < len; i++)
    if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') return false;
  return true;
}

bool qk_legacy_escape_size(size_t len, size_t *size) {
  if (len > (SIZE_MAX - 1) / 2) return false;
  *size = 2 * len + 1;
  return true;
}

size_t qk_legacy_escape(const char *text, size_t len, char *out) {
  size_t n = 0;
  for (size_t i = 0; i < len; i++) {
    if (text[i] == '\'') out[n++] = '\'';
    out[n++] = text[i];
  }
  out[n] = '\0';
  return n;
}

namespace {

// A text assembled piece by piece in a caller's buffer of fixed size.
struct text_builder {
  char *buf;
  size_t size;
  size_t len;
  bool fits;

  void add(const char *s, size_t n) {
    if (!fits || n >= size - len) {
      fits = false;
      return;
    }
    memcpy(buf + len, s, n);
    len += n;
    buf[len] = '\0';
  }
  void add(const char *s) { add(s, strlen(s)); }
  void add_blanks(size_t n) {
    for (size_t i = 0; i < n; i++) add(" ", 1);
  }
};

text_builder builder(char *buf, size_t size) {
  if (size > 0) buf[0] = '\0';
  return text_builder{buf, size, 0, size > 0};
}

// The fixed query of the table listing: each fragment and the blanks after it.
const struct {
  const char *text;
  size_t blanks;
} table_listing_fragments[] = {
    {"SELECT CUR_DATABASE as TABLE_CAT, T_SCH.NAME as TABLE_SCHEM,T_TAB.NAME as TABLE_NAME,", 27},
    {"CASE", 131},
    {"WHEN T_TAB.SUBTYPE$ =", 2},
    {"'UTAB' THEN 'USER TABLE'", 81},
    {"WHEN T_TAB.SUBTYPE$ =", 2},
    {"'STAB' THEN 'SYSTEM TABLE'", 80},
    {"WHEN T_TAB.SUBTYPE$ =", 2},
    {"'VIEW' THEN 'VIEW'", 84},
    {"ELSE", 131},
    {"T_TAB.SUBTYPE$", 115},
    {"END", 129},
    {"as TABLE_TYPE,", 118},
    {"CAST(NULL AS VARCHAR(128)) as REMARKS", 95},
    {"from SYS.SYSOBJECTS T_TAB, SYS.SYSOBJECTS", 2},
    {"T_SCH", 84},
    {"where", 2},
    {"T_TAB.SUBTYPE$ in('UTAB','STAB','VIEW') AND", 2},
    {"T_TAB.schid = T_SCH.id and T_SCH.TYPE$='SCH' ", 0},
};

// " AND <column> like '%<pattern, quotes doubled>%' "
void add_like_condition(text_builder &b, const char *column, const char *pattern, size_t len) {
  b.add(" AND ");
  b.add(column);
  b.add(" like '%");
  for (size_t i = 0; i < len; i++) {
    if (pattern[i] == '\'') b.add("'", 1);
    b.add(pattern + i, 1);
  }
  b.add("%' ");
}

}  // namespace

bool qk_legacy_schema_statement(char *buf, size_t size, const char *name, size_t len) {
  text_builder b = builder(buf, size);
  b.add("set schema ");
  b.add(name, len);
  return b.fits;
}

bool qk_legacy_table_listing(char *buf, size_t size, const char *schema_pattern, size_t schema_len,
                             const char *table_pattern, size_t table_len) {
  text_builder b = builder(buf, size);
  for (const auto &fragment : table_listing_fragments) {
    b.add(fragment.text);
    b.add_blanks(fragment.blanks);
  }
  if (schema_pattern != NULL) add_like_condition(b, "T_SCH.NAME", schema_pattern, schema_len);
  if (table_pattern != NULL) add_like_condition(b, "T_TAB.NAME", table_pattern, table_len);
  return b.fits;
}

size_t qk_legacy_table_listing_base_length(void) {
  size_t n = 0;
  for (const auto &fragment : table_listing_fragments) n += strlen(fragment.text) + fragment.blanks;
  return n;
}

namespace {

// The end of the column-list item that starts at `from`: the next comma
// outside a delimited name (a comma inside one is part of the name), or len.
size_t column_item_end(const char *list, size_t len, size_t from) {
  bool quoted = false;
  for (size_t i = from; i < len; i++) {
    if (list[i] == '"') quoted = !quoted;  // a doubled quote toggles twice
    else if (list[i] == ',' && !quoted) return i;
  }
  return len;
}

// A column list: items separated by commas, each (without the blanks
// around it) a lone asterisk or one identifier.
bool column_list_usable(const char *list, size_t len) {
  size_t start = 0;
  for (;;) {
    size_t end = column_item_end(list, len, start);
    size_t a = start, z = end;
    while (a < z && list[a] == ' ') a++;
    while (z > a && list[z - 1] == ' ') z--;
    bool star = z - a == 1 && list[a] == '*';
    if (!star && !qk_check_identifier(list + a, z - a)) return false;
    if (end == len) return true;
    start = end + 1;
  }
}

}  // namespace

qk_legacy_listing_fault qk_legacy_field_listing(char *buf, size_t size, const char *table,
                                                size_t table_len, const char *schema,
                                                size_t schema_len, const char *columns,
                                                size_t columns_len) {
  if (size > 0) buf[0] = '\0';
  if ((schema != NULL && !qk_check_identifier(schema, schema_len)) ||
      !qk_check_identifier(table, table_len) ||
      (columns != NULL && !column_list_usable(columns, columns_len)))
    return QK_LEGACY_LISTING_NAME;
  text_builder b = builder(buf, size);
  b.add("SELECT TOP 1 ");
  if (columns != NULL) b.add(columns, columns_len);
  else b.add("* ");
  b.add(" FROM ");
  if (schema != NULL) {
    b.add(schema, schema_len);
    b.add(".");
  }
  b.add(table, table_len);
  b.add(";");
  return b.fits ? QK_LEGACY_LISTING_OK : QK_LEGACY_LISTING_LENGTH;
}
