--TEST--
qk: a data source, user name or password holding a zero byte is refused, not cut short
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

$seen = array();
set_error_handler(function ($no, $message) use (&$seen) { if (!(error_reporting() & $no)) return true; $seen[] = $message; return true; });

// argument number, parameter name, the PHP 7 builds' word for it
$cases = array(
    array(3, 'password', 'password'),
    array(2, 'user', 'user name'),
    array(1, 'dsn', 'data source'),
);
foreach (array('qk_connect', 'qk_pconnect') as $f) {
    foreach ($cases as list($n, $name, $word)) {
        $args = array($host, $user, $password);
        $args[$n - 1] .= "\0anything";
        $seen = array();
        try {
            $got = $f($args[0], $args[1], $args[2]);
            $refused = !QK_TEST_PHP8 && $got === false &&
                       $seen === array("$f(): The $word must not contain any null bytes");
            $what = $refused ? "refused" : var_export(array($got, $seen), true);
        } catch (ValueError $e) {
            $refused = QK_TEST_PHP8 && $seen === array() &&
                       $e->getMessage() === "$f(): Argument #$n (\$$name) must not contain any null bytes";
            $what = $refused ? "refused" : $e->getMessage();
        }
        echo "$f, $name: $what\n";
    }
}

// The whole texts still log in; nothing was recorded as a client error.
echo "last error: '", qk_error(), "'\n";
echo "whole texts: ", is_resource(qk_connect($host, $user, $password)) ? "a link" : "no link", "\n";
?>
--EXPECT--
qk_connect, password: refused
qk_connect, user: refused
qk_connect, dsn: refused
qk_pconnect, password: refused
qk_pconnect, user: refused
qk_pconnect, dsn: refused
last error: ''
whole texts: a link
