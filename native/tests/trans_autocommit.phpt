--TEST--
qk_autocommit, qk_commit and qk_rollback, seen from a second link
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$a = qk_connect($host, $user, $password);
// A fourth argument that differs keeps the PHP 7 builds from handing out the same link again.
$b = qk_connect($host, $user, $password, 1);
@qk_exec($a, "DROP TABLE tr_t");
qk_exec($a, "CREATE TABLE tr_t (v INTEGER)");

function rows($link) {
    $r = qk_exec($link, "SELECT v FROM tr_t ORDER BY v");
    $seen = [];
    while ($row = qk_fetch_array($r)) {
        $seen[] = $row['V'] ?? $row['v'];
    }
    qk_free_result($r);
    return implode(',', $seen) ?: '-';
}

var_dump(qk_autocommit($a));
var_dump(qk_autocommit($a, false));
var_dump(qk_autocommit($a));

qk_exec($a, "INSERT INTO tr_t VALUES (1)");
echo "a sees ", rows($a), ", b sees ", rows($b), "\n";
var_dump(qk_rollback($a));
echo "after rollback: a sees ", rows($a), ", b sees ", rows($b), "\n";

qk_exec($a, "INSERT INTO tr_t VALUES (2)");
var_dump(qk_commit($a));
echo "after commit: a sees ", rows($a), ", b sees ", rows($b), "\n";

// Switched on again, every statement is committed at once.
var_dump(qk_autocommit($a, true), qk_autocommit($a));
qk_exec($a, "INSERT INTO tr_t VALUES (3)");
echo "autocommit: b sees ", rows($b), "\n";
@qk_exec($a, "DROP TABLE tr_t");
?>
--EXPECT--
int(1)
bool(true)
int(0)
a sees 1, b sees -
bool(true)
after rollback: a sees -, b sees -
bool(true)
after commit: a sees 2, b sees 2
bool(true)
int(1)
autocommit: b sees 2,3
