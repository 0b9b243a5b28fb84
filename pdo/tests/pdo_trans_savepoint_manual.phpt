--TEST--
PDO_QK: in manual-commit mode the transaction holds a script's first SAVEPOINT: its RELEASE (or ROLLBACK TO) commits nothing in either schema, the handle stays in its transaction, another session sees nothing, rollBack() undoes all of it and commit() stores it
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PSM_MINE', 'v INTEGER');
pdoqk_table($db, 'SALES.PSM_THEIRS', 'v INTEGER');
// A handle in manual-commit mode from its start: its first statement opens
// the transaction, and PDO learns of it only at beginTransaction().
$manual = pdoqk_connect(array(PDO::ATTR_AUTOCOMMIT => false));
$other = pdoqk_connect();

function rows(PDO $db) {
    return $db->query("SELECT (SELECT count(*) FROM PSM_MINE) || ' ' || (SELECT count(*) FROM SALES.PSM_THEIRS)")
        ->fetchColumn();
}

$cases = array(
    array('SAVEPOINT a', 'INSERT INTO PSM_MINE VALUES (1)', 'INSERT INTO SALES.PSM_THEIRS VALUES (1)', 'RELEASE a'),
    array('SAVEPOINT a; INSERT INTO PSM_MINE VALUES (1); INSERT INTO SALES.PSM_THEIRS VALUES (1); RELEASE SAVEPOINT a'),
    array('SAVEPOINT a', 'INSERT INTO PSM_MINE VALUES (1)', 'ROLLBACK TO a', 'INSERT INTO SALES.PSM_THEIRS VALUES (2)',
          'RELEASE a'),
);
foreach ($cases as $steps) {
    echo "== ", implode(' / ', $steps), "\n";
    foreach (array('beginTransaction' => $db, 'autocommit off' => $manual) as $mode => $handle) {
        foreach (array('rollBack', 'commit') as $end) {
            if ($mode === 'beginTransaction') $handle->beginTransaction();
            foreach ($steps as $sql) $handle->exec($sql);
            $state = $mode === 'beginTransaction'
                ? 'in a transaction ' . var_export($handle->inTransaction(), true) . ', ' : '';
            $seen = rows($other);
            // The manual handle's transaction is open already: PDO's begin
            // asks nothing of the client, and its end ends that transaction.
            if ($mode !== 'beginTransaction') $handle->beginTransaction();
            $ended = var_export($handle->$end(), true);
            echo "$mode, $end: {$state}another session sees $seen, $end $ended, afterwards ", rows($other), "\n";
            $other->exec('DELETE FROM PSM_MINE');
            $other->exec('DELETE FROM SALES.PSM_THEIRS');
        }
    }
}
$manual = null;
$db->exec('DROP TABLE PSM_MINE');
$db->exec('DROP TABLE SALES.PSM_THEIRS');
?>
--EXPECT--
== SAVEPOINT a / INSERT INTO PSM_MINE VALUES (1) / INSERT INTO SALES.PSM_THEIRS VALUES (1) / RELEASE a
beginTransaction, rollBack: in a transaction true, another session sees 0 0, rollBack true, afterwards 0 0
beginTransaction, commit: in a transaction true, another session sees 0 0, commit true, afterwards 1 1
autocommit off, rollBack: another session sees 0 0, rollBack true, afterwards 0 0
autocommit off, commit: another session sees 0 0, commit true, afterwards 1 1
== SAVEPOINT a; INSERT INTO PSM_MINE VALUES (1); INSERT INTO SALES.PSM_THEIRS VALUES (1); RELEASE SAVEPOINT a
beginTransaction, rollBack: in a transaction true, another session sees 0 0, rollBack true, afterwards 0 0
beginTransaction, commit: in a transaction true, another session sees 0 0, commit true, afterwards 1 1
autocommit off, rollBack: another session sees 0 0, rollBack true, afterwards 0 0
autocommit off, commit: another session sees 0 0, commit true, afterwards 1 1
== SAVEPOINT a / INSERT INTO PSM_MINE VALUES (1) / ROLLBACK TO a / INSERT INTO SALES.PSM_THEIRS VALUES (2) / RELEASE a
beginTransaction, rollBack: in a transaction true, another session sees 0 0, rollBack true, afterwards 0 0
beginTransaction, commit: in a transaction true, another session sees 0 0, commit true, afterwards 0 1
autocommit off, rollBack: another session sees 0 0, rollBack true, afterwards 0 0
autocommit off, commit: another session sees 0 0, commit true, afterwards 0 1
