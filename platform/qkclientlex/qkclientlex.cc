// Stand-in for the client's SQL lexer library: rewrites backquoted names
// into delimited identifiers, leaving literals, quoted identifiers and
// comments as they are.
#include <cstddef>

namespace {

// Copies a quoted span that starts at sql[i] and ends with the same quote
// (a doubled quote stands for itself). Returns the index after it, or 0 when
// the span never ends.
size_t copy_quoted(const char *sql, size_t i, char *out, size_t *n) {
  const char quote = sql[i];
  out[(*n)++] = sql[i++];
  for (;;) {
    if (sql[i] == '\0') return 0;
    out[(*n)++] = sql[i];
    if (sql[i++] != quote) continue;
    if (sql[i] != quote) return i;
    out[(*n)++] = sql[i++];
  }
}

// `name` becomes "name": a doubled backquote inside stands for one backquote
// and every double quote inside is doubled, so the name stays one identifier.
size_t rewrite_backquoted(const char *sql, size_t i, char *out, size_t *n) {
  const size_t start = *n;
  out[(*n)++] = '"';
  ++i;
  for (;;) {
    char c = sql[i];
    if (c == '\0') return 0;
    if (c == '`') {
      if (sql[i + 1] != '`') break;
      ++i;
    }
    if (c == '"') out[(*n)++] = '"';
    out[(*n)++] = c;
    ++i;
  }
  if (*n == start + 1) return 0;  // an empty name
  out[(*n)++] = '"';
  return i + 1;
}

}  // namespace

// Returns 1 with the rewritten text in out (which holds twice the text's
// length plus one byte), 0 when the text cannot be rewritten.
extern "C" __attribute__((visibility("default"))) char clex_get_word_lst_with_bquote(
    const char *sql, char *out) {
  if (sql == nullptr || out == nullptr) return 0;
  size_t i = 0, n = 0;
  while (sql[i] != '\0') {
    char c = sql[i];
    if (c == '\'' || c == '"') {
      i = copy_quoted(sql, i, out, &n);
    } else if (c == '`') {
      i = rewrite_backquoted(sql, i, out, &n);
    } else if (c == '-' && sql[i + 1] == '-') {
      while (sql[i] != '\0' && sql[i] != '\n') out[n++] = sql[i++];
    } else if (c == '/' && sql[i + 1] == '*') {
      out[n++] = sql[i++];
      out[n++] = sql[i++];
      while (sql[i] != '\0' && !(sql[i] == '*' && sql[i + 1] == '/')) out[n++] = sql[i++];
      if (sql[i] == '\0') i = 0;
      else {
        out[n++] = sql[i++];
        out[n++] = sql[i++];
      }
    } else {
      out[n++] = sql[i++];
    }
    if (i == 0) {
      out[0] = '\0';
      return 0;
    }
  }
  out[n] = '\0';
  return 1;
}
