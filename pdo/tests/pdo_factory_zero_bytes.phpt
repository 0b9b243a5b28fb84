--TEST--
PDO_QK: a zero byte in the data source name, user name, password or a text option is refused, not cut
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

// Each case would connect (or apply a schema) with the text cut at the zero byte.
$cases = array(
    'host'     => array("qk:host=$host\0elsewhere;port=5236", $user, $password, array()),
    'schema'   => array("$dsn;schema=SALES\0junk", $user, $password, array()),
    'user'     => array($dsn, "$user\0junk", $password, array()),
    'password' => array($dsn, $user, "$password\0junk", array()),
    'SSL path' => array($dsn, $user, $password, array(PDO::SSL_PATH => "/nonexistent\0")),
    'initial command' => array($dsn, $user, $password, array(PDO::INIT_COMMAND => "SELECT 1\0DROP TABLE X")),
);
foreach ($cases as $what => $args) {
    list($d, $u, $p, $options) = $args;
    $options[PDO::ATTR_ERRMODE] = PDO::ERRMODE_SILENT;
    try {
        new PDO($d, $u, $p, $options);
        echo "$what: connected\n";
    } catch (PDOException $e) {
        echo "$what: ", $e->getMessage(), "\n";
    }
}

// The constructor reached another way: from a subclass, and by reflection.
class pdoqk_subclass extends PDO {
    function __construct($d, $u, $p) { parent::__construct($d, $u, $p); }
}
$ways = array(
    'password, subclass' => function ($d, $u, $p) { return new pdoqk_subclass($d, $u, $p); },
    'password, reflection' => function ($d, $u, $p) {
        $class = new ReflectionClass('PDO');
        return $class->newInstanceArgs(array($d, $u, $p));
    },
);
foreach ($ways as $what => $make) {
    try {
        $make($dsn, $user, "$password\0junk");
        echo "$what: connected\n";
    } catch (PDOException $e) {
        echo "$what: ", $e->getMessage(), "\n";
    }
}

// A persistent connection is not reused for a user name that a zero byte cut
// to its own.
$options = array(PDO::ATTR_PERSISTENT => true);
$first = new PDO($dsn, $user, $password, $options);
try {
    new PDO($dsn, "$user\0junk", $password, $options);
    echo "persistent, user: reused\n";
} catch (PDOException $e) {
    echo "persistent, user: ", $e->getMessage(), "\n";
}
$again = new PDO($dsn, $user, $password, $options);
echo "persistent, whole user: ", $again->query('SELECT 1')->fetchColumn(), "\n";

// The texts without the zero byte connect.
$db = new PDO("$dsn;schema=SALES", $user, $password, array(PDO::INIT_COMMAND => 'SELECT 1'));
echo "whole texts: ", $db->query('SELECT 1')->fetchColumn(), "\n";
?>
--EXPECT--
host: SQLSTATE[HY000] qcl_login: 0 The data source name contains a zero byte
schema: SQLSTATE[HY000] qcl_login: 0 The data source name contains a zero byte
user: SQLSTATE[HY000] qcl_login: 0 The user name contains a zero byte
password: SQLSTATE[HY000] qcl_login: 0 The password contains a zero byte
SSL path: SQLSTATE[HY000] qcl_set_con_attr ZSQL_ATTR_SSL_PATH: 0 The option's text contains a zero byte
initial command: SQLSTATE[HY000] qcl_exec_direct: 0 The SQL text contains a zero byte
password, subclass: SQLSTATE[HY000] qcl_login: 0 The password contains a zero byte
password, reflection: SQLSTATE[HY000] qcl_login: 0 The password contains a zero byte
persistent, user: SQLSTATE[HY000] qcl_login: 0 The user name contains a zero byte
persistent, whole user: 1
whole texts: 1
