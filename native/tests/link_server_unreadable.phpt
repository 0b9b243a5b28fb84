--TEST--
qk: a data root the engine may not read fails qk_connect naming the server and the system's reason, not the data root
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_NATIVE_MODULE')) die('skip run by tools/test only');
require __DIR__ . '/unreadable.inc';
if ($why = qk_test_unreadable_skip()) die("skip $why");
?>
--FILE--
<?php
require __DIR__ . '/unreadable.inc';
$root = qk_test_unreadable_root();
list($status, $out) = qk_test_unreadable_run($root, array('-dextension=' . getenv('QK_NATIVE_MODULE')), <<<'CODE'
foreach (array('localhost', 'localhost:5236', 'nosuchhost') as $server) {
    $link = @qk_connect($server, 'QKTEST', 'any password');
    echo $server, ': ', var_export($link, true), ' [', qk_error(), '] ', qk_errormsg(), "\n";
}
$link = qk_connect('localhost', 'QKTEST', 'any password');
CODE
);
echo str_replace($root, '<the data root>', $out);
qk_test_unreadable_cleanup($root);
?>
--EXPECTF--
localhost: false [-2001] Cannot open server localhost: Permission denied
localhost:5236: false [-2001] Cannot open server localhost: Permission denied
nosuchhost: false [-2001] Cannot open server nosuchhost: Permission denied

Warning: qk_connect(): SQL error: %SCannot open server localhost: Permission denied%S in Command line code on line %d
