--TEST--
Information page: links and settings with their display texts
--SKIPIF--
<?php require 'skipif.inc'; ?>
--INI--
qk.max_persistent=10
qk.defaultbinmode=2
--FILE--
<?php
// Unset in the configuration, empty at run time.
ini_set('qk.default_pw', '');
ini_set('qk.defaultlrl', '0');
ini_set('qk.defaultbinmode', '5');
ob_start();
phpinfo(INFO_MODULES);
$info = ob_get_clean();
$lines = explode("\n", $info);
$start = array_search('qk', $lines);
foreach (array_slice($lines, $start, 24) as $line) {
    if (preg_match('/^(QK|Active|qk\.)/', $line)) echo $line, "\n";
}
?>
--EXPECT--
QK Support => enabled
Active Persistent Links => 0
Active Links => 0
QK library => Win32
qk.allow_persistent => On => On
qk.check_persistent => On => On
qk.connect_timeout => ******** => ********
qk.default_db => TAVRIK => TAVRIK
qk.default_host => no value => no value
qk.default_pw => ******** => <i>no value</i>
qk.default_user => no value => no value
qk.defaultbinmode =>  => return as QK_CHAR
qk.defaultlrl => Passthru => return up to 4096 bytes
qk.max_links => Unlimited => Unlimited
qk.max_persistent => 10 => 10
qk.port => ******** => ********
