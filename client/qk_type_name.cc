// The type names that the native and legacy extensions show to scripts.
#include "qk_client.h"

extern "C" const char *qk_type_name(int64_t sql_type) {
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
    case ZSQL_TIMESTAMP: return "DATETIME";
    case ZSQL_BINARY: return "BINARY";
    case ZSQL_VARBINARY: return "VARBINARY";
    case ZSQL_CLOB: return "TEXT";
    case ZSQL_INTERVAL_YEAR: return "INTERVAL YEAR";
    case ZSQL_INTERVAL_MONTH: return "INTERVAL MONTH";
    case ZSQL_INTERVAL_DAY: return "INTERVAL DAY";
    case ZSQL_INTERVAL_HOUR: return "INTERVAL HOUR";
    case ZSQL_INTERVAL_MINUTE: return "INTERVAL MINUTE";
    case ZSQL_INTERVAL_SECOND: return "INTERVAL SECOND";
    case ZSQL_INTERVAL_YEAR_TO_MONTH: return "INTERVAL YEAR MONTH";
    case ZSQL_INTERVAL_DAY_TO_HOUR: return "INTERVAL DAY HOUR";
    case ZSQL_INTERVAL_DAY_TO_MINUTE: return "INTERVAL DAY MINUTE";
    case ZSQL_INTERVAL_DAY_TO_SECOND: return "INTERVAL DAY SECOND";
    case ZSQL_INTERVAL_HOUR_TO_MINUTE: return "INTERVAL HOUR MINUTE";
    case ZSQL_INTERVAL_HOUR_TO_SECOND: return "INTERVAL HOUR SECOND";
    case ZSQL_INTERVAL_MINUTE_TO_SECOND: return "INTERVAL MINUTE SECOND";
    default: return "UNSUPPORTED DATA TYPE";
  }
}
