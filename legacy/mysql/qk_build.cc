// The mysql_* build (php53_qk_mysql): the functions under mysql_* names,
// without the autocommit function, and the constants under MYSQL_* names.
// Everything else (module name, settings, resources, messages) stays "qk".
#include "php_qk_legacy.h"

const qk_legacy_build qk_legacy_this_build = {"mysql", "MYSQL", 0};
