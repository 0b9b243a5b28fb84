--TEST--
The build's functions and constants: qk_* (47) or mysql_* (46, no autocommit)
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
$prefix = getenv('QK_LEGACY_PREFIX') ? getenv('QK_LEGACY_PREFIX') : 'qk';
$functions = get_extension_funcs('qk');
echo count($functions), " ", $functions[0], " ", $functions[count($functions) - 1], "\n";
var_dump(in_array($prefix . '_autocommit', $functions) == ($prefix == 'qk'));
$constants = get_defined_constants(true);
echo implode(' ', array_keys($constants['qk'])), "\n";
?>
--EXPECTREGEX--
(47 qk_connect qk_select_db
bool\(true\)
QK_LOWERCASE QK_UPPERCASE QK_DONOT QK_ASSOC QK_NUM QK_BOTH QK_CLIENT_COMPRESS QK_CLIENT_SSL QK_CLIENT_INTERACTIVE QK_CLIENT_IGNORE_SPACE|46 mysql_connect mysql_select_db
bool\(true\)
MYSQL_LOWERCASE MYSQL_UPPERCASE MYSQL_DONOT MYSQL_ASSOC MYSQL_NUM MYSQL_BOTH MYSQL_CLIENT_COMPRESS MYSQL_CLIENT_SSL MYSQL_CLIENT_INTERACTIVE MYSQL_CLIENT_IGNORE_SPACE)
