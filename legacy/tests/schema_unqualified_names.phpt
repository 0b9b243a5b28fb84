--TEST--
qk: after a schema is chosen (qk_select_db, the host text, qk_db_query), a name without a schema is looked up in that schema only
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';

// A table only the user's own schema holds.
$own = qk_test_connect();
qk_unbuffered_query("DROP TABLE IF EXISTS $user.onlymain", $own);
qk_unbuffered_query("CREATE TABLE $user.onlymain (v INTEGER)", $own);
qk_unbuffered_query("INSERT INTO $user.onlymain VALUES (1), (2)", $own);

function sum_of($link, $table) {
    $r = qk_query("SELECT COUNT(*) || '/' || COALESCE(SUM(v), 0) FROM $table", $link);
    return $r ? qk_result($r, 0) : 'failed: ' . qk_error($link);
}

function try_names($label, $link) {
    global $user;
    echo "$label\n";
    // The other schema is reached first by its name.
    echo "  $user.onlymain: ", sum_of($link, "$user.onlymain"), "\n";
    foreach (array("SELECT v FROM onlymain", "DELETE FROM onlymain", "INSERT INTO onlymain VALUES (3)",
                   "UPDATE onlymain SET v = 9") as $sql) {
        $r = qk_query($sql, $link);
        echo "  $sql: ", $r === false ? qk_errno($link) . " " . qk_error($link) : "ran", "\n";
    }
    echo "  $user.onlymain after: ", sum_of($link, "$user.onlymain"), "\n";
}

$l = qk_test_connect(true);
var_dump(qk_select_db('SALES', $l));
try_names('qk_select_db', $l);

try_names('host text', qk_connect("$host:5236:SALES", $user, $password, true));

$l = qk_test_connect(true);
var_dump(qk_db_query('SALES', 'SELECT v FROM onlymain', $l), qk_error($l));
try_names('qk_db_query', $l);

qk_unbuffered_query("DROP TABLE $user.onlymain", $own);
?>
--EXPECT--
bool(true)
qk_select_db
  QKTEST.onlymain: 2/3
  SELECT v FROM onlymain: -10001 no such table: onlymain
  DELETE FROM onlymain: -10001 no such table: onlymain
  INSERT INTO onlymain VALUES (3): -10001 no such table: onlymain
  UPDATE onlymain SET v = 9: -10001 no such table: onlymain
  QKTEST.onlymain after: 2/3
host text
  QKTEST.onlymain: 2/3
  SELECT v FROM onlymain: -10001 no such table: onlymain
  DELETE FROM onlymain: -10001 no such table: onlymain
  INSERT INTO onlymain VALUES (3): -10001 no such table: onlymain
  UPDATE onlymain SET v = 9: -10001 no such table: onlymain
  QKTEST.onlymain after: 2/3
bool(false)
string(23) "no such table: onlymain"
qk_db_query
  QKTEST.onlymain: 2/3
  SELECT v FROM onlymain: -10001 no such table: onlymain
  DELETE FROM onlymain: -10001 no such table: onlymain
  INSERT INTO onlymain VALUES (3): -10001 no such table: onlymain
  UPDATE onlymain SET v = 9: -10001 no such table: onlymain
  QKTEST.onlymain after: 2/3
