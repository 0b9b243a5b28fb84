// What differs between the seven legacy builds beyond their engine line:
// the names under which the functions and constants are registered. The
// build system defines QK_LEGACY_PREFIX_<prefix> from build/deliverables.txt.
#include "php_qk_legacy.h"

#if defined(QK_LEGACY_PREFIX_mysql)
const qk_legacy_build qk_legacy_this_build = {"mysql", "MYSQL", 0};
#else
const qk_legacy_build qk_legacy_this_build = {"qk", "QK", 1};
#endif
