--TEST--
qk: qk_close closes the link and its results; a closed link cannot be used
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';
qk_test_warnings();

function state($resource) {
    return get_resource_type($resource) === 'Unknown' ? "closed" : "open";
}

$link = qk_test_connect();
$other = qk_connect($host, $other_user, $other_password);
qk_test_table($link, 'lc_t', 'a INTEGER');
qk_test_exec($link, "INSERT INTO lc_t VALUES (1)");
$r1 = qk_exec($link, "SELECT a FROM lc_t");
$r2 = qk_prepare($link, "SELECT a FROM lc_t WHERE a = ?");
$r3 = qk_exec($other, "SELECT 1 FROM QKTEST.lc_t");
echo "results: ", state($r1), " ", state($r2), " ", state($r3), "\n";

var_dump(qk_close($link));
echo "after closing the link: link ", state($link), ", its results ", state($r1), " ", state($r2),
     ", the other link's result ", state($r3), "\n";

// A closed link, and a result in place of a link.
qk_test_try(function () use ($link) { return qk_exec($link, "SELECT 1"); });
qk_test_try(function () use ($r3) { return qk_close($r3); });
qk_test_try(function () { return qk_close_all(1); });
?>
--EXPECTF--
results: open open open
NULL
after closing the link: link closed, its results closed closed, the other link's result open
%s: supplied resource is not a valid QK-Link resource
%s: supplied resource is not a valid QK-Link resource
%sexpects exactly 0 %s, 1 given
