--TEST--
PDO_QK: after a schema is chosen (the "schema" key, set schema), a name without a schema is looked up in that schema only
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

// A table only the user's own schema holds.
$own = pdoqk_connect();
$own->exec("DROP TABLE IF EXISTS $user.onlymain");
$own->exec("CREATE TABLE $user.onlymain (v INTEGER)");
$own->exec("INSERT INTO $user.onlymain VALUES (1), (2)");

function sum_of(PDO $db, $table) {
    return $db->query("SELECT COUNT(*) || '/' || COALESCE(SUM(v), 0) FROM $table")->fetchColumn();
}

function try_names($label, PDO $db) {
    global $user;
    echo "$label\n";
    // The other schema is reached first by its name.
    echo "  $user.onlymain: ", sum_of($db, "$user.onlymain"), "\n";
    foreach (array("SELECT v FROM onlymain", "DELETE FROM onlymain", "INSERT INTO onlymain VALUES (3)",
                   "UPDATE onlymain SET v = 9") as $sql) {
        try {
            $db->exec($sql);
            echo "  $sql: ran\n";
        } catch (PDOException $e) {
            $error = pdoqk_parse_error($e->errorInfo[2]);
            echo "  $sql: ", $e->errorInfo[1], " ", $error ? $error['message'] : $e->errorInfo[2], "\n";
        }
    }
    echo "  $user.onlymain after: ", sum_of($db, "$user.onlymain"), "\n";
}

try_names('schema key', pdoqk_connect(array(), ';schema=SALES'));
$db = pdoqk_connect();
$db->exec('set schema SALES');
try_names('set schema', $db);

// TEMP tables stay the session's own, and come before the schema.
$db->exec("CREATE TEMP TABLE onlymain (v INTEGER)");
$db->exec("INSERT INTO onlymain VALUES (5)");
echo "temp table: ", sum_of($db, 'onlymain'), ", own schema: ", sum_of($db, "$user.onlymain"), "\n";
$own->exec("DROP TABLE $user.onlymain");
?>
--EXPECT--
schema key
  QKTEST.onlymain: 2/3
  SELECT v FROM onlymain: -10001 no such table: onlymain
  DELETE FROM onlymain: -10001 no such table: onlymain
  INSERT INTO onlymain VALUES (3): -10001 no such table: onlymain
  UPDATE onlymain SET v = 9: -10001 no such table: onlymain
  QKTEST.onlymain after: 2/3
set schema
  QKTEST.onlymain: 2/3
  SELECT v FROM onlymain: -10001 no such table: onlymain
  DELETE FROM onlymain: -10001 no such table: onlymain
  INSERT INTO onlymain VALUES (3): -10001 no such table: onlymain
  UPDATE onlymain SET v = 9: -10001 no such table: onlymain
  QKTEST.onlymain after: 2/3
temp table: 1/5, own schema: 2/3
