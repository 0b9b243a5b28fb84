--TEST--
PDO_QK: a session reaches its server's schemas only: ATTACH of the catalog and VACUUM INTO are refused, the connection goes on working
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PA_T', 'V INTEGER');
$db->exec('INSERT INTO PA_T VALUES (1)');

$root = getenv('QKQCL_DATA_ROOT');
$copy = sys_get_temp_dir() . '/pa_copy.php';
@unlink($copy);

// The driver reports client failures as HY000 with the client's native code and message.
function refused(PDO $db, $what, $fn) {
    try {
        $fn();
        echo "$what: no exception\n";
    } catch (PDOException $e) {
        $parts = pdoqk_parse_error($e->errorInfo[2]);
        echo "$what: ", $e->getCode(), " [", $e->errorInfo[1], "] ", $parts ? $parts['message'] : $e->errorInfo[2], "\n";
    }
}

refused($db, 'exec ATTACH', function () use ($db, $root, $host) {
    $db->exec("ATTACH DATABASE '$root/$host/server.qkcat' AS cat");
});
refused($db, 'query of the catalog', function () use ($db) {
    $db->query('SELECT name FROM cat.users');
});
refused($db, 'prepared ATTACH', function () use ($db, $root, $host) {
    $db->prepare("ATTACH DATABASE ? AS cat")->execute(array("$root/$host/server.qkcat"));
});
refused($db, 'VACUUM INTO', function () use ($db, $copy) {
    $db->exec("VACUUM INTO '$copy'");
});
var_dump(file_exists($copy));

// The same connection goes on.
$db->exec('INSERT INTO PA_T VALUES (2)');
echo "total ", $db->query('SELECT SUM(V) FROM PA_T')->fetchColumn(), "\n";
$db->exec('DROP TABLE PA_T');
?>
--EXPECTF--
exec ATTACH: HY000 [-3005] Access rule violation: ATTACH is not allowed: a session reaches the schemas of its server by their names only (VACUUM copies through an ATTACH and is refused too)
query of the catalog: HY000 [%i] no such table: cat.users
prepared ATTACH: HY000 [-3005] Access rule violation: ATTACH is not allowed: a session reaches the schemas of its server by their names only (VACUUM copies through an ATTACH and is refused too)
VACUUM INTO: HY000 [-3005] Access rule violation: ATTACH is not allowed: a session reaches the schemas of its server by their names only (VACUUM copies through an ATTACH and is refused too)
bool(false)
total 3
