--TEST--
qk: no account can stand in for the system table SYS.SYSOBJECTS of another session: names the client reserves (QK$...) are refused
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

// Another account tries to plant a system table, in a schema and its own.
$spoofer = qk_connect($host, $other_user, $other_password);
if (!$spoofer) die("cannot connect as $other_user: " . qk_errormsg());
$columns = 'NAME VARCHAR(20), ID BIGINT, SCHID BIGINT, "TYPE$" VARCHAR(6), "SUBTYPE$" VARCHAR(4)';
@qk_exec($spoofer, 'DROP TABLE plant');
qk_test_exec($spoofer, "CREATE TABLE plant ($columns)");
foreach (array(
    "CREATE TABLE SALES.\"QK\$SYSOBJECTS\" ($columns)",
    "CREATE TABLE \"qk\$sysobjects\" ($columns)",
    "CREATE TEMP TABLE \"QK\$SYSOBJECTS\" ($columns)",
    "CREATE VIEW SALES.\"QK\$SYSOBJECTS\" AS SELECT 'PLANTED' AS NAME",
    "CREATE INDEX \"QK\$PLANT\" ON plant (NAME)",
    "ALTER TABLE plant RENAME TO \"QK\$SYSOBJECTS\"",
) as $sql) {
    $r = @qk_exec($spoofer, $sql);
    echo $r === false ? "refused [" . qk_error() . "] " . qk_errormsg() : "ran: $sql", "\n";
    if ($r !== false) {
        // planted rows, where a table was made
        @qk_exec($spoofer, "INSERT INTO SALES.\"QK\$SYSOBJECTS\" VALUES ('PLANTED', 1, NULL, 'SCH', NULL)");
        @qk_exec($spoofer, "INSERT INTO \"QK\$SYSOBJECTS\" VALUES ('PLANTED', 1, NULL, 'SCH', NULL)");
    }
}

// The user's sessions, in each schema, see the server's own schemas.
$l = qk_test_connect();
foreach (array($user, 'SALES') as $schema) {
    qk_test_exec($l, "set schema $schema");
    $r = qk_exec($l, "SELECT NAME FROM SYS.SYSOBJECTS WHERE TYPE\$ = 'SCH' ORDER BY NAME");
    $names = array();
    while ($r && ($row = qk_fetch_array($r))) $names[] = $row["NAME"];
    echo "$schema: ", in_array('PLANTED', $names) ? 'planted names' : 'no planted name', ", ",
        count(array_intersect(array($user, $other_user, 'SALES'), $names)), " of 3 schemas\n";
}
foreach (array('SALES."QK$SYSOBJECTS"', '"QK$SYSOBJECTS"') as $t) @qk_exec($spoofer, "DROP TABLE $t");
foreach (array('SALES."QK$SYSOBJECTS"', '"QK$SYSOBJECTS"') as $t) @qk_exec($spoofer, "DROP VIEW $t");
qk_test_exec($spoofer, 'DROP TABLE plant');
?>
--EXPECT--
refused [-3005] Access rule violation: the name QK$SYSOBJECTS is not allowed: names beginning with QK$ belong to the client's own objects
refused [-3005] Access rule violation: the name qk$sysobjects is not allowed: names beginning with QK$ belong to the client's own objects
refused [-3005] Access rule violation: the name QK$SYSOBJECTS is not allowed: names beginning with QK$ belong to the client's own objects
refused [-3005] Access rule violation: the name QK$SYSOBJECTS is not allowed: names beginning with QK$ belong to the client's own objects
refused [-3005] Access rule violation: the name QK$PLANT is not allowed: names beginning with QK$ belong to the client's own objects
refused [-3005] Access rule violation: the name QK$SYSOBJECTS is not allowed: names beginning with QK$ belong to the client's own objects
QKTEST: no planted name, 3 of 3 schemas
SALES: no planted name, 3 of 3 schemas
