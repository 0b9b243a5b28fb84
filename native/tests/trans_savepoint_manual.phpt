--TEST--
qk: in manual-commit mode the transaction holds a script's first SAVEPOINT: its RELEASE (or ROLLBACK TO) commits nothing in either schema, another session sees nothing, qk_rollback undoes all since the last commit and qk_commit stores it
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

function rows($link) {
    return qk_test_value($link, 'SELECT (SELECT count(*) FROM SP_MINE) || \' \' || (SELECT count(*) FROM SALES.SP_THEIRS)');
}

$l = qk_test_connect();
qk_test_table($l, 'SP_MINE', 'v INTEGER');
qk_test_table($l, 'SALES.SP_THEIRS', 'v INTEGER');
// Another data source text, so that the PHP 7 builds open another link.
$other = qk_test_connect("$host:5236");

$cases = [
    ['SAVEPOINT a', 'INSERT INTO SP_MINE VALUES (1)', 'INSERT INTO SALES.SP_THEIRS VALUES (1)', 'RELEASE a'],
    ['SAVEPOINT a; INSERT INTO SP_MINE VALUES (1); RELEASE SAVEPOINT a'],
    ['SAVEPOINT a', 'INSERT INTO SP_MINE VALUES (1)', 'ROLLBACK TO a', 'INSERT INTO SALES.SP_THEIRS VALUES (2)',
     'RELEASE a'],
];
var_dump(qk_autocommit($l, false));
foreach ($cases as $steps) {
    echo "== ", implode(' / ', $steps), "\n";
    foreach (['qk_rollback', 'qk_commit'] as $end) {
        foreach ($steps as $sql) {
            if (@qk_exec($l, $sql) === false) echo "$sql failed: ", qk_errormsg($l), "\n";
        }
        echo "another session sees: ", rows($other), "\n";
        var_dump($end($l));
        echo "after $end: ", rows($other), "\n";
        qk_test_exec($l, 'DELETE FROM SP_MINE');
        qk_test_exec($l, 'DELETE FROM SALES.SP_THEIRS');
        qk_commit($l);
    }
}
var_dump(qk_autocommit($l, true));
qk_test_exec($l, 'DROP TABLE SP_MINE');
qk_test_exec($l, 'DROP TABLE SALES.SP_THEIRS');
?>
--EXPECT--
bool(true)
== SAVEPOINT a / INSERT INTO SP_MINE VALUES (1) / INSERT INTO SALES.SP_THEIRS VALUES (1) / RELEASE a
another session sees: 0 0
bool(true)
after qk_rollback: 0 0
another session sees: 0 0
bool(true)
after qk_commit: 1 1
== SAVEPOINT a; INSERT INTO SP_MINE VALUES (1); RELEASE SAVEPOINT a
another session sees: 0 0
bool(true)
after qk_rollback: 0 0
another session sees: 0 0
bool(true)
after qk_commit: 1 0
== SAVEPOINT a / INSERT INTO SP_MINE VALUES (1) / ROLLBACK TO a / INSERT INTO SALES.SP_THEIRS VALUES (2) / RELEASE a
another session sees: 0 0
bool(true)
after qk_rollback: 0 0
another session sees: 0 0
bool(true)
after qk_commit: 0 1
bool(true)
