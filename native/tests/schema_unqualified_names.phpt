--TEST--
qk: after a schema is chosen (qk_select_db, the data source text, set schema), a name without a schema is looked up in that schema only
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

// A table only the user's own schema holds.
$own = qk_test_connect();
@qk_exec($own, "DROP TABLE $user.onlymain");
qk_test_exec($own, "CREATE TABLE $user.onlymain (v INTEGER)");
qk_test_exec($own, "INSERT INTO $user.onlymain VALUES (1), (2)");

function sum_of($link, $table) {
    $r = qk_exec($link, "SELECT COUNT(*) || '/' || COALESCE(SUM(v), 0) FROM $table");
    return $r ? qk_result($r, 1) : 'failed: ' . qk_errormsg();
}

function try_names($label, $link) {
    global $user;
    echo "$label\n";
    // The other schema is reached first by its name.
    echo "  $user.onlymain: ", sum_of($link, "$user.onlymain"), "\n";
    foreach (array("SELECT v FROM onlymain", "DELETE FROM onlymain", "INSERT INTO onlymain VALUES (3)",
                   "UPDATE onlymain SET v = 9") as $sql) {
        $r = @qk_exec($link, $sql);
        echo "  $sql: ", $r === false ? "[" . qk_error() . "] " . qk_errormsg() : "ran", "\n";
    }
    echo "  $user.onlymain after: ", sum_of($link, "$user.onlymain"), "\n";
}

$l = qk_test_connect();
var_dump(qk_select_db($l, 'SALES'));
try_names('qk_select_db', $l);

try_names('data source text', qk_test_connect("$host:5236:SALES"));

$l = qk_test_connect();
qk_test_exec($l, 'set schema SALES');
try_names('set schema', $l);

// TEMP tables stay the session's own, and come before the schema.
qk_test_exec($l, "CREATE TEMP TABLE onlymain (v INTEGER)");
qk_test_exec($l, "INSERT INTO onlymain VALUES (5)");
echo "temp table: ", sum_of($l, 'onlymain'), ", own schema: ", sum_of($l, "$user.onlymain"), "\n";
qk_exec($own, "DROP TABLE $user.onlymain");
?>
--EXPECT--
bool(true)
qk_select_db
  QKTEST.onlymain: 2/3
  SELECT v FROM onlymain: [-10001] no such table: onlymain
  DELETE FROM onlymain: [-10001] no such table: onlymain
  INSERT INTO onlymain VALUES (3): [-10001] no such table: onlymain
  UPDATE onlymain SET v = 9: [-10001] no such table: onlymain
  QKTEST.onlymain after: 2/3
data source text
  QKTEST.onlymain: 2/3
  SELECT v FROM onlymain: [-10001] no such table: onlymain
  DELETE FROM onlymain: [-10001] no such table: onlymain
  INSERT INTO onlymain VALUES (3): [-10001] no such table: onlymain
  UPDATE onlymain SET v = 9: [-10001] no such table: onlymain
  QKTEST.onlymain after: 2/3
set schema
  QKTEST.onlymain: 2/3
  SELECT v FROM onlymain: [-10001] no such table: onlymain
  DELETE FROM onlymain: [-10001] no such table: onlymain
  INSERT INTO onlymain VALUES (3): [-10001] no such table: onlymain
  UPDATE onlymain SET v = 9: [-10001] no such table: onlymain
  QKTEST.onlymain after: 2/3
temp table: 1/5, own schema: 2/3
