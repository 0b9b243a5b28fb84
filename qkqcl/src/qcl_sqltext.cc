// Statement texts: splits a text into statements, recognises the statements
// the client answers itself, and rewrites the rest into SQLite's dialect
// (parameter markers, SELECT TOP n, IDENTITY columns, declared lengths and
// ranges enforced by named CHECK constraints, the system names SYS.SYSOBJECTS
// and CUR_DATABASE).
//
// A text is read once, statement after statement, by one pass of the
// tokenizer; a token is where it lies in the text, never a copy of it
// (spaces and comments are the text between two tokens). A short statement
// (the ones the client answers itself among them) and a definition (CREATE,
// ALTER), which the client may rewrite, are listed whole; any other
// statement is rewritten as its tokens are read, looking at most one token
// back and two ahead, so that its long lists of values cost nothing but
// their reading. The text given to SQLite is made once, at its size: the
// caller's text, but where a rewrite replaces tokens. A statement's
// qualifiers are noted in the same pass.
#include "qcl_internal.h"

#include <algorithm>
#include <unordered_set>
#include <cstring>
#include <cstdlib>
#include <string_view>

namespace qcl {

namespace {

enum tok_type : unsigned char { T_SPACE, T_COMMENT, T_IDENT, T_QUOTED, T_STRING, T_NUMBER, T_MARKER, T_PUNCT, T_SEMI };

// Character classes, as the "C" locale has them (SQLite's tokenizer reads
// them so too, whatever the process's locale).
enum : unsigned char { C_SPACE = 1, C_DIGIT = 2, C_ALNUM = 4, C_START = 8, C_IDENT = 16 };
// What a token's first character tells of its type (some need the next one).
enum first_kind : unsigned char { F_SPACE, F_STRING, F_QUOTED, F_X, F_IDENT, F_DIGIT, F_DOT, F_QMARK, F_COLON,
                                  F_SEMI, F_DASH, F_SLASH, F_PUNCT };
struct char_classes {
  unsigned char of[256];
  first_kind first[256];
};
constexpr char_classes make_classes() {
  char_classes c{};
  for (int ch = 0; ch < 256; ch++) {
    bool alpha = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    bool digit = ch >= '0' && ch <= '9';
    unsigned char v = 0;
    if (ch == ' ' || (ch >= '\t' && ch <= '\r')) v |= C_SPACE;
    if (digit) v |= C_DIGIT;
    if (alpha || digit) v |= C_ALNUM;
    if (alpha || ch == '_' || ch >= 0x80) v |= C_START;
    if (alpha || digit || ch == '_' || ch == '$' || ch == '#' || ch >= 0x80) v |= C_IDENT;
    c.of[ch] = v;
    first_kind f = F_PUNCT;
    if (v & C_SPACE) f = F_SPACE;
    else if (ch == '\'') f = F_STRING;
    else if (ch == '"' || ch == '`' || ch == '[') f = F_QUOTED;
    else if (ch == 'x' || ch == 'X') f = F_X;
    else if (v & C_START) f = F_IDENT;
    else if (digit) f = F_DIGIT;
    else if (ch == '.') f = F_DOT;
    else if (ch == '?') f = F_QMARK;
    else if (ch == ':') f = F_COLON;
    else if (ch == ';') f = F_SEMI;
    else if (ch == '-') f = F_DASH;
    else if (ch == '/') f = F_SLASH;
    c.first[ch] = f;
  }
  return c;
}
constexpr char_classes classes = make_classes();
inline bool is(char ch, unsigned char cls) { return (classes.of[(unsigned char)ch] & cls) != 0; }

bool significant(tok_type t) { return t != T_SPACE && t != T_COMMENT; }

// The position of the first `ch` in s from i on, or s.size().
inline size_t find_char(std::string_view s, size_t i, char ch) {
  const void *at = std::memchr(s.data() + i, ch, s.size() - i);
  return at == nullptr ? s.size() : (size_t)(static_cast<const char *>(at) - s.data());
}

// The position after s[i] of the first character not of class `cls`.
inline size_t past(std::string_view s, size_t i, unsigned char cls) {
  for (i++; i < s.size() && is(s[i], cls); i++) {
  }
  return i;
}

// The token that starts at s[i] (i < s.size()): its type, and the position
// after it.
inline size_t scan_token(std::string_view s, size_t i, tok_type &type) {
  size_t n = s.size();
  char ch = s[i];
  char next = i + 1 < n ? s[i + 1] : '\0';
  switch (classes.first[(unsigned char)ch]) {
    case F_SPACE:
      type = T_SPACE;
      return past(s, i, C_SPACE);
    case F_STRING:
    case F_QUOTED: {
      type = ch == '\'' ? T_STRING : T_QUOTED;
      char close = ch == '[' ? ']' : ch;
      for (i++; i < n; i += 2) {
        i = find_char(s, i, close);
        if (i == n || close == ']' || i + 1 == n || s[i + 1] != close) break;
      }
      return i < n ? i + 1 : n;  // a doubled quote inside is one character of it
    }
    case F_X:
      if (next == '\'') {  // a blob
        type = T_STRING;
        i = find_char(s, i + 2, '\'');
        return i < n ? i + 1 : n;
      }
      [[fallthrough]];
    case F_IDENT:
      type = T_IDENT;
      return past(s, i, C_IDENT);
    case F_DOT:
      if (!is(next, C_DIGIT)) break;
      [[fallthrough]];
    case F_DIGIT:
      type = T_NUMBER;
      while (i < n && (is(s[i], C_ALNUM) || s[i] == '.' ||
                       ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E'))))
        i++;
      return i;
    case F_QMARK:
      type = T_MARKER;
      return past(s, i, C_DIGIT);
    case F_COLON:
      if (!is(next, C_START)) break;
      type = T_MARKER;
      return past(s, i, C_IDENT);
    case F_SEMI:
      type = T_SEMI;
      return i + 1;
    case F_DASH:
      if (next != '-') break;
      type = T_COMMENT;
      return find_char(s, i, '\n');
    case F_SLASH: {
      if (next != '*') break;
      type = T_COMMENT;
      size_t e = s.find("*/", i + 2);
      return e == std::string_view::npos ? n : e + 2;
    }
    case F_PUNCT:
      // Two-character operators stay one token: <= >= <> != == || << >>
      type = T_PUNCT;
      switch (ch) {
        case '<': return i + 1 + (next == '=' || next == '>' || next == '<');
        case '>': return i + 1 + (next == '=' || next == '>');
        case '!':
        case '=': return i + 1 + (next == '=');
        case '|': return i + 1 + (next == '|');
        default: return i + 1;
      }
  }
  type = T_PUNCT;  // '.', ':', '-' or '/' alone
  return i + 1;
}

// A token: where it lies in its text, and its type.
struct token {
  size_t pos, len;
  tok_type type;
};

// Appends the tokens of s to `out`: every one, or the significant ones only
// (the text between two of those is spaces and comments).
void tokenize(std::string_view s, std::vector<token> &out, bool all) {
  size_t i = 0;
  while (i < s.size()) {
    tok_type t;
    size_t end = scan_token(s, i, t);
    if (all || significant(t)) out.push_back({i, end - i, t});
    i = end;
  }
}

char upper_char(char ch) { return ch >= 'a' && ch <= 'z' ? (char)(ch - 'a' + 'A') : ch; }

// True when `text` is `word` (written in capitals) in any ASCII letter case.
bool same_word(std::string_view text, const char *word) {
  size_t i = 0;
  for (; i < text.size(); i++)
    if (word[i] == '\0' || upper_char(text[i]) != word[i]) return false;
  return word[i] == '\0';
}

// One statement: its significant tokens, a range of the text's list.
struct stmt_tokens {
  std::string_view text;       // the text the tokens lie in
  const token *toks = nullptr;
  size_t n = 0;

  std::string_view str(size_t k) const { return text.substr(toks[k].pos, toks[k].len); }
  tok_type type(size_t k) const { return toks[k].type; }
  // True when token k, of any type, reads `word` (in capitals) in any letter case.
  bool reads(size_t k, const char *word) const { return k < n && same_word(str(k), word); }
  bool is_word(size_t k, const char *word) const { return k < n && type(k) == T_IDENT && reads(k, word); }
  bool is_punct(size_t k, const char *p) const { return k < n && type(k) == T_PUNCT && str(k) == p; }
  // The text from token a to token b - 1, spaces and comments between them included.
  std::string_view span(size_t a, size_t b) const {
    if (a >= b) return std::string_view();
    return text.substr(toks[a].pos, toks[b - 1].pos + toks[b - 1].len - toks[a].pos);
  }
};

// The name a token stands for where SQLite takes a name: quotes removed,
// inner quotes undoubled (a string literal names an object there too).
std::string ident_value(std::string_view tok) {
  if (tok.size() >= 2 && (tok[0] == '"' || tok[0] == '`' || tok[0] == '[' || tok[0] == '\'')) {
    char q = tok[0];
    std::string_view inner = tok.substr(1, tok.size() - 2);
    if (q == '[') return std::string(inner);
    std::string out;
    out.reserve(inner.size());
    for (size_t i = 0; i < inner.size(); i++) {
      out += inner[i];
      if (inner[i] == q && i + 1 < inner.size() && inner[i + 1] == q) i++;
    }
    return out;
  }
  return std::string(tok);
}

// True when the name token `tok` stands for `word` (written in capitals): its
// ident_value in any ASCII letter case, as SQLite compares names, read
// without a copy.
bool names_word(std::string_view tok, const char *word) {
  size_t w = 0;
  auto next = [&](char ch) {
    if (word[w] == '\0' || upper_char(ch) != word[w]) return false;
    w++;
    return true;
  };
  if (tok.size() >= 2 && (tok[0] == '"' || tok[0] == '`' || tok[0] == '[' || tok[0] == '\'')) {
    char q = tok[0];
    std::string_view inner = tok.substr(1, tok.size() - 2);
    for (size_t i = 0; i < inner.size(); i++) {
      if (!next(inner[i])) return false;
      if (q != '[' && inner[i] == q && i + 1 < inner.size() && inner[i + 1] == q) i++;
    }
  } else {
    for (char ch : tok)
      if (!next(ch)) return false;
  }
  return word[w] == '\0';
}

// Appends `name` as a double-quoted SQL identifier.
void append_quoted(std::string &out, std::string_view name) {
  out += '"';
  for (char ch : name) {
    out += ch;
    if (ch == '"') out += '"';
  }
  out += '"';
}

}  // namespace

std::string quote_ident(const std::string &name) {
  std::string out;
  out.reserve(name.size() + 2);
  append_quoted(out, name);
  return out;
}

std::string placeholders(size_t n, size_t first) {
  std::string out = "(";
  for (size_t i = first; i < first + n; i++) out += (i > first ? ", ?" : "?") + std::to_string(i);
  return out + ")";
}

namespace {

bool is_constraint_word(std::string_view u) {
  static const char *const words[] = {"CONSTRAINT", "PRIMARY", "NOT", "NULL", "UNIQUE", "CHECK", "DEFAULT",
                                      "COLLATE", "REFERENCES", "GENERATED", "AS", "IDENTITY", "AUTOINCREMENT"};
  for (const char *w : words)
    if (same_word(u, w)) return true;
  return false;
}

// Rewrites one column definition (tokens [from, to) of the significant list).
// Returns false with `error` on an unsupported IDENTITY form.
bool rewrite_column(const stmt_tokens &st, size_t from, size_t to, bool allow_identity, std::string &out,
                    bool &identity, int64_t &seed, std::string &identity_col, diag_record &error) {
  auto text_of = [&](size_t a, size_t b) { return std::string(st.span(a, b)); };
  std::string name_tok(st.str(from));
  std::string col = ident_value(name_tok);
  size_t i = from + 1;
  size_t type_begin = i;
  while (i < to) {
    tok_type t = st.type(i);
    if (t == T_IDENT && !is_constraint_word(st.str(i))) {
      i++;
    } else if (st.is_punct(i, "(") && i > type_begin) {
      int depth = 0;
      while (i < to) {
        if (st.is_punct(i, "(")) depth++;
        if (st.is_punct(i, ")") && --depth == 0) {
          i++;
          break;
        }
        i++;
      }
    } else {
      break;
    }
  }
  size_t type_end = i;
  std::string type_text = text_of(type_begin, type_end);
  // SQLite's parser takes no "TO" in a type name: interval types are kept
  // as one word ("INTERVAL_DAY_TO_SECOND"), read back by the type parser.
  if (upper_ascii(type_text).compare(0, 9, "INTERVAL ") == 0) {
    std::string joined;
    for (char ch : type_text) {
      if (is(ch, C_SPACE)) {
        if (!joined.empty() && joined.back() != '_') joined += '_';
      } else {
        joined += ch;
      }
    }
    type_text = joined;
  }
  // Constraints: copy all but IDENTITY [(seed, inc)] and, for identity
  // columns, PRIMARY KEY [ASC|DESC].
  std::string constraints;
  bool has_identity = false;
  size_t j = type_end;
  size_t copy_from = j;
  auto flush = [&](size_t upto) {
    if (upto > copy_from) constraints += " " + text_of(copy_from, upto);
  };
  while (j < to) {
    if (st.is_word(j, "IDENTITY")) {
      flush(j);
      has_identity = true;
      j++;
      if (st.is_punct(j, "(")) {
        size_t k = j + 1;
        std::vector<std::string> args;
        std::string cur;
        while (k < to && !st.is_punct(k, ")")) {
          if (st.is_punct(k, ","))
            args.push_back(cur), cur.clear();
          else
            cur += st.str(k);
          k++;
        }
        args.push_back(cur);
        if (k >= to || args.size() != 2) {
          error = make_record("42000", E_IDENTITY, "IDENTITY takes (seed, increment)");
          return false;
        }
        char *endp = nullptr;
        seed = std::strtoll(args[0].c_str(), &endp, 10);
        bool seed_ok = !args[0].empty() && *endp == '\0';
        long long inc = std::strtoll(args[1].c_str(), &endp, 10);
        if (!seed_ok || *endp != '\0' || inc != 1) {
          error = make_record("42000", E_IDENTITY, "IDENTITY supports an integer seed and an increment of 1 only");
          return false;
        }
        j = k + 1;
      }
      copy_from = j;
    } else if (st.is_word(j, "PRIMARY") && st.is_word(j + 1, "KEY")) {
      // Kept unless this turns out to be an identity column (decided below).
      j += 2;
    } else {
      j++;
    }
  }
  flush(to);
  if (has_identity) {
    if (!allow_identity) {
      error = make_record("42000", E_IDENTITY, "An IDENTITY column cannot be added to an existing table");
      return false;
    }
    if (identity) {
      error = make_record("42000", E_IDENTITY, "A table has at most one IDENTITY column");
      return false;
    }
    identity = true;
    identity_col = col;
    // Drop PRIMARY KEY [ASC] from the kept constraints: the column becomes
    // the table's AUTOINCREMENT key.
    std::string kept;
    std::vector<token> ct;
    tokenize(constraints, ct, true);
    std::string_view cs(constraints);
    auto reads = [&](size_t k, const char *word) { return same_word(cs.substr(ct[k].pos, ct[k].len), word); };
    auto space = [&](size_t k) { return ct[k].type == T_SPACE; };
    for (size_t k = 0; k < ct.size(); k++) {
      if (ct[k].type == T_IDENT && reads(k, "PRIMARY")) {
        size_t m = k + 1;
        while (m < ct.size() && space(m)) m++;
        if (m < ct.size() && reads(m, "KEY")) {
          k = m;
          size_t q = k + 1;
          while (q < ct.size() && space(q)) q++;
          if (q < ct.size() && reads(q, "ASC")) k = q;
          continue;
        }
      }
      kept += cs.substr(ct[k].pos, ct[k].len);
    }
    std::string declared = upper_ascii(type_text.empty() ? std::string("BIGINT") : type_text);
    for (char &ch : declared)
      if (ch == '*' || ch == '/') ch = ' ';
    out = name_tok + " INTEGER /*QK-IDENTITY " + declared + "*/ PRIMARY KEY AUTOINCREMENT" + kept;
    return true;
  }
  out = name_tok + (type_text.empty() ? "" : " " + type_text) + constraints;
  if (type_text.empty()) return true;
  // Declared lengths and ranges are enforced on write.
  type_info ti = type_from_declared(type_text.c_str());
  std::string ref = quote_ident(col);
  std::string check;
  const char *kind = "LEN";
  switch (ti.sql_type) {
    case ZSQL_CHAR:
    case ZSQL_VARCHAR:
    case ZSQL_BINARY:
    case ZSQL_VARBINARY:
      if (type_text.find('(') != std::string::npos)
        check = "length(" + ref + ") <= " + std::to_string((long long)ti.column_size);
      break;
    case ZSQL_DATE:
    case ZSQL_TIME:
    case ZSQL_TIMESTAMP:
      check = "length(" + ref + ") <= " + std::to_string((long long)ti.display_size);
      break;
    case ZSQL_BIT:
    case ZSQL_TINYINT:
    case ZSQL_SMALLINT:
    case ZSQL_INTEGER:
    case ZSQL_BIGINT: {
      kind = "RANGE";
      static const struct { int16_t type; const char *lo, *hi; } ranges[] = {
          {ZSQL_BIT, "0", "1"},
          {ZSQL_TINYINT, "-128", "255"},
          {ZSQL_SMALLINT, "-32768", "32767"},
          {ZSQL_INTEGER, "-2147483648", "2147483647"},
      };
      check = ref + " IS NULL OR (typeof(" + ref + ") = 'integer'";
      for (const auto &r : ranges)
        if (r.type == ti.sql_type) check += std::string(" AND ") + ref + " BETWEEN " + r.lo + " AND " + r.hi;
      check += ")";
      break;
    }
    case ZSQL_DECIMAL:
    case ZSQL_FLOAT:
    case ZSQL_DOUBLE:
      kind = "RANGE";
      check = ref + " IS NULL OR (typeof(" + ref + ") IN ('integer', 'real')";
      // DECIMAL(p,s): at most p - s digits before the point
      if (ti.sql_type == ZSQL_DECIMAL && type_text.find('(') != std::string::npos && ti.column_size >= ti.scale)
        check += " AND abs(" + ref + ") < 1e" + std::to_string((long long)(ti.column_size - ti.scale));
      check += ")";
      break;
    default:
      break;
  }
  if (!check.empty())
    out += " CONSTRAINT " + quote_ident(std::string("QK$") + kind + "$" + col) + " CHECK(" + check + ")";
  return true;
}

// CREATE TABLE: rewrites each column definition. sig index `name_at` is the
// table name (after an optional schema and '.').
bool rewrite_create_table(const stmt_tokens &st, size_t open_paren, std::string &out, sub_statement &sub,
                          diag_record &error) {
  // Items between the parentheses, split at commas of depth 1.
  size_t close = open_paren;
  std::vector<std::pair<size_t, size_t>> items;
  int depth = 0;
  size_t item_start = open_paren + 1;
  for (size_t i = open_paren; i < st.n; i++) {
    if (st.is_punct(i, "(")) depth++;
    if (st.is_punct(i, ")")) {
      if (--depth == 0) {
        items.push_back({item_start, i});
        close = i;
        break;
      }
    }
    if (depth == 1 && st.is_punct(i, ",")) {
      items.push_back({item_start, i});
      item_start = i + 1;
    }
  }
  if (close == open_paren) return false;  // unbalanced: let SQLite report it
  std::vector<std::string> parts;
  bool identity = false;
  std::string identity_col;
  for (auto &it : items) {
    if (it.first >= it.second) return false;
    size_t first = it.first;
    std::string part;
    bool is_table_constraint = st.type(first) == T_IDENT &&
                               (st.reads(first, "CONSTRAINT") || st.reads(first, "PRIMARY") ||
                                st.reads(first, "UNIQUE") || st.reads(first, "CHECK") || st.reads(first, "FOREIGN"));
    if (is_table_constraint) {
      part = std::string(st.span(it.first, it.second));
    } else if (!rewrite_column(st, it.first, it.second, true, part, identity, sub.identity_seed, identity_col,
                               error)) {
      return false;
    }
    parts.push_back(part);
  }
  if (identity) {
    // A table-level PRIMARY KEY on the identity column alone is implied.
    for (size_t k = 0; k < items.size(); k++) {
      size_t a = items[k].first;
      if (st.is_word(a, "PRIMARY") && st.is_word(a + 1, "KEY") && st.is_punct(a + 2, "(") &&
          a + 4 < items[k].second + 1 && st.is_punct(a + 4, ")") && iequals(ident_value(st.str(a + 3)), identity_col)) {
        parts[k].clear();
      }
    }
    sub.has_identity = true;
  }
  std::string_view s = st.text;
  size_t head_end = st.toks[open_paren].pos + 1;
  size_t tail_begin = st.toks[close].pos;
  size_t stmt_begin = st.toks[0].pos;
  out = std::string(s.substr(stmt_begin, head_end - stmt_begin));
  bool first = true;
  for (const std::string &p : parts) {
    if (p.empty()) continue;
    out += first ? "" : ", ";
    out += p;
    first = false;
  }
  const token &last = st.toks[st.n - 1];
  out += s.substr(tail_begin, last.pos + last.len - tail_begin);
  return true;
}

// A token SQLite may take as a name: an identifier, quoted or not, or a
// string literal (not a blob literal).
bool name_token(std::string_view text, const token &t) {
  return t.type == T_IDENT || t.type == T_QUOTED || (t.type == T_STRING && text[t.pos] == '\'');
}

// A '.' (before a digit, '.' begins a number).
bool is_dot(std::string_view text, const token &t) { return t.len == 1 && text[t.pos] == '.'; }

// The qualifiers of one statement as they are found, in the order of its
// text: the name token before each '.', added once each (in any letter case).
struct qualifier_list {
  std::vector<std::string> &names;
  std::unordered_set<std::string> seen;  // folded: a text may hold many

  explicit qualifier_list(std::vector<std::string> &list) : names(list) {
    for (const std::string &q : names) seen.insert(lower_ascii(q));
  }
  // A name token written before a '.'.
  void add(std::string_view tok) {
    std::string name = ident_value(tok);
    if (seen.insert(lower_ascii(name)).second) names.push_back(std::move(name));
  }
};

// The significant tokens of a text's statements, one statement after the
// other, each read one token at a time up to the ';' that ends it. A trigger
// body holds semicolons: such a statement ends where SQLite says the text is
// complete.
struct statement_reader {
  std::string_view text;
  size_t pos = 0;       // where reading goes on
  size_t count = 0;     // tokens of the statement read so far
  size_t first = 0;     // where the statement's first token begins
  bool ended = true;    // the statement's end was read
  bool create = false, temp = false, trigger = false;  // CREATE [TEMP|TEMPORARY] TRIGGER
  std::string candidate;  // a trigger's text up to one of its semicolons

  explicit statement_reader(std::string_view t) : text(t) {}

  // Starts the next statement; false at the end of the text.
  bool begin() {
    if (pos >= text.size()) return false;
    count = 0;
    ended = create = temp = trigger = false;
    return true;
  }
  // The statement's next token; false at its end.
  bool next(token &t) {
    if (ended) return false;
    while (pos < text.size()) {
      tok_type type;
      size_t end = scan_token(text, pos, type);
      t = {pos, end - pos, type};
      pos = end;
      if (!significant(type)) continue;
      if (type == T_SEMI) {
        if (!trigger) break;
        candidate.assign(text.data() + first, t.pos + 1 - first);
        if (sqlite3_complete(candidate.c_str())) break;
      }
      if (count == 0) first = t.pos;
      if (count < 3) note_trigger(t);
      count++;
      return true;
    }
    ended = true;
    return false;
  }

 private:
  void note_trigger(const token &t) {
    std::string_view w = t.type == T_IDENT ? text.substr(t.pos, t.len) : std::string_view();
    if (count == 0) {
      create = same_word(w, "CREATE");
    } else if (count == 1 && create) {
      trigger = same_word(w, "TRIGGER");
      temp = same_word(w, "TEMP") || same_word(w, "TEMPORARY");
    } else if (count == 2 && temp) {
      trigger = same_word(w, "TRIGGER");
    }
  }
};

// The tokens of one statement as the rewrite reads them: a list, for a
// statement read whole or a definition the client rewrote.
struct token_list {
  std::string_view src;
  const token *toks;
  size_t count;

  std::string_view text() const { return src; }
  bool has(size_t k) const { return k < count; }
  const token &at(size_t k) const { return toks[k]; }
};

// The tokens of one statement as the rewrite reads them: from the text as it
// goes, keeping the one before the current one and the two after it (the
// most a rewrite looks at), and noting on the way what analyse() reads from
// the list of a statement read whole: whether SELECT is among the tokens
// after the first, and the three tokens after the first INTO.
class token_stream {
 public:
  static constexpr size_t none = (size_t)-1;
  bool has_select = false;
  size_t into_at = none;  // the first INTO after the first token
  token after_into[3] = {};

  token_stream(statement_reader &r, const token *head, size_t n) : reader(r) {
    for (size_t k = 0; k < n; k++) keep(head[k]);
  }
  std::string_view text() const { return reader.text; }
  bool has(size_t k) {
    token t;
    while (read <= k && reader.next(t)) keep(t);
    return k < read;
  }
  const token &at(size_t k) const { return ring[k % size]; }
  size_t count() const { return read; }  // once has() said no more: the statement's tokens

 private:
  // The first tokens are given at once: at most `size` - 1, the token before
  // the current one and the two after it fit as well.
  static constexpr size_t size = 16;
  statement_reader &reader;
  token ring[size] = {};
  size_t read = 0;

  void keep(const token &t) {
    if (into_at != none && read - into_at <= 3) after_into[read - into_at - 1] = t;
    if (t.type == T_IDENT && read > 0) {
      std::string_view word = reader.text.substr(t.pos, t.len);
      if (!has_select) has_select = same_word(word, "SELECT");
      if (into_at == none && same_word(word, "INTO")) into_at = read;
    }
    ring[read % size] = t;
    read++;
  }
};

// What a rewrite puts in place of a piece of the text.
enum class edit_kind { drop, marker, quoted, sysobjects, call };
struct edit {
  size_t from, to;
  edit_kind kind;
};

const char sysobjects_name[] = "temp.\"QK$SYSOBJECTS\"";

// Token k is of `type` and reads `word` (in capitals) in any letter case.
template <typename Tokens>
bool token_is(Tokens &toks, size_t k, tok_type type, const char *word) {
  if (!toks.has(k)) return false;
  const token &t = toks.at(k);
  return t.type == type && same_word(toks.text().substr(t.pos, t.len), word);
}

// Token k is a name token standing for `word`.
template <typename Tokens>
bool name_is(Tokens &toks, size_t k, const char *word) {
  if (!toks.has(k)) return false;
  const token &t = toks.at(k);
  std::string_view text = toks.text();
  return name_token(text, t) && names_word(text.substr(t.pos, t.len), word);
}

// A name token that may stand for SYS or be CUR_DATABASE: the first letter
// of its name is an S or a C.
bool may_be_system_name(std::string_view src, const token &t) {
  char first = t.type == T_IDENT ? src[t.pos] : t.len > 1 ? src[t.pos + 1] : '\0';
  first = upper_char(first);
  return first == 'S' || first == 'C';
}

// The system's own names at token i, in SQLite's terms: SYS.SYSOBJECTS, in
// every spelling SQLite takes for those two names, is the client's virtual
// table "QK$SYSOBJECTS", named in TEMP, where only the session's own objects
// live and none may take a reserved name, so that no table of any schema
// stands in for it; in a query, a bare CUR_DATABASE (not qualified, called,
// nor an alias) is the call CUR_DATABASE(). Sets `last` to the last token
// replaced.
template <typename Tokens>
bool system_name(Tokens &toks, size_t i, bool query, edit_kind &kind, size_t &last) {
  bool sys = name_is(toks, i, "SYS");
  if (!sys && !(query && token_is(toks, i, T_IDENT, "CUR_DATABASE"))) return false;
  bool after_dot = i > 0 && token_is(toks, i - 1, T_PUNCT, ".");
  if (after_dot) return false;
  size_t after = i + 1, name = i + 2;
  if (sys && token_is(toks, after, T_PUNCT, ".") && name_is(toks, name, "SYSOBJECTS")) {
    kind = edit_kind::sysobjects;
    last = name;
    return true;
  }
  if (!sys && !(i > 0 && token_is(toks, i - 1, T_IDENT, "AS")) && !token_is(toks, after, T_PUNCT, "(") &&
      !token_is(toks, after, T_PUNCT, ".")) {
    kind = edit_kind::call;
    last = i;
    return true;
  }
  return false;
}

// What a statement's tokens rewrite, for SQLite: parameter markers as '?',
// SELECT TOP's two tokens (at top_at, when not 0) left out, the system's own
// names in SQLite's terms, names holding '#' quoted. Notes the markers, the
// count of them and the statement's qualifiers in `sub`, and the position
// after its last token in `end`; sets `read_again` when a rewrite writes
// quotes, which could join the tokens beside it into one: the qualifiers are
// then read from the text SQLite is given.
template <typename Tokens>
void rewrite_tokens(Tokens &toks, size_t top_at, bool query, sub_statement &sub, std::vector<marker_info> &markers,
                    std::vector<edit> &edits, size_t &end, bool &read_again) {
  std::string_view src = toks.text();
  qualifier_list found(sub.qualifiers);
  token prev{};  // the token before, as SQLite reads the text
  bool prev_name = false;
  int params = 0;
  for (size_t k = 0; toks.has(k); k++) {
    token t = toks.at(k);
    end = t.pos + t.len;
    if (top_at != 0 && (k == top_at || k == top_at + 1)) {
      edits.push_back({t.pos, end, edit_kind::drop});
      continue;
    }
    bool name = name_token(src, t);
    edit_kind kind;
    size_t last = k;
    if (name && may_be_system_name(src, t) && system_name(toks, k, query, kind, last)) {
      const token &l = toks.at(last);
      end = l.pos + l.len;
      edits.push_back({t.pos, end, kind});
      read_again = true;
      k = last;
      continue;
    }
    if (t.type == T_MARKER) {
      marker_info m;
      if (src[t.pos] == ':') m.name = std::string(src.substr(t.pos + 1, t.len - 1));
      markers.push_back(std::move(m));
      params++;
      if (t.len != 1) edits.push_back({t.pos, end, edit_kind::marker});
    } else if (t.type == T_IDENT && std::memchr(src.data() + t.pos, '#', t.len) != nullptr) {
      // '#' is a letter of names here but not in SQLite's tokenizer
      edits.push_back({t.pos, end, edit_kind::quoted});
      read_again = true;
      continue;
    } else if (prev_name && is_dot(src, t)) {
      found.add(src.substr(prev.pos, prev.len));
    }
    prev = t;
    prev_name = name;
  }
  sub.nparams = params;
}

// The text SQLite is given: src from `begin` to `end` with the edits made,
// then "LIMIT n" when `limit` is not empty; made in one piece of its size.
void edited_text(std::string_view src, size_t begin, size_t end, const std::vector<edit> &edits,
                 std::string_view limit, std::string &out) {
  auto quotes = [&](const edit &e) {
    return (size_t)std::count(src.begin() + (std::ptrdiff_t)e.from, src.begin() + (std::ptrdiff_t)e.to, '"');
  };
  size_t size = end - begin + (limit.empty() ? 0 : limit.size() + 7);
  for (const edit &e : edits) {
    size -= e.to - e.from;
    switch (e.kind) {
      case edit_kind::drop: break;
      case edit_kind::marker: size += 1; break;
      case edit_kind::quoted: size += e.to - e.from + quotes(e) + 2; break;
      case edit_kind::sysobjects: size += sizeof sysobjects_name - 1; break;
      case edit_kind::call: size += e.to - e.from + 2; break;
    }
  }
  out.reserve(size);
  size_t at = begin;
  for (const edit &e : edits) {
    out.append(src.data() + at, e.from - at);
    std::string_view piece = src.substr(e.from, e.to - e.from);
    switch (e.kind) {
      case edit_kind::drop: break;
      case edit_kind::marker: out += '?'; break;
      case edit_kind::quoted: append_quoted(out, piece); break;
      case edit_kind::sysobjects: out += sysobjects_name; break;
      case edit_kind::call: out.append(piece.data(), piece.size()).append("()"); break;
    }
    at = e.to;
  }
  out.append(src.data() + at, end - at);
  if (!limit.empty()) out.append("\nLIMIT ").append(limit.data(), limit.size());
}

// Rewrites a statement's tokens into sub.text, with "LIMIT n" after them
// when `limit` is not empty: the text from its first token to its last, or
// all of it (`whole`: a definition the client rewrote).
template <typename Tokens>
void rewrite_statement(Tokens &toks, bool whole, size_t top_at, std::string_view limit, sub_statement &sub,
                       std::vector<marker_info> &markers) {
  std::vector<edit> edits;
  size_t begin = whole ? 0 : toks.at(0).pos, end = begin;
  bool read_again = false;
  rewrite_tokens(toks, top_at, sub.verb == verb_kind::select, sub, markers, edits, end, read_again);
  if (whole) end = toks.text().size();
  std::string out;
  edited_text(toks.text(), begin, end, edits, limit, out);
  sub.text = std::move(out);
  if (read_again) {
    sub.qualifiers.clear();
    statement_qualifiers(sub.text, sub.qualifiers);
  }
}

}  // namespace

void statement_qualifiers(const std::string &text, std::vector<std::string> &qualifiers) {
  qualifier_list found(qualifiers);
  std::string_view src(text);
  token prev{};
  bool prev_name = false;
  for (size_t i = 0; i < src.size();) {
    token t{i, 0, T_SPACE};
    i = scan_token(src, i, t.type);
    t.len = i - t.pos;
    if (!significant(t.type)) continue;
    if (prev_name && is_dot(src, t)) found.add(src.substr(prev.pos, prev.len));
    prev = t;
    prev_name = name_token(src, t);
  }
}

namespace {

// The statements this client answers itself (st holds all of the statement).
bool special_statement(const stmt_tokens &st, bool test_hooks, sub_statement &sub) {
  size_t n = st.n;
  if (st.is_word(0, "SET") && st.is_word(1, "SCHEMA") && n == 3 &&
      (st.type(2) == T_IDENT || st.type(2) == T_QUOTED)) {
    sub.special = special_kind::set_schema;
    sub.special_arg = st.type(2) == T_QUOTED ? ident_value(st.str(2)) : std::string(st.str(2));
    return true;
  }
  if (st.is_word(0, "SELECT") && st.is_word(1, "SCOPE_IDENTITY") &&
      (n == 2 || (n == 4 && st.is_punct(2, "(") && st.is_punct(3, ")")))) {
    sub.special = special_kind::scope_identity;
    sub.verb = verb_kind::select;
    return true;
  }
  if (n == 4 && st.is_word(0, "SELECT") && st.is_word(1, "SVR_VERSION") && st.is_word(2, "FROM") &&
      st.is_word(3, "V$INSTANCE")) {
    sub.special = special_kind::server_version;
    sub.verb = verb_kind::select;
    return true;
  }
  if (n == 3 && st.is_word(0, "DROP") && st.is_word(1, "TABLE") &&
      st.is_word(2, "QK_PHP_CHECK_CONNECT_STILL_CONNECTION_29867706")) {
    sub.special = special_kind::probe;
    return true;
  }
  // PRAGMA table_list given no schema lists every database of the
  // connection: the client lists TEMP and the current schema, what a session
  // reaches without naming a schema.
  if (st.is_word(0, "PRAGMA") && st.is_word(1, "TABLE_LIST") &&
      (n == 2 || (n == 4 && st.is_punct(2, "=") && st.type(3) != T_PUNCT) ||
       (n == 5 && st.is_punct(2, "(") && st.type(3) != T_PUNCT && st.is_punct(4, ")")))) {
    sub.special = special_kind::table_list;
    sub.special_arg = n == 2 ? std::string() : ident_value(st.str(3));
    sub.verb = verb_kind::select;
    return true;
  }
  if (test_hooks && n == 3 && st.is_word(0, "QKTEST") && st.is_word(1, "KILL") && st.is_word(2, "SESSION")) {
    sub.special = special_kind::kill_session;
    return true;
  }
  return false;
}

// What a statement's first tokens tell: its verb, VACUUM, DROP ... IF
// EXISTS, and SELECT [DISTINCT|ALL] TOP n (the index of TOP in `top_at`,
// n in `limit`). st holds its first `head_tokens` tokens at least, or all of it.
constexpr size_t head_tokens = 8;
void statement_head(const stmt_tokens &st, sub_statement &sub, size_t &top_at, std::string_view &limit) {
  size_t n = st.n;
  sub.vacuum = st.reads(0, "VACUUM");
  sub.drops = st.reads(0, "DROP");
  sub.drop_if_exists = sub.drops && st.is_word(2, "IF") && st.is_word(3, "EXISTS");
  if (st.reads(0, "SELECT") || st.reads(0, "WITH") || st.reads(0, "VALUES")) sub.verb = verb_kind::select;
  else if (st.reads(0, "INSERT") || st.reads(0, "REPLACE")) sub.verb = verb_kind::insert;
  else if (st.reads(0, "UPDATE")) sub.verb = verb_kind::update;
  else if (st.reads(0, "DELETE")) sub.verb = verb_kind::del;
  else if (st.reads(0, "DROP") && st.reads(1, "TABLE")) sub.verb = verb_kind::drop_table;
  else if (st.reads(0, "ALTER") && st.reads(1, "TABLE")) sub.verb = verb_kind::alter_table;
  else if (st.reads(0, "ANALYZE")) sub.verb = verb_kind::analyze;
  else if (st.reads(0, "CREATE")) {
    size_t k = 1;
    if (st.is_word(k, "TEMP") || st.is_word(k, "TEMPORARY")) k++;
    if (st.is_word(k, "TABLE")) sub.verb = verb_kind::create_table;
  }
  // SELECT [DISTINCT|ALL] TOP n ...  ->  SELECT [DISTINCT|ALL] ... LIMIT n
  top_at = 0;
  if (sub.verb == verb_kind::select && st.is_word(0, "SELECT")) {
    size_t k = 1;
    if (st.is_word(k, "DISTINCT") || st.is_word(k, "ALL")) k++;
    if (st.is_word(k, "TOP") && k + 1 < n && st.type(k + 1) == T_NUMBER) {
      top_at = k;
      limit = st.str(k + 1);
    }
  }
}

// INSERT ... INTO [schema .] table, ALTER TABLE [schema .] table, ANALYZE
// [schema .] name: `after` holds the tokens from index k on (k: the index of
// the name) of the statement's n tokens.
void target_name(std::string_view text, size_t k, size_t n, const token *after, sub_statement &sub) {
  auto value = [&](const token &t) { return ident_value(text.substr(t.pos, t.len)); };
  if (k + 2 < n && is_dot(text, after[1])) {
    sub.target_schema = value(after[0]);
    sub.target_table = value(after[2]);
  } else if (k < n) {
    sub.target_table = value(after[0]);
  }
}

// A statement read whole.
bool analyse(const stmt_tokens &st, bool test_hooks, sub_statement &sub, std::vector<marker_info> &markers,
             diag_record &error) {
  size_t n = st.n;
  if (special_statement(st, test_hooks, sub)) return true;
  size_t top_at = 0;
  std::string_view limit;
  statement_head(st, sub, top_at, limit);
  for (size_t k = 1; k < n && !sub.has_select; k++) sub.has_select = st.is_word(k, "SELECT");
  if (sub.verb == verb_kind::insert) {
    size_t k = 1;
    while (k < n && !st.is_word(k, "INTO")) k++;
    k++;
    target_name(st.text, k, n, k < n ? st.toks + k : nullptr, sub);
  } else if (sub.verb == verb_kind::alter_table || sub.verb == verb_kind::analyze) {
    size_t k = sub.verb == verb_kind::analyze ? 1 : 2;
    target_name(st.text, k, n, k < n ? st.toks + k : nullptr, sub);
  }

  std::string body;
  if (sub.verb == verb_kind::create_table) {
    size_t k = 2;
    if (st.is_word(1, "TEMP") || st.is_word(1, "TEMPORARY")) k++;
    if (st.is_word(k, "IF") && st.is_word(k + 1, "NOT") && st.is_word(k + 2, "EXISTS")) k += 3;
    std::string schema, table;
    if (k + 2 < n && st.is_punct(k + 1, ".")) {
      schema = ident_value(st.str(k));
      table = ident_value(st.str(k + 2));
      k += 3;
    } else if (k < n) {
      table = ident_value(st.str(k));
      k++;
    }
    sub.identity_table_schema = schema;
    sub.identity_table = table;
    if (st.is_punct(k, "(")) {
      std::string rewritten;
      diag_record err;
      err.native = 0;
      if (!rewrite_create_table(st, k, rewritten, sub, err)) {
        if (err.native != 0) {
          error = err;
          return false;
        }
        rewritten.clear();
      }
      body = rewritten;
    }
  } else if (sub.verb == verb_kind::alter_table) {
    // ALTER TABLE t RENAME TO name: no table takes a name the client
    // reserves (SQLite's authorizer is not told the new name).
    for (size_t k = 2; k + 2 < n; k++) {
      if (st.is_word(k, "RENAME") && st.is_word(k + 1, "TO") && reserved_name(ident_value(st.str(k + 2)).c_str())) {
        error = make_record("42000", E_ACCESS,
                            "Access rule violation: the name " + ident_value(st.str(k + 2)) +
                                " is not allowed: names beginning with QK$ belong to the client's own objects");
        return false;
      }
    }
    // ALTER TABLE t ADD [COLUMN] definition
    for (size_t k = 2; k + 1 < n; k++) {
      if (st.is_word(k, "ADD")) {
        size_t d = st.is_word(k + 1, "COLUMN") ? k + 2 : k + 1;
        if (d >= n || st.is_word(d, "CONSTRAINT")) break;
        std::string coldef, idcol;
        bool identity = false;
        int64_t seed = 1;
        if (!rewrite_column(st, d, n, false, coldef, identity, seed, idcol, error)) return false;
        size_t p0 = st.toks[0].pos;
        body = std::string(st.text.substr(p0, st.toks[d].pos - p0)) + coldef;
        break;
      }
    }
  }

  // Markers and TOP, on the original text or the rewritten one (whose
  // tokens are read anew: a definition the client rewrote is short).
  if (body.empty()) {
    token_list toks{st.text, st.toks, n};
    rewrite_statement(toks, false, top_at, limit, sub, markers);
  } else {
    std::vector<token> body_toks;
    tokenize(body, body_toks, false);
    token_list toks{body, body_toks.data(), body_toks.size()};
    rewrite_statement(toks, true, top_at, limit, sub, markers);
  }
  // ANALYZE given nothing analyzes every database but TEMP: the current
  // schema is the one a session reaches without naming a schema.
  if (n == 1 && st.is_word(0, "ANALYZE")) sub.text = "ANALYZE main";
  return true;
}

// A statement read as it goes, whose first `head_tokens` tokens are `head`
// (more follow): neither a statement the client answers itself, nor one
// that begins with CREATE or ALTER. What analyse() makes of it, in one pass.
void analyse_stream(statement_reader &reader, const stmt_tokens &head, sub_statement &sub,
                    std::vector<marker_info> &markers) {
  size_t top_at = 0;
  std::string_view limit;
  statement_head(head, sub, top_at, limit);
  token_stream toks(reader, head.toks, head.n);
  rewrite_statement(toks, false, top_at, limit, sub, markers);
  sub.has_select = toks.has_select;
  if (sub.verb == verb_kind::insert) {
    size_t k = toks.into_at == token_stream::none ? toks.count() + 1 : toks.into_at + 1;
    target_name(reader.text, k, toks.count(), toks.after_into, sub);
  }
}

}  // namespace

bool parse_sql_text(const std::string &text, bool test_hooks, std::vector<sub_statement> &out,
                    std::vector<marker_info> &markers, diag_record &error) {
  statement_reader reader(text);
  std::vector<token> whole;  // a statement read whole
  int param_base = 0;
  while (reader.begin()) {
    token head[head_tokens];
    size_t n = 0;
    while (n < head_tokens && reader.next(head[n])) n++;
    if (n == 0) continue;  // empty statement, e.g. after a trailing ';'
    sub_statement sub;
    // Short statements (the ones the client answers itself among them) and
    // definitions, which the client may rewrite, are read whole; the others,
    // where long lists of values are written, as they go.
    std::string_view first(text.data() + head[0].pos, head[0].len);
    if (reader.ended || same_word(first, "CREATE") || same_word(first, "ALTER")) {
      whole.assign(head, head + n);
      token t;
      while (reader.next(t)) whole.push_back(t);
      stmt_tokens st;
      st.text = text;
      st.toks = whole.data();
      st.n = whole.size();
      if (!analyse(st, test_hooks, sub, markers, error)) return false;
    } else {
      stmt_tokens st;
      st.text = text;
      st.toks = head;
      st.n = n;
      analyse_stream(reader, st, sub, markers);
    }
    sub.first_param = param_base;
    param_base += sub.nparams;
    out.push_back(std::move(sub));
  }
  return true;
}

// ---- parameter targets, for qcl_desc_param ------------------------------

bool marker_target(const std::string &original_text, int marker_index, std::string &schema, std::string &table,
                   std::string &column) {
  std::vector<token> all;
  tokenize(original_text, all, false);
  // Locate the statement holding the marker.
  int seen = 0;
  size_t begin = 0, end = 0;
  size_t marker_sig = (size_t)-1;
  for (size_t k = 0; k < all.size(); k++) {
    if (all[k].type == T_SEMI) {
      if (marker_sig != (size_t)-1) break;
      begin = k + 1;
      continue;
    }
    end = k + 1;
    if (all[k].type == T_MARKER) {
      if (seen == marker_index) marker_sig = k - begin;
      seen++;
    }
  }
  if (marker_sig == (size_t)-1) return false;
  stmt_tokens st;
  st.text = original_text;
  st.toks = all.data() + begin;
  st.n = end - begin;
  size_t n = st.n;
  auto read_name = [&](size_t k, std::string &sch, std::string &tab) -> size_t {
    // [schema .] table ; returns the index after the name
    if (k + 2 < n && st.is_punct(k + 1, ".")) {
      sch = ident_value(st.str(k));
      tab = ident_value(st.str(k + 2));
      return k + 3;
    }
    if (k < n) tab = ident_value(st.str(k));
    return k + 1;
  };
  std::string sch, tab;
  std::vector<std::string> insert_cols;
  size_t values_at = 0;
  if (st.reads(0, "INSERT") || st.reads(0, "REPLACE")) {
    size_t k = 1;
    while (k < n && !st.is_word(k, "INTO")) k++;
    k = read_name(k + 1, sch, tab);
    if (st.is_punct(k, "(")) {
      k++;
      while (k < n && !st.is_punct(k, ")")) {
        if (!st.is_punct(k, ",")) insert_cols.push_back(ident_value(st.str(k)));
        k++;
      }
      k++;
    }
    if (st.is_word(k, "VALUES") && st.is_punct(k + 1, "(")) values_at = k + 2;
  } else if (st.reads(0, "UPDATE")) {
    read_name(1, sch, tab);
  } else {
    for (size_t k = 0; k + 1 < n; k++)
      if (st.is_word(k, "FROM")) {
        read_name(k + 1, sch, tab);
        break;
      }
  }
  if (tab.empty()) return false;
  schema = sch;
  table = tab;
  // INSERT ... VALUES (a, ?, ...): the marker's position in the list.
  if (values_at != 0 && marker_sig >= values_at) {
    int depth = 0, pos = 0;
    bool inside = true;
    for (size_t k = values_at; k < marker_sig; k++) {
      if (st.is_punct(k, "(")) depth++;
      else if (st.is_punct(k, ")")) {
        if (depth == 0) {
          inside = false;
          break;
        }
        depth--;
      } else if (depth == 0 && st.is_punct(k, ",")) pos++;
    }
    if (inside && depth == 0) {
      if (!insert_cols.empty()) {
        if ((size_t)pos >= insert_cols.size()) return false;
        column = insert_cols[pos];
      } else {
        column = "#" + std::to_string(pos);  // by position in the table
      }
      return true;
    }
  }
  // name = ?, name < ?, ? = name, name LIKE ?, name BETWEEN ? ...
  static const char *const ops[] = {"=", "==", "<", ">", "<=", ">=", "<>", "!="};
  auto is_op = [&](size_t k) {
    if (k >= n) return false;
    if (st.type(k) == T_PUNCT) {
      for (const char *op : ops)
        if (st.str(k) == op) return true;
      return false;
    }
    return st.reads(k, "LIKE") || st.reads(k, "GLOB");
  };
  auto ident_at = [&](size_t k) { return k < n && (st.type(k) == T_IDENT || st.type(k) == T_QUOTED); };
  if (marker_sig >= 2 && is_op(marker_sig - 1) && ident_at(marker_sig - 2)) {
    column = ident_value(st.str(marker_sig - 2));
    return true;
  }
  if (marker_sig >= 2 && st.is_word(marker_sig - 1, "BETWEEN") && ident_at(marker_sig - 2)) {
    column = ident_value(st.str(marker_sig - 2));
    return true;
  }
  if (is_op(marker_sig + 1) && ident_at(marker_sig + 2)) {
    column = ident_value(st.str(marker_sig + 2));
    return true;
  }
  // IN (?, ?): the name before IN.
  for (size_t k = marker_sig; k > 1; k--) {
    if (st.is_punct(k, ";") || st.is_punct(k, ")")) break;
    if (st.is_punct(k - 1, "(") && st.is_word(k - 2, "IN") && k >= 3 && ident_at(k - 3)) {
      column = ident_value(st.str(k - 3));
      return true;
    }
  }
  return false;
}

}  // namespace qcl
