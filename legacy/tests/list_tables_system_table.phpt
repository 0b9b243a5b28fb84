--TEST--
qk_list_tables reads the server's own system table: another account cannot plant one (names beginning with QK$ are refused)
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$other_password = getenv('QK_TEST_OTHER_PASSWORD') ? getenv('QK_TEST_OTHER_PASSWORD') : '';

// Another account tries to plant the system table, with a schema and a table
// of its own making, in a schema every account uses and in its own.
$spoofer = qk_connect($host, $other_user, $other_password, true);
if (!$spoofer) die("cannot connect as $other_user: " . qk_error());
$columns = 'NAME VARCHAR(20), ID BIGINT, SCHID BIGINT, "TYPE$" VARCHAR(6), "SUBTYPE$" VARCHAR(4)';
$planted = "VALUES ('$user', 1, NULL, 'SCH', NULL), ('PLANTED_T', 2, 1, 'SCHOBJ', 'UTAB')";
foreach (array('SALES."QK$SYSOBJECTS"', '"QK$SYSOBJECTS"') as $table) {
    $made = qk_query("CREATE TABLE $table ($columns)", $spoofer);
    echo $made ? "made $table" : qk_errno($spoofer) . " " . qk_error($spoofer), "\n";
    if ($made) qk_query("INSERT INTO $table $planted", $spoofer);
}
qk_test_table($spoofer, 'plant', 'a INTEGER');
var_dump(qk_query('ALTER TABLE plant RENAME TO "QK$SYSOBJECTS"', $spoofer), qk_errno($spoofer));
qk_query('DROP TABLE plant', $spoofer);

// The user's listing shows its own tables, and nothing planted.
$l = qk_test_connect(true);
qk_test_table($l, 'LT_REAL', 'ID INTEGER');
foreach (array($user, 'SALES') as $schema) {
    qk_select_db($schema, $l);
    $names = array();
    $r = qk_list_tables('x', $l, $user, '');
    while ($r && ($row = qk_fetch_assoc($r))) $names[] = $row['TABLE_NAME'];
    echo "in $schema: LT_REAL ", in_array('LT_REAL', $names) ? 'listed' : 'missing', ", PLANTED_T ",
        in_array('PLANTED_T', $names) ? 'listed' : 'not listed', "\n";
}
qk_query('DROP TABLE LT_REAL', $l);
foreach (array('SALES."QK$SYSOBJECTS"', '"QK$SYSOBJECTS"') as $table) qk_query("DROP TABLE $table", $spoofer);
?>
--EXPECT--
-3005 Access rule violation: the name QK$SYSOBJECTS is not allowed: names beginning with QK$ belong to the client's own objects
-3005 Access rule violation: the name QK$SYSOBJECTS is not allowed: names beginning with QK$ belong to the client's own objects
bool(false)
int(-3005)
in QKTEST: LT_REAL listed, PLANTED_T not listed
in SALES: LT_REAL listed, PLANTED_T not listed
