// Statement texts: splits a text into statements, recognises the statements
// the client answers itself, and rewrites the rest into SQLite's dialect
// (parameter markers, SELECT TOP n, IDENTITY columns, declared lengths and
// ranges enforced by named CHECK constraints, the system names SYS.SYSOBJECTS
// and CUR_DATABASE).
#include "qcl_internal.h"

#include <algorithm>
#include <unordered_set>
#include <cctype>
#include <cstdlib>

namespace qcl {

namespace {

enum tok_type { T_SPACE, T_COMMENT, T_IDENT, T_QUOTED, T_STRING, T_NUMBER, T_MARKER, T_PUNCT, T_SEMI };

struct token {
  tok_type type;
  size_t pos, len;
};

bool ident_start(unsigned char ch) { return std::isalpha(ch) || ch == '_' || ch >= 0x80; }
bool ident_char(unsigned char ch) { return std::isalnum(ch) || ch == '_' || ch == '$' || ch == '#' || ch >= 0x80; }

std::vector<token> tokenize(const std::string &s) {
  std::vector<token> out;
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char ch = (unsigned char)s[i];
    size_t start = i;
    tok_type t;
    if (std::isspace(ch)) {
      while (i < n && std::isspace((unsigned char)s[i])) i++;
      t = T_SPACE;
    } else if (ch == '-' && i + 1 < n && s[i + 1] == '-') {
      while (i < n && s[i] != '\n') i++;
      t = T_COMMENT;
    } else if (ch == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      i = e == std::string::npos ? n : e + 2;
      t = T_COMMENT;
    } else if (ch == '\'' || ch == '"' || ch == '`' || ch == '[') {
      char close = ch == '[' ? ']' : (char)ch;
      i++;
      while (i < n) {
        if (s[i] == close) {
          if (close != ']' && i + 1 < n && s[i + 1] == close) {
            i += 2;
            continue;
          }
          i++;
          break;
        }
        i++;
      }
      t = ch == '\'' ? T_STRING : T_QUOTED;
    } else if ((ch == 'x' || ch == 'X') && i + 1 < n && s[i + 1] == '\'') {
      i += 2;
      while (i < n && s[i] != '\'') i++;
      if (i < n) i++;
      t = T_STRING;
    } else if (ident_start(ch)) {
      while (i < n && ident_char((unsigned char)s[i])) i++;
      t = T_IDENT;
    } else if (std::isdigit(ch) || (ch == '.' && i + 1 < n && std::isdigit((unsigned char)s[i + 1]))) {
      while (i < n && (std::isalnum((unsigned char)s[i]) || s[i] == '.' ||
                       ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E'))))
        i++;
      t = T_NUMBER;
    } else if (ch == '?') {
      i++;
      while (i < n && std::isdigit((unsigned char)s[i])) i++;
      t = T_MARKER;
    } else if (ch == ':' && i + 1 < n && ident_start((unsigned char)s[i + 1])) {
      i++;
      while (i < n && ident_char((unsigned char)s[i])) i++;
      t = T_MARKER;
    } else if (ch == ';') {
      i++;
      t = T_SEMI;
    } else {
      // Two-character operators stay one token.
      static const char *const ops[] = {"<=", ">=", "<>", "!=", "==", "||", "<<", ">>"};
      i++;
      for (const char *op : ops)
        if (ch == (unsigned char)op[0] && i < n && s[i] == op[1]) {
          i++;
          break;
        }
      t = T_PUNCT;
    }
    out.push_back({t, start, i - start});
  }
  return out;
}

// One statement as a list of tokens over the whole text.
struct stmt_tokens {
  const std::string *text;
  std::vector<token> toks;       // every token, spaces and comments included
  std::vector<size_t> sig;       // indexes of significant tokens

  std::string str(size_t sig_index) const {
    const token &t = toks[sig[sig_index]];
    return text->substr(t.pos, t.len);
  }
  std::string upper(size_t sig_index) const {
    return sig_index < sig.size() ? upper_ascii(str(sig_index)) : std::string();
  }
  bool is_word(size_t sig_index, const char *word) const {
    return sig_index < sig.size() && toks[sig[sig_index]].type == T_IDENT && upper(sig_index) == word;
  }
  bool is_punct(size_t sig_index, const char *p) const {
    return sig_index < sig.size() && toks[sig[sig_index]].type == T_PUNCT && str(sig_index) == p;
  }
  tok_type type(size_t sig_index) const { return toks[sig[sig_index]].type; }
};

// The name a token stands for where SQLite takes a name: quotes removed,
// inner quotes undoubled (a string literal names an object there too).
std::string ident_value(const std::string &tok) {
  if (tok.size() >= 2 && (tok[0] == '"' || tok[0] == '`' || tok[0] == '[' || tok[0] == '\'')) {
    char q = tok[0];
    std::string inner = tok.substr(1, tok.size() - 2);
    if (q == '[') return inner;
    std::string out;
    for (size_t i = 0; i < inner.size(); i++) {
      out += inner[i];
      if (inner[i] == q && i + 1 < inner.size() && inner[i + 1] == q) i++;
    }
    return out;
  }
  return tok;
}

}  // namespace

std::string quote_ident(const std::string &name) {
  std::string out = "\"";
  for (char ch : name) {
    out += ch;
    if (ch == '"') out += '"';
  }
  return out + "\"";
}

namespace {

bool is_constraint_word(const std::string &u) {
  static const char *const words[] = {"CONSTRAINT", "PRIMARY", "NOT", "NULL", "UNIQUE", "CHECK", "DEFAULT",
                                      "COLLATE", "REFERENCES", "GENERATED", "AS", "IDENTITY", "AUTOINCREMENT"};
  for (const char *w : words)
    if (u == w) return true;
  return false;
}

// Rewrites one column definition (tokens [from, to) of the significant list).
// Returns false with `error` on an unsupported IDENTITY form.
bool rewrite_column(const stmt_tokens &st, size_t from, size_t to, bool allow_identity, std::string &out,
                    bool &identity, int64_t &seed, std::string &identity_col, diag_record &error) {
  const std::string &s = *st.text;
  auto text_of = [&](size_t a, size_t b) {  // original text of significant tokens a..b-1
    if (a >= b) return std::string();
    size_t p0 = st.toks[st.sig[a]].pos;
    const token &last = st.toks[st.sig[b - 1]];
    return s.substr(p0, last.pos + last.len - p0);
  };
  std::string name_tok = st.str(from);
  std::string col = ident_value(name_tok);
  size_t i = from + 1;
  size_t type_begin = i;
  while (i < to) {
    tok_type t = st.type(i);
    if (t == T_IDENT && !is_constraint_word(st.upper(i))) {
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
      if (std::isspace((unsigned char)ch)) {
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
    std::vector<token> ct = tokenize(constraints);
    for (size_t k = 0; k < ct.size(); k++) {
      std::string w = upper_ascii(constraints.substr(ct[k].pos, ct[k].len));
      if (ct[k].type == T_IDENT && w == "PRIMARY") {
        size_t m = k + 1;
        while (m < ct.size() && ct[m].type == T_SPACE) m++;
        if (m < ct.size() && upper_ascii(constraints.substr(ct[m].pos, ct[m].len)) == "KEY") {
          k = m;
          size_t q = k + 1;
          while (q < ct.size() && ct[q].type == T_SPACE) q++;
          if (q < ct.size() && upper_ascii(constraints.substr(ct[q].pos, ct[q].len)) == "ASC") k = q;
          continue;
        }
      }
      kept += constraints.substr(ct[k].pos, ct[k].len);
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
  for (size_t i = open_paren; i < st.sig.size(); i++) {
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
    std::string first = st.upper(it.first);
    std::string part;
    bool is_table_constraint = st.type(it.first) == T_IDENT &&
                               (first == "CONSTRAINT" || first == "PRIMARY" || first == "UNIQUE" ||
                                first == "CHECK" || first == "FOREIGN");
    if (is_table_constraint) {
      size_t p0 = st.toks[st.sig[it.first]].pos;
      const token &last = st.toks[st.sig[it.second - 1]];
      part = st.text->substr(p0, last.pos + last.len - p0);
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
  const std::string &s = *st.text;
  size_t head_end = st.toks[st.sig[open_paren]].pos + 1;
  size_t tail_begin = st.toks[st.sig[close]].pos;
  size_t stmt_begin = st.toks[st.sig[0]].pos;
  out = s.substr(stmt_begin, head_end - stmt_begin);
  bool first = true;
  for (const std::string &p : parts) {
    if (p.empty()) continue;
    out += first ? "" : ", ";
    out += p;
    first = false;
  }
  const token &last = st.toks[st.sig.back()];
  out += s.substr(tail_begin, last.pos + last.len - tail_begin);
  return true;
}

std::string text_between(const stmt_tokens &st, size_t tok_from, size_t tok_to) {
  if (tok_from >= tok_to) return std::string();
  size_t p0 = st.toks[tok_from].pos;
  const token &last = st.toks[tok_to - 1];
  return st.text->substr(p0, last.pos + last.len - p0);
}

size_t next_significant(const std::vector<token> &toks, size_t i) {
  for (size_t j = i + 1; j < toks.size(); j++)
    if (toks[j].type != T_SPACE && toks[j].type != T_COMMENT) return j;
  return toks.size();
}

size_t previous_significant(const std::vector<token> &toks, size_t i) {
  for (size_t j = i; j-- > 0;)
    if (toks[j].type != T_SPACE && toks[j].type != T_COMMENT) return j;
  return toks.size();
}

bool token_is(const std::string &src, const std::vector<token> &toks, size_t j, tok_type type, const char *word) {
  if (j >= toks.size() || toks[j].type != type || toks[j].len != std::strlen(word)) return false;
  return sqlite3_strnicmp(src.data() + toks[j].pos, word, (int)toks[j].len) == 0;
}

// A token SQLite may take as a name: an identifier, quoted or not, or a
// string literal (not a blob literal).
bool name_token(const std::string &src, const token &t) {
  if (t.type == T_IDENT || t.type == T_QUOTED) return true;
  return t.type == T_STRING && src[t.pos] == '\'';
}

// True when token j is a name token spelling `word` (ASCII letters in any case).
bool names_word(const std::string &src, const std::vector<token> &toks, size_t j, const char *word) {
  if (j >= toks.size() || !name_token(src, toks[j])) return false;
  std::string value = ident_value(src.substr(toks[j].pos, toks[j].len));
  return value.size() == std::strlen(word) && sqlite3_strnicmp(value.c_str(), word, (int)value.size()) == 0;
}

// The system's own names at token i, in SQLite's terms: SYS.SYSOBJECTS, in
// every spelling SQLite takes for those two names, is the client's virtual
// table "QK$SYSOBJECTS", named in TEMP, where only the session's own objects
// live and none may take a reserved name, so that no table of any schema
// stands in for it; in a query, a bare CUR_DATABASE (not qualified, called,
// nor an alias) is the call CUR_DATABASE(). Sets `last` to the last token
// replaced.
bool system_name(const std::string &src, const std::vector<token> &toks, size_t i, bool query, std::string &out,
                 size_t &last) {
  bool sys = names_word(src, toks, i, "SYS");
  if (!sys && !(query && token_is(src, toks, i, T_IDENT, "CUR_DATABASE"))) return false;
  size_t before = previous_significant(toks, i), after = next_significant(toks, i);
  if (token_is(src, toks, before, T_PUNCT, ".")) return false;
  size_t name = next_significant(toks, after);
  if (sys && token_is(src, toks, after, T_PUNCT, ".") && names_word(src, toks, name, "SYSOBJECTS")) {
    out = "temp.\"QK$SYSOBJECTS\"";
    last = name;
    return true;
  }
  if (!sys && !token_is(src, toks, before, T_IDENT, "AS") &&
      !token_is(src, toks, after, T_PUNCT, "(") && !token_is(src, toks, after, T_PUNCT, ".")) {
    out = src.substr(toks[i].pos, toks[i].len) + "()";
    last = i;
    return true;
  }
  return false;
}


}  // namespace

void statement_qualifiers(const std::string &text, std::vector<std::string> &qualifiers) {
  std::vector<token> toks = tokenize(text);
  std::vector<size_t> sig;  // the significant tokens
  for (size_t i = 0; i < toks.size(); i++)
    if (toks[i].type != T_SPACE && toks[i].type != T_COMMENT) sig.push_back(i);
  std::unordered_set<std::string> seen;  // folded: a text may hold many
  for (const std::string &q : qualifiers) seen.insert(lower_ascii(q));
  for (size_t k = 0; k + 1 < sig.size(); k++) {
    if (!name_token(text, toks[sig[k]]) || !token_is(text, toks, sig[k + 1], T_PUNCT, ".")) continue;
    std::string name = ident_value(text.substr(toks[sig[k]].pos, toks[sig[k]].len));
    if (seen.insert(lower_ascii(name)).second) qualifiers.push_back(name);
  }
}

namespace {

bool analyse(stmt_tokens &st, bool test_hooks, sub_statement &sub, std::vector<marker_info> &markers,
             diag_record &error) {
  size_t n = st.sig.size();
  // The statements this client answers itself.
  if (st.is_word(0, "SET") && st.is_word(1, "SCHEMA") && n == 3 &&
      (st.type(2) == T_IDENT || st.type(2) == T_QUOTED)) {
    sub.special = special_kind::set_schema;
    sub.special_arg = st.type(2) == T_QUOTED ? ident_value(st.str(2)) : st.str(2);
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

  std::string v0 = st.upper(0), v1 = st.upper(1);
  sub.vacuum = v0 == "VACUUM";
  sub.drops = v0 == "DROP";
  sub.drop_if_exists = sub.drops && st.is_word(2, "IF") && st.is_word(3, "EXISTS");
  for (size_t k = 1; k < n && !sub.has_select; k++) sub.has_select = st.is_word(k, "SELECT");
  if (v0 == "SELECT" || v0 == "WITH" || v0 == "VALUES") sub.verb = verb_kind::select;
  else if (v0 == "INSERT" || v0 == "REPLACE") sub.verb = verb_kind::insert;
  else if (v0 == "UPDATE") sub.verb = verb_kind::update;
  else if (v0 == "DELETE") sub.verb = verb_kind::del;
  else if (v0 == "DROP" && v1 == "TABLE") sub.verb = verb_kind::drop_table;
  else if (v0 == "ALTER" && v1 == "TABLE") sub.verb = verb_kind::alter_table;
  else if (v0 == "ANALYZE") sub.verb = verb_kind::analyze;
  else if (v0 == "CREATE") {
    size_t k = 1;
    if (st.is_word(k, "TEMP") || st.is_word(k, "TEMPORARY")) k++;
    if (st.is_word(k, "TABLE")) sub.verb = verb_kind::create_table;
  }

  // INSERT INTO [schema.]table, ALTER TABLE [schema.]table, ANALYZE [schema.]name
  if (sub.verb == verb_kind::insert || sub.verb == verb_kind::alter_table || sub.verb == verb_kind::analyze) {
    size_t k = sub.verb == verb_kind::analyze ? 1 : 2;
    if (sub.verb == verb_kind::insert) {
      for (k = 1; k < n && !st.is_word(k, "INTO"); k++) {}
      k++;
    }
    if (k + 2 < n && st.is_punct(k + 1, ".")) {
      sub.target_schema = ident_value(st.str(k));
      sub.target_table = ident_value(st.str(k + 2));
    } else if (k < n) {
      sub.target_table = ident_value(st.str(k));
    }
  }

  // SELECT [DISTINCT|ALL] TOP n ...  ->  SELECT [DISTINCT|ALL] ... LIMIT n
  size_t top_at = 0;
  std::string limit;
  if (sub.verb == verb_kind::select && st.is_word(0, "SELECT")) {
    size_t k = 1;
    if (st.is_word(k, "DISTINCT") || st.is_word(k, "ALL")) k++;
    if (st.is_word(k, "TOP") && k + 1 < n && st.type(k + 1) == T_NUMBER) {
      top_at = k;
      limit = st.str(k + 1);
    }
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
        size_t p0 = st.toks[st.sig[0]].pos;
        body = st.text->substr(p0, st.toks[st.sig[d]].pos - p0) + coldef;
        break;
      }
    }
  }

  // Markers and TOP, on the original or the rewritten text.
  std::string src = body.empty() ? text_between(st, st.sig[0], st.sig.back() + 1) : body;
  std::vector<token> toks = tokenize(src);
  std::string out;
  out.reserve(src.size() + 16);
  size_t sig_index = 0;
  int params = 0;
  for (size_t i = 0; i < toks.size(); i++) {
    const token &t = toks[i];
    bool significant = t.type != T_SPACE && t.type != T_COMMENT;
    if (significant) {
      if (top_at != 0 && (sig_index == top_at || sig_index == top_at + 1)) {
        sig_index++;
        continue;
      }
      sig_index++;
    }
    std::string system;
    size_t last = i;
    if (name_token(src, t) && system_name(src, toks, i, sub.verb == verb_kind::select, system, last)) {
      out += system;
      for (size_t k = i + 1; k <= last; k++)
        if (toks[k].type != T_SPACE && toks[k].type != T_COMMENT) sig_index++;
      i = last;
      continue;
    }
    if (t.type == T_MARKER) {
      marker_info m;
      if (src[t.pos] == ':') m.name = src.substr(t.pos + 1, t.len - 1);
      markers.push_back(m);
      params++;
      out += '?';
      continue;
    }
    if (t.type == T_IDENT && std::memchr(src.data() + t.pos, '#', t.len) != nullptr) {
      // '#' is a letter of names here but not in SQLite's tokenizer
      out += quote_ident(src.substr(t.pos, t.len));
      continue;
    }
    out.append(src, t.pos, t.len);
  }
  if (!limit.empty()) out += "\nLIMIT " + limit;
  // ANALYZE given nothing analyzes every database but TEMP: the current
  // schema is the one a session reaches without naming a schema.
  if (n == 1 && st.is_word(0, "ANALYZE")) out = "ANALYZE main";
  sub.text = out;
  sub.nparams = params;
  statement_qualifiers(sub.text, sub.qualifiers);
  return true;
}

}  // namespace

bool parse_sql_text(const std::string &text, bool test_hooks, std::vector<sub_statement> &out,
                    std::vector<marker_info> &markers, diag_record &error) {
  std::vector<token> toks = tokenize(text);
  size_t i = 0;
  int param_base = 0;
  while (i < toks.size()) {
    stmt_tokens st;
    st.text = &text;
    // A trigger body holds semicolons: such a statement ends where SQLite
    // says the text is complete.
    size_t j = i;
    std::vector<std::string> head;
    for (size_t k = i; k < toks.size() && head.size() < 3; k++)
      if (toks[k].type == T_IDENT) head.push_back(upper_ascii(text.substr(toks[k].pos, toks[k].len)));
      else if (toks[k].type != T_SPACE && toks[k].type != T_COMMENT) break;
    bool trigger = head.size() >= 2 && head[0] == "CREATE" &&
                   (head[1] == "TRIGGER" || (head.size() == 3 && (head[1] == "TEMP" || head[1] == "TEMPORARY") &&
                                             head[2] == "TRIGGER"));
    for (; j < toks.size(); j++) {
      if (toks[j].type != T_SEMI) continue;
      if (!trigger) break;
      std::string candidate = text.substr(toks[i].pos, toks[j].pos + 1 - toks[i].pos);
      if (sqlite3_complete(candidate.c_str())) break;
    }
    for (size_t k = i; k < j && k < toks.size(); k++) {
      st.toks.push_back(toks[k]);
      if (toks[k].type != T_SPACE && toks[k].type != T_COMMENT) st.sig.push_back(st.toks.size() - 1);
    }
    i = j + 1;
    if (st.sig.empty()) continue;  // empty statement, e.g. after a trailing ';'
    sub_statement sub;
    if (!analyse(st, test_hooks, sub, markers, error)) return false;
    sub.first_param = param_base;
    param_base += sub.nparams;
    out.push_back(std::move(sub));
  }
  return true;
}

// ---- parameter targets, for qcl_desc_param ------------------------------

bool marker_target(const std::string &original_text, int marker_index, std::string &schema, std::string &table,
                   std::string &column) {
  std::vector<token> all = tokenize(original_text);
  stmt_tokens st;
  st.text = &original_text;
  // Locate the statement holding the marker.
  int seen = 0;
  size_t begin = 0;
  size_t marker_sig = (size_t)-1;
  for (size_t k = 0; k < all.size(); k++) {
    if (all[k].type == T_SEMI) {
      if (marker_sig != (size_t)-1) break;
      st.toks.clear();
      st.sig.clear();
      begin = k + 1;
      continue;
    }
    st.toks.push_back(all[k]);
    if (all[k].type != T_SPACE && all[k].type != T_COMMENT) st.sig.push_back(st.toks.size() - 1);
    if (all[k].type == T_MARKER) {
      if (seen == marker_index) marker_sig = st.sig.size() - 1;
      seen++;
    }
  }
  (void)begin;
  if (marker_sig == (size_t)-1 || st.sig.empty()) return false;
  size_t n = st.sig.size();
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
  std::string v0 = st.upper(0);
  std::string sch, tab;
  std::vector<std::string> insert_cols;
  size_t values_at = 0;
  if (v0 == "INSERT" || v0 == "REPLACE") {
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
  } else if (v0 == "UPDATE") {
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
    std::string u = st.upper(k);
    return u == "LIKE" || u == "GLOB";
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
