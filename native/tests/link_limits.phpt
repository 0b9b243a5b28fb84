--TEST--
qk: link limits, missing connection parameters and settings as defaults
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
qk.max_links=1
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();

$a = qk_connect($host, $user, $password);
echo "first: ", get_resource_type($a), "\n";
var_dump(qk_connect($host, $other_user, $other_password));
qk_close($a);
$b = qk_connect($host, $user, $password);
echo "after closing the first: ", get_resource_type($b), "\n";
qk_close($b);

// Host, user and password: from the arguments or the settings.
var_dump(qk_connect());
var_dump(qk_connect($host));
var_dump(qk_connect($host, $user));
ini_set('qk.default_host', $host);
ini_set('qk.default_user', $user);
ini_set('qk.default_pw', $password);
foreach (array(array(), array($host), array($host, $user)) as $args) {
    $l = qk_connect(...$args);
    echo count($args), " arguments: ", get_resource_type($l), "\n";
    qk_close($l);
}
$l = qk_connect($host, $user, $password, 1);
echo "4 arguments: ", get_resource_type($l), "\n";
qk_close($l);

try {
    $r = qk_connect($host, $user, $password, 1, 2);
    echo "returned ", var_export($r, true), "\n";
} catch (ArgumentCountError $e) {
    echo "Warning: ", $e->getMessage(), "\nreturned NULL\n";
}

// An argument that does not parse: the engine's report of it, then the
// count error (which carries the report as its previous exception in the
// PHP 8 builds).
try {
    $r = qk_connect(array(), $user, $password);
    echo "returned ", var_export($r, true), "\n";
} catch (ArgumentCountError $e) {
    $previous = $e->getPrevious();
    echo "Warning: ", $previous ? preg_replace('/^[a-z_]+\(\): /', '', $previous->getMessage()) : 'none', "\n";
    echo "Warning: ", $e->getMessage(), "\nreturned NULL\n";
}
?>
--EXPECTF--
first: qk link
Warning: Too many connections (1)
bool(false)
after closing the first: qk link
Warning: Not enough parameters to connect to the server
bool(false)
Warning: Not enough parameters to connect to the server
bool(false)
Warning: Not enough parameters to connect to the server
bool(false)
0 arguments: qk link
1 arguments: qk link
2 arguments: qk link
4 arguments: qk link
Warning: Wrong parameter count for qk_connect()
returned NULL
Warning: %s array given
Warning: Wrong parameter count for qk_connect()
returned NULL
