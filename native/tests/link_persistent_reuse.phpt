--TEST--
qk: qk_close of a persistent link leaves other persistent links open, also after a resource of theirs is gone
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

function counts() {
    ob_start();
    phpinfo(INFO_MODULES);
    $info = ob_get_clean();
    preg_match('/Active Persistent Links => (\d+)/', $info, $p);
    return "persistent $p[1]";
}

$a = qk_pconnect($host, $user, $password);
unset($a);   // the link stays, its resource is gone
$b = qk_pconnect($host, $other_user, $other_password);
echo "two links: ", counts(), "\n";
qk_close($b);
echo "one closed: ", counts(), "\n";
?>
--EXPECT--
two links: persistent 2
one closed: persistent 1
