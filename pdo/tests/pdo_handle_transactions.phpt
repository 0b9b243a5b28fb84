--TEST--
PDO_QK: transactions as a second connection sees them
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
$other = pdoqk_connect();
pdoqk_table($db, 'PT_T', 'ID INTEGER');
$count = function () use ($other) { return $other->query('SELECT COUNT(*) FROM PT_T')->fetchColumn(); };

// Autocommit: every statement is seen at once.
$db->exec('INSERT INTO PT_T VALUES (1)');
echo "autocommit: ", $count(), "\n";

var_dump($db->beginTransaction());
$db->exec('INSERT INTO PT_T VALUES (2)');
echo "inside: ", $count(), "\n";
var_dump($db->commit());
echo "committed: ", $count(), "\n";
// Commit switched autocommit back on.
$db->exec('INSERT INTO PT_T VALUES (3)');
echo "after commit: ", $count(), "\n";

var_dump($db->beginTransaction());
$db->exec('INSERT INTO PT_T VALUES (4)');
var_dump($db->rollBack());
echo "rolled back: ", $count(), "\n";
$db->exec('INSERT INTO PT_T VALUES (5)');
echo "after rollback: ", $count(), "\n";

// Closing a handle with an open transaction rolls it back.
$closing = pdoqk_connect();
$closing->beginTransaction();
$closing->exec('INSERT INTO PT_T VALUES (6)');
$closing = null;
echo "closed inside a transaction: ", $count(), "\n";

// Autocommit off: beginning asks nothing of the client.
$manual = pdoqk_connect(array(PDO::ATTR_AUTOCOMMIT => false));
putenv('QKQCL_TEST_FAIL=qcl_set_con_attr=-1');
var_dump($manual->beginTransaction());
putenv('QKQCL_TEST_FAIL');
$manual->exec('INSERT INTO PT_T VALUES (7)');
var_dump($manual->commit());
echo "manual commit: ", $count(), "\n";

// Autocommit comes from the constructor's option only: a change is refused
// (PHP 5's PDO layer throws for it). The pdo5 tree takes the mode the handle
// already has, which PHP 5's PDO layer sets again after connecting.
foreach (array('change' => false, 'same mode' => true) as $what => $mode) {
    try {
        $result = $db->setAttribute(PDO::ATTR_AUTOCOMMIT, $mode) ? 'taken' : 'refused';
    } catch (PDOException $e) {
        $result = $e->getMessage() === 'The auto-commit mode cannot be changed for this driver' ? 'refused' : $e->getMessage();
    }
    echo "autocommit $what: ", $result === pdoqk_pick('refused', 'refused', $mode ? 'taken' : 'refused')
        ? 'as expected' : $result, "\n";
}
var_dump($db->getAttribute(PDO::ATTR_AUTOCOMMIT));

// Failures of the client.
putenv('QKQCL_TEST_FAIL=qcl_set_con_attr=-1');
pdoqk_expect_failure('begin', function () use ($db) { $db->beginTransaction(); },
                  pdoqk_pick('SQLSetConnectAttr AUTOCOMMIT = OFF', 'qcl_set_con_attr AUTOCOMMIT = OFF'));
putenv('QKQCL_TEST_FAIL');
$db->beginTransaction();
putenv('QKQCL_TEST_FAIL=qcl_commit=-1');
pdoqk_expect_failure('commit', function () use ($db) { $db->commit(); }, pdoqk_pick('SQLEndTran: Commit', 'qcl_commit'));
putenv('QKQCL_TEST_FAIL=qcl_rollback=-1');
pdoqk_expect_failure('rollback', function () use ($db) { $db->rollBack(); }, pdoqk_pick('SQLEndTran: Rollback', 'qcl_rollback'));
putenv('QKQCL_TEST_FAIL');
var_dump($db->rollBack());

// Switching autocommit back on after a commit fails: the commit fails.
$db->beginTransaction();
putenv('QKQCL_TEST_FAIL=qcl_set_con_attr=-1');
pdoqk_expect_failure('autocommit back on', function () use ($db) { $db->commit(); },
                  pdoqk_pick('SQLSetConnectAttr AUTOCOMMIT = ON', 'qcl_set_con_attr AUTOCOMMIT = ON'));
putenv('QKQCL_TEST_FAIL');
var_dump($db->rollBack());

// A commit or rollback answered with "success with information" succeeds,
// and the information stays in the handle's record.
foreach (array('qcl_commit' => 'commit', 'qcl_rollback' => 'rollBack') as $entry => $method) {
    $db->beginTransaction();
    putenv("QKQCL_TEST_FAIL=$entry=1");
    $ok = $db->$method();
    putenv('QKQCL_TEST_FAIL');
    $info = $db->errorInfo();
    $parts = pdoqk_parse_error((string)$info[2]);
    echo "$method with information: ", var_export($ok, true), " ", $info[0], " ",
         $parts && $parts['label'] === pdoqk_pick("SQLEndTran: " . ucfirst(strtolower($method)), $entry) ? 'label as expected' : var_export($info, true), "\n";
}
?>
--EXPECT--
autocommit: 1
bool(true)
inside: 1
bool(true)
committed: 2
after commit: 3
bool(true)
bool(true)
rolled back: 3
after rollback: 4
closed inside a transaction: 4
bool(true)
bool(true)
manual commit: 5
autocommit change: as expected
autocommit same mode: as expected
bool(true)
begin: [HY000] label as expected, client error
commit: [HY000] label as expected, client error
rollback: [HY000] label as expected, client error
bool(true)
autocommit back on: [HY000] label as expected, client error
bool(true)
commit with information: true HY000 label as expected
rollBack with information: true HY000 label as expected
