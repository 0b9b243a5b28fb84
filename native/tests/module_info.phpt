--TEST--
qk: information page and settings with their defaults and with changed values
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_NATIVE_MODULE')) die('skip run by tools/test only');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

// The setting of one build family only (qk.default_cursortype in the PHP 8
// builds, qk.fetch_number in the PHP 7 builds) is checked apart.
function family_line($out, $php8, $php7) {
    $key = QK_TEST_PHP8 ? 'qk.default_cursortype' : 'qk.fetch_number';
    $want = QK_TEST_PHP8 ? $php8 : $php7;
    $found = preg_match('/^' . preg_quote($key) . ' => (.*)$/m', $out, $m) ? $m[1] : 'missing';
    $other = QK_TEST_PHP8 ? 'qk.fetch_number' : 'qk.default_cursortype';
    if (strpos($out, $other) !== false) return "$other must not be registered";
    return $found === "$want => $want" ? "family setting ok" : "$key => $found (expected $want)";
}
function without_family_line($out) {
    return trim(preg_replace('/^qk\.(default_cursortype|fetch_number) => .*\n/m', '', $out));
}

$path = getenv('LD_LIBRARY_PATH');
list($status, $out) = qk_test_engine($path, array('--ri', 'qk'), null);
echo "== defaults\n", without_family_line($out), "\n";
echo family_line($out, 'Static cursor', 'Unlimited'), "\n";

list($status, $out) = qk_test_engine($path, array(
    '-dqk.default_cursortype=7', '-dqk.defaultlrl=0', '-dqk.defaultbinmode=5', '-dqk.max_links=10',
    '-dqk.default_pw=', '-dqk.max_persistent=3', '-dqk.fetch_number=1', '-dqk.allow_persistent=0',
    '-dqk.default_host=dbhost', '-dqk.port=', '--ri', 'qk'), null);
echo "== changed\n", without_family_line($out), "\n";
echo family_line($out, 'Unknown cursor model 7', '1'), "\n";

list($status, $out) = qk_test_engine($path, array('-dqk.defaultlrl=4096', '-dqk.defaultbinmode=2',
    '-dqk.default_cursortype=1', '--ri', 'qk'), null);
echo "== more\n";
foreach (explode("\n", $out) as $line) {
    if (preg_match('/^qk\.(defaultlrl|defaultbinmode) /', $line)) echo $line, "\n";
}
echo family_line($out, 'Keyset driven cursor', 'Unlimited'), "\n";

// The constants, in registration order.
$expected = array('QK_TYPE' => 'Win32', 'QK_BINMODE_PASSTHRU' => 0, 'QK_BINMODE_RETURN' => 1,
    'QK_BINMODE_CONVERT' => 2, 'ZSQL_CHAR' => 1, 'ZSQL_VARCHAR' => 2, 'ZSQL_CLOB' => 19, 'ZSQL_DECIMAL' => 9,
    'ZSQL_BIT' => 3, 'ZSQL_TINYINT' => 5, 'ZSQL_SMALLINT' => 6, 'ZSQL_INTEGER' => 7, 'ZSQL_BIGINT' => 8,
    'ZSQL_FLOAT' => 10, 'ZSQL_DOUBLE' => 11, 'ZSQL_BINARY' => 17, 'ZSQL_VARBINARY' => 18, 'ZSQL_BLOB' => 12,
    'ZSQL_DATE' => 14, 'ZSQL_TIME' => 15, 'ZSQL_TIMESTAMP' => 16, 'ZSQL_BEST_ROWID' => 1, 'ZSQL_ROWVER' => 2,
    'ZSQL_SCOPE_CURROW' => 0, 'ZSQL_NO_NULLS' => 0, 'ZSQL_NULLABLE' => 1, 'SQL_INDEX_UNIQUE' => 0,
    'SQL_INDEX_ALL' => 1, 'SQL_ENSURE' => 1, 'SQL_QUICK' => 0, 'ZSQL_INDEX_UNIQUE' => 0, 'ZSQL_INDEX_ALL' => 1,
    'ZSQL_ENSURE' => 1, 'ZSQL_QUICK' => 0);
$constants = get_defined_constants(true);
$mine = $constants[QK_TEST_PHP8 ? 'qk' : 'QK'] ?? array();
echo "constants: ", $mine === $expected ? count($mine) . " as registered" : var_export($mine, true), "\n";

// Every setting with its default and the level where it may be changed
// (4: the engine's configuration only, 7: every level).
$want = array('qk.allow_persistent' => "'1' 4", 'qk.check_persistent' => "'1' 4",
    'qk.connect_timeout' => "'0' 7", 'qk.default_db' => "NULL 7", 'qk.default_host' => "NULL 7",
    'qk.default_pw' => "NULL 7", 'qk.default_user' => "NULL 7", 'qk.defaultbinmode' => "'1' 7",
    'qk.defaultlrl' => "'4096' 7", 'qk.max_links' => "'-1' 4", 'qk.max_persistent' => "'-1' 4",
    'qk.port' => "'5236' 7");
if (QK_TEST_PHP8) $want['qk.default_cursortype'] = "'3' 7"; else $want['qk.fetch_number'] = "'-1' 4";
$got = array();
foreach (ini_get_all('qk') as $key => $entry) $got[$key] = var_export($entry['global_value'], true) . ' ' . $entry['access'];
ksort($want);
ksort($got);
echo "settings: ", $got === $want ? count($got) . " with their defaults and levels" : var_export($got, true), "\n";

// The module's version is the release of the engine it was built against.
$module = new ReflectionExtension('qk');
echo "version: ", $module->getVersion() === PHP_VERSION ? "the engine's release" : var_export($module->getVersion(), true), "\n";
?>
--EXPECTF--
== defaults
%s

QK Support => enabled
Active Persistent Links => 0
Active Links => 0
QK library => Win32

Directive => Local Value => Master Value
qk.allow_persistent => On => On
qk.max_persistent => Unlimited => Unlimited
qk.max_links => Unlimited => Unlimited
qk.default_host => no value => no value
qk.default_db => no value => no value
qk.default_user => no value => no value
qk.default_pw => no value => no value
qk.defaultlrl => return up to 4096 bytes => return up to 4096 bytes
qk.defaultbinmode => return as is => return as is
qk.port => ******** => ********
qk.connect_timeout => ******** => ********
qk.check_persistent => On => On
family setting ok
== changed
%s

QK Support => enabled
Active Persistent Links => 0
Active Links => 0
QK library => Win32

Directive => Local Value => Master Value
qk.allow_persistent => Off => Off
qk.max_persistent => 3 => 3
qk.max_links => 10 => 10
qk.default_host => dbhost => dbhost
qk.default_db => no value => no value
qk.default_user => no value => no value
qk.default_pw => ******** => ********
qk.defaultlrl => Passthru => Passthru
qk.defaultbinmode =>  => 
qk.port => ******** => ********
qk.connect_timeout => ******** => ********
qk.check_persistent => On => On
family setting ok
== more
qk.defaultlrl => return up to 4096 bytes => return up to 4096 bytes
qk.defaultbinmode => return as char => return as char
family setting ok
constants: 34 as registered
settings: 13 with their defaults and levels
version: the engine's release
