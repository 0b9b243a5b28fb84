// The qk_* builds (php52_qk ... php56nts_qk): the forty-seven functions
// under qk_* names and the constants under QK_* names.
#include "php_qk_legacy.h"

const qk_legacy_build qk_legacy_this_build = {"qk", "QK", 1};
