--TEST--
Transactions: in manual-commit mode the transaction holds a first SAVEPOINT: its RELEASE (or a ROLLBACK TO) commits nothing in either schema, another link sees nothing, qk_abort undoes all since the last commit and qk_commit stores it
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';

function rows($link) {
    return qk_test_value($link, "SELECT (SELECT count(*) FROM SPM_MINE) || ' ' || (SELECT count(*) FROM SALES.SPM_THEIRS)");
}

function run($link, $sql) {
    if (qk_query($sql, $link) === false) echo "$sql failed: ", qk_errno($link), " ", qk_error($link), "\n";
}

$l = qk_test_connect();
qk_test_table($l, 'SPM_MINE', 'v INTEGER');
qk_test_table($l, 'SALES.SPM_THEIRS', 'v INTEGER');
$other = qk_test_connect(true);

// The mysql_* build has no autocommit function: qk_begin_trans switches the
// link to manual-commit mode the same way.
var_dump(function_exists('qk_autocommit') ? qk_autocommit($l, false) : qk_begin_trans($l));

$cases = array(
    array('SAVEPOINT a', 'INSERT INTO SPM_MINE VALUES (1)', 'INSERT INTO SALES.SPM_THEIRS VALUES (1)', 'RELEASE a'),
    array('SAVEPOINT a', 'INSERT INTO SPM_MINE VALUES (1)', 'ROLLBACK TO a', 'INSERT INTO SALES.SPM_THEIRS VALUES (2)',
          'RELEASE a'),
    array('SAVEPOINT a', 'SAVEPOINT b', 'INSERT INTO SPM_MINE VALUES (1)', 'RELEASE SAVEPOINT A',
          'INSERT INTO SALES.SPM_THEIRS VALUES (1)'),
);
foreach ($cases as $steps) {
    echo "== ", implode(' / ', $steps), "\n";
    foreach (array('qk_abort', 'qk_commit') as $end) {
        // Each round starts right after a commit: the SAVEPOINT is the
        // transaction's first statement.
        foreach ($steps as $sql) run($l, $sql);
        echo "  the link sees ", rows($l), ", another link ", rows($other), "\n";
        echo "  $end: ", var_export($end($l), true), "; the link sees ", rows($l), ", another link ", rows($other), "\n";
        run($l, 'DELETE FROM SPM_MINE');
        run($l, 'DELETE FROM SALES.SPM_THEIRS');
        qk_commit($l);
    }
}
// Still in manual-commit mode: a write waits for the commit.
run($l, 'INSERT INTO SPM_MINE VALUES (3)');
echo "before the commit another link sees ", rows($other), "\n";
var_dump(qk_commit($l));
echo "after it ", rows($other), "\n";
qk_close($l);
qk_unbuffered_query('DROP TABLE SPM_MINE', $other);
qk_unbuffered_query('DROP TABLE SALES.SPM_THEIRS', $other);
?>
--EXPECT--
bool(true)
== SAVEPOINT a / INSERT INTO SPM_MINE VALUES (1) / INSERT INTO SALES.SPM_THEIRS VALUES (1) / RELEASE a
  the link sees 1 1, another link 0 0
  qk_abort: true; the link sees 0 0, another link 0 0
  the link sees 1 1, another link 0 0
  qk_commit: true; the link sees 1 1, another link 1 1
== SAVEPOINT a / INSERT INTO SPM_MINE VALUES (1) / ROLLBACK TO a / INSERT INTO SALES.SPM_THEIRS VALUES (2) / RELEASE a
  the link sees 0 1, another link 0 0
  qk_abort: true; the link sees 0 0, another link 0 0
  the link sees 0 1, another link 0 0
  qk_commit: true; the link sees 0 1, another link 0 1
== SAVEPOINT a / SAVEPOINT b / INSERT INTO SPM_MINE VALUES (1) / RELEASE SAVEPOINT A / INSERT INTO SALES.SPM_THEIRS VALUES (1)
  the link sees 1 1, another link 0 0
  qk_abort: true; the link sees 0 0, another link 0 0
  the link sees 1 1, another link 0 0
  qk_commit: true; the link sees 1 1, another link 1 1
before the commit another link sees 0 0
bool(true)
after it 1 0
