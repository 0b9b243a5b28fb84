--TEST--
qk: persistent links: one link for several resources, qk_close of older and newer resources, dead links replaced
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
    preg_match('/Active Links => (\d+)/', $info, $a);
    return "persistent $p[1], links $a[1]";
}
function works($link) {
    $r = @qk_exec($link, "SELECT a FROM pl_t");
    return is_resource($r) ? "works" : "fails: " . qk_errormsg();
}
function state($resource) {
    return get_resource_type($resource) === 'Unknown' ? "closed" : "open";
}

$plain = qk_test_connect();
qk_test_table($plain, 'pl_t', 'a INTEGER');
echo "start: ", counts(), "\n";

$a = qk_pconnect($host, $user, $password);
$b = qk_pconnect($host, $user, $password);
echo get_resource_type($a), ", two resources: ", (int)$a !== (int)$b ? "yes" : "no", ", ", counts(), "\n";

qk_close($a);
echo "older closed: a ", state($a), ", b ", state($b), " and ", works($b), ", ", counts(), "\n";
qk_close($b);
echo "newer closed: b ", state($b), ", ", counts(), "\n";

// A link the client reports dead is replaced by a new one; the counters end
// as they were, and the resources of the dead link are closed.
$c = qk_pconnect($host, $user, $password);
@qk_exec($c, "QKTEST KILL SESSION");
echo "killed: ", works($c), "\n";
$d = qk_pconnect($host, $user, $password);
echo "replaced: ", works($d), ", old resource ", state($c), ", ", counts(), "\n";

// A liveness read that fails counts as alive: the link is kept.
putenv('QKQCL_TEST_FAIL=qcl_get_con_attr=-1');
$g = qk_pconnect($host, $user, $password);
putenv('QKQCL_TEST_FAIL=');
echo "liveness unreadable: ", works($g), ", same link as before: ", state($d), ", ", counts(), "\n";

// Every link and result of the request is closed by qk_close_all.
$r = qk_exec($plain, "SELECT a FROM pl_t");
qk_close_all();
echo "after qk_close_all: ", state($plain), ", ", state($d), ", ", counts(), ", result ", state($r), "\n";

// Regular links: a new link per call (PHP 8 builds), the same within a
// request (PHP 7 builds).
$e = qk_connect($host, $user, $password);
$f = qk_connect($host, $user, $password);
echo "regular links: ", ((int)$e === (int)$f) === !QK_TEST_PHP8 ? "as the family requires" : "unexpected", "\n";
?>
--EXPECTF--
start: persistent 0, links 1
qk link persistent, two resources: yes, persistent 1, links 2
older closed: a closed, b open and works, persistent 1, links 2
newer closed: b closed, persistent 0, links 1
killed: fails: %s
replaced: works, old resource closed, persistent 1, links 2
liveness unreadable: works, same link as before: open, persistent 1, links 2
after qk_close_all: closed, closed, persistent 0, links 0, result closed
regular links: as the family requires
