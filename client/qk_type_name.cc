// The type names that the native and legacy extensions show to scripts.
// They are the modules' own names, not the client's: a timestamp shows as
// DATETIME and a character large object as TEXT.
#include "qk_client.h"

namespace {

struct shown_type {
  int64_t code;
  const char *name;
};

const shown_type shown_types[] = {
    {ZSQL_CHAR, "CHAR"},
    {ZSQL_VARCHAR, "VARCHAR"},
    {ZSQL_BIT, "BIT"},
    {ZSQL_TINYINT, "TINYINT"},
    {ZSQL_SMALLINT, "SMALLINT"},
    {ZSQL_INTEGER, "INTEGER"},
    {ZSQL_BIGINT, "BIGINT"},
    {ZSQL_DECIMAL, "DECIMAL"},
    {ZSQL_FLOAT, "FLOAT"},
    {ZSQL_DOUBLE, "DOUBLE"},
    {ZSQL_BLOB, "BLOB"},
    {ZSQL_DATE, "DATE"},
    {ZSQL_TIME, "TIME"},
    {ZSQL_TIMESTAMP, "DATETIME"},
    {ZSQL_BINARY, "BINARY"},
    {ZSQL_VARBINARY, "VARBINARY"},
    {ZSQL_CLOB, "TEXT"},
    {ZSQL_INTERVAL_YEAR, "INTERVAL YEAR"},
    {ZSQL_INTERVAL_MONTH, "INTERVAL MONTH"},
    {ZSQL_INTERVAL_DAY, "INTERVAL DAY"},
    {ZSQL_INTERVAL_HOUR, "INTERVAL HOUR"},
    {ZSQL_INTERVAL_MINUTE, "INTERVAL MINUTE"},
    {ZSQL_INTERVAL_SECOND, "INTERVAL SECOND"},
    {ZSQL_INTERVAL_YEAR_TO_MONTH, "INTERVAL YEAR MONTH"},
    {ZSQL_INTERVAL_DAY_TO_HOUR, "INTERVAL DAY HOUR"},
    {ZSQL_INTERVAL_DAY_TO_MINUTE, "INTERVAL DAY MINUTE"},
    {ZSQL_INTERVAL_DAY_TO_SECOND, "INTERVAL DAY SECOND"},
    {ZSQL_INTERVAL_HOUR_TO_MINUTE, "INTERVAL HOUR MINUTE"},
    {ZSQL_INTERVAL_HOUR_TO_SECOND, "INTERVAL HOUR SECOND"},
    {ZSQL_INTERVAL_MINUTE_TO_SECOND, "INTERVAL MINUTE SECOND"},
};

}  // namespace

extern "C" const char *qk_type_name(int64_t sql_type) {
  for (const shown_type &t : shown_types)
    if (t.code == sql_type) return t.name;
  return "UNSUPPORTED DATA TYPE";
}
