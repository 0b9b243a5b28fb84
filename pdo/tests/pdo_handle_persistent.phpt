--TEST--
PDO_QK: persistent connections are reused, and a dead one is logged in again or replaced
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

function persistent() {
    global $dsn, $user, $password;
    return new PDO("$dsn;schema=SALES", $user, $password,
                   array(PDO::ATTR_PERSISTENT => true, PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
}

$db = persistent();
pdoqk_table($db, 'PPERS_T', 'ID INTEGER');
$db->exec('INSERT INTO PPERS_T VALUES (1)');
$db->beginTransaction();
$db->exec('INSERT INTO PPERS_T VALUES (2)');
$db->commit();
$db = null;

// The same connection again: the schema is still current.
$db = persistent();
echo "reused: ", $db->query('SELECT COUNT(*) FROM PPERS_T')->fetchColumn(), "\n";

// The client marks the session dead: the next reuse logs in again and makes
// the schema current again.
$db->exec('QKTEST KILL SESSION');
pdoqk_expect_failure('dead session', function () use ($db) { $db->query('SELECT COUNT(*) FROM PPERS_T'); });
$db = null;
$db = persistent();
echo "logged in again: ", $db->query('SELECT COUNT(*) FROM PPERS_T')->fetchColumn(), "\n";

// A re-login that fails drops the handle; the engine then opens a new connection.
$db->exec('QKTEST KILL SESSION');
$db = null;
putenv('QKQCL_TEST_FAIL=qcl_login=-1');
pdoqk_expect_failure('re-login failing', function () { persistent(); }, 'qcl_login');
putenv('QKQCL_TEST_FAIL');
$db = persistent();
echo "replaced: ", $db->query('SELECT COUNT(*) FROM PPERS_T')->fetchColumn(), "\n";
?>
--EXPECTF--
reused: 2
dead session: SQLSTATE[HY000]: General error: %s
logged in again: 2
re-login failing: [HY000] label as expected, client error
replaced: 2
