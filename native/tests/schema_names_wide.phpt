--TEST--
qk: a table of as many columns as SQLite takes (2000) in another schema (SALES, another account's) leaves that schema usable by the session that made it, by a new session and by another account's, and its name without the schema stays unknown
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

function show($link, $sql) {
    $r = @qk_exec($link, $sql);
    if ($r === false) return "[" . qk_error($link) . "] " . qk_errormsg($link);
    $rows = array();
    while (qk_num_fields($r) > 0 && qk_fetch_row($r)) $rows[] = qk_result($r, 1);
    return "ran" . ($rows ? ": " . implode(', ', $rows) : "");
}

function connect_as($dsn, $name, $secret) {
    $link = @qk_connect($dsn, $name, $secret);
    if (!$link) echo "cannot connect as $name: [", qk_error(), "] ", qk_errormsg(), "\n";
    return $link;
}

// A session whose current schema is $schema makes and drops the table
// there: it reaches it whatever the other sessions can.
function in_schema($schema, $sql) {
    global $host;
    $link = qk_test_connect("$host:5236:$schema");
    qk_test_exec($link, $sql);
    qk_close($link);
}

$columns = array();
for ($i = 1; $i <= 2000; $i++) $columns[] = "c$i";

foreach (array('SALES', $other_user) as $holder) {
    echo "-- nw_wide in $holder\n";
    in_schema($holder, "DROP TABLE IF EXISTS nw_wide");
    // The session that makes it has the schema attached.
    $l = qk_test_connect();
    echo "$holder.sqlite_master: ", show($l, "SELECT count(*) FROM $holder.sqlite_master WHERE name = 'nw_wide'"), "\n";
    echo "made: ", show($l, "CREATE TABLE $holder.nw_wide (" . implode(', ', $columns) . ")"), "\n";
    in_schema($holder, "INSERT INTO nw_wide (c1, c2000) VALUES (1, 2)");
    // Each with the schema that is its current one.
    $sessions = array(array('this session', $l, $user),
                      array('a new session', connect_as("$host:5236", $user, $password), $user),
                      array("a session of $other_user", connect_as("$host:5236:$other_user", $other_user, $other_password),
                            $other_user));
    foreach ($sessions as $session) {
        list($label, $link, $current) = $session;
        if (!$link) continue;
        $statements = array("SELECT 1", "SELECT count(*) FROM $holder.nw_wide", "SELECT c2000 FROM $holder.nw_wide");
        // (the name without the schema is the current schema's own table where that is the holder)
        if ($current !== $holder) $statements[] = "SELECT count(*) FROM nw_wide, $holder.nw_wide";
        foreach ($statements as $sql) echo "$label: $sql: ", show($link, $sql), "\n";
    }
    foreach ($sessions as $session) if ($session[1]) qk_close($session[1]);
    in_schema($holder, "DROP TABLE nw_wide");
}
?>
--EXPECT--
-- nw_wide in SALES
SALES.sqlite_master: ran: 0
made: ran
this session: SELECT 1: ran: 1
this session: SELECT count(*) FROM SALES.nw_wide: ran: 1
this session: SELECT c2000 FROM SALES.nw_wide: ran: 2
this session: SELECT count(*) FROM nw_wide, SALES.nw_wide: [-10001] no such table: nw_wide
a new session: SELECT 1: ran: 1
a new session: SELECT count(*) FROM SALES.nw_wide: ran: 1
a new session: SELECT c2000 FROM SALES.nw_wide: ran: 2
a new session: SELECT count(*) FROM nw_wide, SALES.nw_wide: [-10001] no such table: nw_wide
a session of QKOTHER: SELECT 1: ran: 1
a session of QKOTHER: SELECT count(*) FROM SALES.nw_wide: ran: 1
a session of QKOTHER: SELECT c2000 FROM SALES.nw_wide: ran: 2
a session of QKOTHER: SELECT count(*) FROM nw_wide, SALES.nw_wide: [-10001] no such table: nw_wide
-- nw_wide in QKOTHER
QKOTHER.sqlite_master: ran: 0
made: ran
this session: SELECT 1: ran: 1
this session: SELECT count(*) FROM QKOTHER.nw_wide: ran: 1
this session: SELECT c2000 FROM QKOTHER.nw_wide: ran: 2
this session: SELECT count(*) FROM nw_wide, QKOTHER.nw_wide: [-10001] no such table: nw_wide
a new session: SELECT 1: ran: 1
a new session: SELECT count(*) FROM QKOTHER.nw_wide: ran: 1
a new session: SELECT c2000 FROM QKOTHER.nw_wide: ran: 2
a new session: SELECT count(*) FROM nw_wide, QKOTHER.nw_wide: [-10001] no such table: nw_wide
a session of QKOTHER: SELECT 1: ran: 1
a session of QKOTHER: SELECT count(*) FROM QKOTHER.nw_wide: ran: 1
a session of QKOTHER: SELECT c2000 FROM QKOTHER.nw_wide: ran: 2
