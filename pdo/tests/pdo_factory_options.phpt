--TEST--
PDO_QK: data source keys and driver options (schema, charset, initial command, autocommit; the SSL options have their own test)
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$opts = array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION);

// No keys at all: the local machine, port 5236, the user's own schema.
$db = new PDO('qk:', $user, $password, $opts);
pdoqk_table($db, 'OPT_HOME', 'ID INTEGER');
$db->exec('INSERT INTO OPT_HOME VALUES (1)');
echo "no keys: ", $db->query("SELECT COUNT(*) FROM $user.OPT_HOME")->fetchColumn(), "\n";

// A schema other than the user's is made current after login.
$sales = new PDO("$dsn;schema=SALES", $user, $password, $opts);
pdoqk_table($sales, 'OPT_SALES', 'ID INTEGER');
$sales->exec('INSERT INTO OPT_SALES VALUES (7)');
echo "schema SALES: ", $db->query('SELECT ID FROM SALES.OPT_SALES')->fetchColumn(), "\n";
// The user name itself is not sent as a schema statement, and a quoted name passes.
$quoted = new PDO("$dsn;schema=\"SALES\"", $user, $password, $opts);
echo "quoted schema: ", $quoted->query('SELECT ID FROM OPT_SALES')->fetchColumn(), "\n";

// An initial command runs once after connecting.
$init = new PDO($dsn, $user, $password, $opts + array(PDO::INIT_COMMAND => 'INSERT INTO OPT_HOME VALUES (2)'));
echo "initial command: ", $db->query('SELECT COUNT(*) FROM OPT_HOME')->fetchColumn(), "\n";
// A statement that touches no row is no failure.
new PDO($dsn, $user, $password, $opts + array(PDO::INIT_COMMAND => 'DELETE FROM OPT_HOME WHERE ID = 99'));
echo "initial command touching no row: connected\n";

// Character set: "UTF8" and "GBK" in any letter case; any other text is ignored.
foreach (array('utf8', 'GbK', 'latin1') as $charset) {
    $c = new PDO($dsn, $user, $password, $opts + array(PDO::CHARSET => $charset));
    echo "charset $charset: ", $c->getAttribute(PDO::CHARSET), "\n";
}

// The autocommit option in either mode connects (the PDO layers of PHP 5 and
// of PHP 7 before 7.4 hand it to the driver once more after connecting).
foreach (array(true, false) as $mode) {
    $c = new PDO($dsn, $user, $password, $opts + array(PDO::ATTR_AUTOCOMMIT => $mode));
    echo "autocommit option ", var_export($mode, true), ": ", var_export($c->getAttribute(PDO::ATTR_AUTOCOMMIT), true), "\n";
}

// Autocommit off from the start: another connection sees nothing until commit.
$manual = new PDO($dsn, $user, $password, $opts + array(PDO::ATTR_AUTOCOMMIT => false));
var_dump($manual->getAttribute(PDO::ATTR_AUTOCOMMIT));
$manual->exec('INSERT INTO OPT_HOME VALUES (3)');
echo "before commit: ", $db->query('SELECT COUNT(*) FROM OPT_HOME')->fetchColumn(), "\n";
$manual->beginTransaction();
$manual->commit();
echo "after commit: ", $db->query('SELECT COUNT(*) FROM OPT_HOME')->fetchColumn(), "\n";
?>
--EXPECT--
no keys: 1
schema SALES: 7
quoted schema: 7
initial command: 2
initial command touching no row: connected
charset utf8: UTF8
charset GbK: GBK
charset latin1: UTF8
autocommit option true: true
autocommit option false: false
bool(false)
before commit: 2
after commit: 3
