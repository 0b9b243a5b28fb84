--TEST--
PDO_QK: driver registration, class constants and information page
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

var_dump(in_array('qk', PDO::getAvailableDrivers(), true));
var_dump(PDO::SSL_PATH, PDO::SSL_PWD, PDO::CHARSET, PDO::INIT_COMMAND);

$ext = new ReflectionExtension('PDO_QK');
var_dump($ext->getName());
var_dump($ext->getVersion() === pdoqk_pick(PHP_VERSION, '1.0.1'));
var_dump(array_keys($ext->getDependencies()));

ob_start();
$ext->info();
$info = ob_get_clean();
$lines = array_values(array_filter(array_map('trim', explode("\n", $info)), 'strlen'));
$expected = pdoqk_pick(
    array('PDO_QK', 'PDO Driver for QK (Win32) => enabled', 'QK Connection Pooling => Not supported in this build'),
    array('PDO_QK', 'PDO Driver for QK => enabled'));
var_dump($lines === $expected);
if ($lines !== $expected) var_dump($lines);
?>
--EXPECT--
bool(true)
int(1000)
int(1001)
int(1002)
int(1003)
string(6) "PDO_QK"
bool(true)
array(1) {
  [0]=>
  string(3) "pdo"
}
bool(true)
