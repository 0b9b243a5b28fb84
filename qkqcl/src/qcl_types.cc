// SQL types: declared type texts to type codes, sizes and display sizes.
#include "qcl_internal.h"

#include <cctype>
#include <cstdlib>
#include <limits>

namespace qcl {

namespace {

// Used as the column, display and octet size of BLOB and CLOB alike; it is the largest signed
// 32-bit value, so the test of TEXT and BLOB columns expects 2147483647 as their display size.
constexpr qcl_length long_size = 2147483647;

// Pairs an interval type's spelled-out name with its code, so the one table serves both
// directions: type_name_of turns a code into text and type_from_declared turns a normalised
// declaration into a code.
struct interval_name {
  const char *text;
  int16_t code;
};

// Lookups compare whole strings with ==, never prefixes, so "INTERVAL YEAR" does not match a
// declaration of "INTERVAL YEAR TO MONTH" and the order of entries does not decide a match.
const interval_name intervals[] = {
    {"INTERVAL YEAR TO MONTH", ZSQL_INTERVAL_YEAR_TO_MONTH},
    {"INTERVAL DAY TO HOUR", ZSQL_INTERVAL_DAY_TO_HOUR},
    {"INTERVAL DAY TO MINUTE", ZSQL_INTERVAL_DAY_TO_MINUTE},
    {"INTERVAL DAY TO SECOND", ZSQL_INTERVAL_DAY_TO_SECOND},
    {"INTERVAL HOUR TO MINUTE", ZSQL_INTERVAL_HOUR_TO_MINUTE},
    {"INTERVAL HOUR TO SECOND", ZSQL_INTERVAL_HOUR_TO_SECOND},
    {"INTERVAL MINUTE TO SECOND", ZSQL_INTERVAL_MINUTE_TO_SECOND},
    {"INTERVAL YEAR", ZSQL_INTERVAL_YEAR},
    {"INTERVAL MONTH", ZSQL_INTERVAL_MONTH},
    {"INTERVAL DAY", ZSQL_INTERVAL_DAY},
    {"INTERVAL HOUR", ZSQL_INTERVAL_HOUR},
    {"INTERVAL MINUTE", ZSQL_INTERVAL_MINUTE},
    {"INTERVAL SECOND", ZSQL_INTERVAL_SECOND},
};

}  // namespace

// Fixed names for the plain types; interval codes are found by scanning the table, and any other
// code gets "UNKNOWN". make_type takes its type_name from here, which type_from_declared overrides
// for TEXT.
const char *type_name_of(int16_t sql_type) {
  switch (sql_type) {
    case ZSQL_CHAR: return "CHAR";
    case ZSQL_VARCHAR: return "VARCHAR";
    case ZSQL_BIT: return "BIT";
    case ZSQL_TINYINT: return "TINYINT";
    case ZSQL_SMALLINT: return "SMALLINT";
    case ZSQL_INTEGER: return "INTEGER";
    case ZSQL_BIGINT: return "BIGINT";
    case ZSQL_DECIMAL: return "DECIMAL";
    case ZSQL_FLOAT: return "FLOAT";
    case ZSQL_DOUBLE: return "DOUBLE";
    case ZSQL_BLOB: return "BLOB";
    case ZSQL_DATE: return "DATE";
    case ZSQL_TIME: return "TIME";
    case ZSQL_TIMESTAMP: return "TIMESTAMP";
    case ZSQL_BINARY: return "BINARY";
    case ZSQL_VARBINARY: return "VARBINARY";
    case ZSQL_CLOB: return "CLOB";
    case ZSQL_TIME_TZ: return "TIME WITH TIME ZONE";
    case ZSQL_TIMESTAMP_TZ: return "TIMESTAMP WITH TIME ZONE";
    default:
      for (const interval_name &i : intervals)
        if (i.code == sql_type) return i.text;
      return "UNKNOWN";
  }
}

namespace {

// The largest length a qcl_length holds: sizes of absurd declarations stop
// there rather than wrap.
constexpr qcl_length length_max = std::numeric_limits<qcl_length>::max();

void set_sizes(type_info &t, qcl_length column_size, qcl_length display_size, qcl_length octet_length) {
  t.column_size = column_size;
  t.display_size = display_size;
  t.octet_length = octet_length;
}

}  // namespace

// Sizes of a type code: size is the length (characters, bytes) or precision
// where the declaration gives one, else 0 for the type's default.
type_info make_type(int16_t sql_type, qcl_length size, int16_t scale) {
  type_info t;
  t.sql_type = sql_type;
  t.type_name = type_name_of(sql_type);
  t.scale = 0;
  switch (sql_type) {
    case ZSQL_CHAR:
    case ZSQL_VARCHAR: {
      // CHAR defaults to 1 character and VARCHAR to 8188. The octet length allows 4 bytes per
      // character, so VARCHAR(10) gives 10, 10, 40.
      qcl_length n = size > 0 ? size : (sql_type == ZSQL_CHAR ? 1 : 8188);
      // The test against a quarter of length_max comes before the multiply, so a length too large
      // to quadruple yields length_max instead of a wrapped negative number.
      set_sizes(t, n, n, n > length_max / 4 ? length_max : n * 4);
      break;
    }
    case ZSQL_BINARY:
    case ZSQL_VARBINARY: {
      // Binary lengths are already in bytes, so the octet length equals the length with no
      // multiplier.
      qcl_length n = size > 0 ? size : (sql_type == ZSQL_BINARY ? 1 : 8188);
      set_sizes(t, n, n, n);
      break;
    }
    case ZSQL_BIT: set_sizes(t, 1, 1, 1); break;
    // Display sizes are one more than the digit count, e.g. TINYINT has 3 digits and displays in
    // 4.
    case ZSQL_TINYINT: set_sizes(t, 3, 4, 1); break;
    case ZSQL_SMALLINT: set_sizes(t, 5, 6, 2); break;
    case ZSQL_INTEGER: set_sizes(t, 10, 11, 4); break;
    case ZSQL_BIGINT: set_sizes(t, 19, 20, 8); break;
    case ZSQL_DECIMAL: {
      // With no precision given, 38 is used; DECIMAL(12,3) gives column size 12, scale 3 and
      // display and octet sizes of 14, capped at length_max for huge precisions.
      qcl_length n = size > 0 ? size : 38;
      t.scale = scale;
      qcl_length shown = n > length_max - 2 ? length_max : n + 2;
      set_sizes(t, n, shown, shown);
      break;
    }
    case ZSQL_FLOAT:
    // Size 53 and display 24 for FLOAT and DOUBLE alike, whatever length was declared.
    case ZSQL_DOUBLE: set_sizes(t, 53, 24, 8); break;
    case ZSQL_DATE: set_sizes(t, 10, 10, 10); break;
    case ZSQL_TIME: {  // TIME(n): n digits of fractional seconds
      // Only 1 to 6 fractional digits are kept; anything else means none. TIME gives 8, TIME(3)
      // gives 9 + 3 = 12.
      t.scale = (int16_t)(size > 0 && size <= 6 ? size : 0);
      qcl_length n = t.scale > 0 ? 9 + t.scale : 8;
      set_sizes(t, n, n, n);
      break;
    }
    case ZSQL_TIME_TZ: set_sizes(t, 14, 14, 14); break;
    case ZSQL_TIMESTAMP:
    case ZSQL_TIMESTAMP_TZ: {
      // TIMESTAMP is 26 and TIMESTAMP WITH TIME ZONE 33 wide, both with scale 6, ignoring any
      // declared size.
      qcl_length n = sql_type == ZSQL_TIMESTAMP ? 26 : 33;
      t.scale = 6;
      set_sizes(t, n, n, n);
      break;
    }
    case ZSQL_BLOB:
    case ZSQL_CLOB: set_sizes(t, long_size, long_size, long_size); break;
    // Every code not handled above, the interval codes included, gets 32.
    default: set_sizes(t, 32, 32, 32); break;  // intervals
  }
  return t;
}

// Expression columns start from VARCHAR of the default 8188 length.
type_info type_for_expression() { return make_type(ZSQL_VARCHAR, 8188, 0); }

type_info type_from_declared(const char *declared) {
  // Normalise: upper case, single blanks, arguments split off.
  std::string words, args;
  // in_args is true inside parentheses; in_words_after collects words after the closing one.
  // "timestamp(6) with time zone" yields words "TIMESTAMP", after "WITH TIME ZONE" and args "6",
  // joined below into "TIMESTAMP WITH TIME ZONE".
  bool in_args = false, in_words_after = false;
  std::string after;
  for (const char *p = declared; *p; p++) {
    unsigned char ch = (unsigned char)*p;
    if (ch == '(' && !in_args) {
      in_args = true;
      continue;
    }
    if (ch == ')' && in_args) {
      in_args = false;
      in_words_after = true;
      continue;
    }
    if (in_args) {
      // Blanks inside the parentheses are dropped, so "( 12 , 3 )" becomes "12,3".
      if (!std::isspace(ch)) args += (char)ch;
      continue;
    }
    std::string &target = in_words_after ? after : words;
    // Runs of whitespace collapse to a single blank, and leading whitespace is skipped because
    // target is still empty.
    if (std::isspace(ch)) {
      if (!target.empty() && target.back() != ' ') target += ' ';
    } else {
      target += (char)std::toupper(ch);
    }
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  while (!after.empty() && after.back() == ' ') after.pop_back();
  if (!after.empty()) words += " " + after;
  // Only a declaration starting with "INTERVAL_" has its underscores turned into blanks, so
  // "INTERVAL_DAY_TO_SECOND" finds the table entry "INTERVAL DAY TO SECOND".
  if (words.compare(0, 9, "INTERVAL_") == 0)
    for (char &ch : words)
      if (ch == '_') ch = ' ';
  qcl_length a1 = 0;
  int16_t a2 = 0;
  if (!args.empty()) {
    // strtoll reads the leading digits and saturates on overflow, so VARCHAR(99999999999999999999)
    // yields LLONG_MAX and then length_max; non-numeric text gives 0.
    long long given = std::strtoll(args.c_str(), nullptr, 10);
    a1 = given > (long long)length_max ? length_max : (qcl_length)given;
    size_t comma = args.find(',');
    // The scale is read after the first comma: "12,3" gives 3.
    if (comma != std::string::npos) a2 = (int16_t)std::atoi(args.c_str() + comma + 1);
  }
  // A negative length becomes 0, which make_type reads as the type's default.
  if (a1 < 0) a1 = 0;

  struct named { const char *name; int16_t code; };
  static const named exact[] = {
      {"CHAR", ZSQL_CHAR}, {"CHARACTER", ZSQL_CHAR}, {"NCHAR", ZSQL_CHAR},
      {"VARCHAR", ZSQL_VARCHAR}, {"VARCHAR2", ZSQL_VARCHAR}, {"NVARCHAR", ZSQL_VARCHAR},
      {"NVARCHAR2", ZSQL_VARCHAR}, {"CHARACTER VARYING", ZSQL_VARCHAR}, {"CHAR VARYING", ZSQL_VARCHAR},
      {"STRING", ZSQL_VARCHAR},
      {"BIT", ZSQL_BIT}, {"BOOLEAN", ZSQL_BIT}, {"BOOL", ZSQL_BIT},
      {"TINYINT", ZSQL_TINYINT}, {"BYTE", ZSQL_TINYINT},
      {"SMALLINT", ZSQL_SMALLINT},
      {"INT", ZSQL_INTEGER}, {"INTEGER", ZSQL_INTEGER}, {"PLS_INTEGER", ZSQL_INTEGER},
      {"BIGINT", ZSQL_BIGINT},
      {"DEC", ZSQL_DECIMAL}, {"DECIMAL", ZSQL_DECIMAL}, {"NUMERIC", ZSQL_DECIMAL}, {"NUMBER", ZSQL_DECIMAL},
      {"FLOAT", ZSQL_FLOAT}, {"REAL", ZSQL_FLOAT},
      {"DOUBLE", ZSQL_DOUBLE}, {"DOUBLE PRECISION", ZSQL_DOUBLE},
      {"BLOB", ZSQL_BLOB}, {"IMAGE", ZSQL_BLOB}, {"LONGVARBINARY", ZSQL_BLOB},
      {"DATE", ZSQL_DATE},
      {"TIME", ZSQL_TIME}, {"TIME WITH TIME ZONE", ZSQL_TIME_TZ},
      {"TIMESTAMP", ZSQL_TIMESTAMP}, {"DATETIME", ZSQL_TIMESTAMP},
      {"TIMESTAMP WITH TIME ZONE", ZSQL_TIMESTAMP_TZ},
      {"BINARY", ZSQL_BINARY}, {"VARBINARY", ZSQL_VARBINARY}, {"RAW", ZSQL_VARBINARY},
      {"CLOB", ZSQL_CLOB}, {"TEXT", ZSQL_CLOB}, {"LONGVARCHAR", ZSQL_CLOB}, {"LONG", ZSQL_CLOB},
  };
  for (const named &e : exact)
    if (words == e.name) {
      // Only a declaration spelled FLOAT with a length above 24 becomes DOUBLE: FLOAT(53) is
      // DOUBLE, REAL(53) stays FLOAT.
      if (e.code == ZSQL_FLOAT && words == "FLOAT" && a1 > 24) return make_type(ZSQL_DOUBLE, 0, 0);
      type_info t = make_type(e.code, a1, a2);
      // TEXT is coded CLOB but keeps its own name, which is what the column attribute test expects
      // for a TEXT column.
      if (words == "TEXT") t.type_name = "TEXT";
      return t;
    }
  for (const interval_name &i : intervals)
    if (words == i.text) return make_type(i.code, 0, 0);
  // Anything else: by SQLite's affinity rules.
  if (words.find("INT") != std::string::npos) return make_type(ZSQL_BIGINT, 0, 0);
  // The INT test just above comes first, so "BIGINT IDENTITY" is BIGINT and a name holding both
  // INT and CHAR is an integer. With a length, "NATIVE CHARACTER(70)" becomes VARCHAR of 70;
  // without one it is CLOB.
  if (words.find("CHAR") != std::string::npos || words.find("CLOB") != std::string::npos ||
      words.find("TEXT") != std::string::npos)
    return a1 > 0 ? make_type(ZSQL_VARCHAR, a1, 0) : make_type(ZSQL_CLOB, 0, 0);
  // An empty declaration, as for a column declared with no type, is taken as BLOB.
  if (words.empty() || words.find("BLOB") != std::string::npos) return make_type(ZSQL_BLOB, 0, 0);
  // REAL, FLOA and DOUB fragments all give DOUBLE, regardless of any length.
  if (words.find("REAL") != std::string::npos || words.find("FLOA") != std::string::npos ||
      words.find("DOUB") != std::string::npos)
    return make_type(ZSQL_DOUBLE, 0, 0);
  // Whatever is left falls to DECIMAL with the declared precision and scale: "MONEY(10,2)" gives
  // precision 10, scale 2 and display 12.
  return make_type(ZSQL_DECIMAL, a1, a2);
}

}  // namespace qcl
