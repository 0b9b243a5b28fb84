--TEST--
PDO_QK: a table of as many columns as SQLite takes (2000) in another schema (SALES, another account's) leaves that schema usable by the session that made it, by a new session and by another account's, and its name without the schema stays unknown
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

function value_of(PDO $db, $sql) {
    try {
        $s = $db->query($sql);
        return $s->columnCount() > 0 ? 'ran: ' . $s->fetchColumn() : 'ran';
    } catch (PDOException $e) {
        $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
        return $e->errorInfo[1] . ' ' . ($parts ? $parts['message'] : $e->errorInfo[2]);
    }
}

function connect_as($name, $secret, $dsn_extra = '') {
    global $dsn;
    try {
        return new PDO($dsn . $dsn_extra, $name, $secret, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
    } catch (PDOException $e) {
        echo "cannot connect as $name: ", $e->getMessage(), "\n";
        return null;
    }
}

// A session whose current schema is $schema makes and drops the table
// there: it reaches it whatever the other sessions can.
function in_schema($schema, $sql) {
    $db = pdoqk_connect(array(), ";schema=$schema");
    $db->exec($sql);
}

$columns = array();
for ($i = 1; $i <= 2000; $i++) $columns[] = "c$i";

foreach (array('SALES', $other_user) as $holder) {
    echo "-- pw_wide in $holder\n";
    in_schema($holder, "DROP TABLE IF EXISTS pw_wide");
    // The session that makes it has the schema attached.
    $db = pdoqk_connect();
    echo "$holder.sqlite_master: ", value_of($db, "SELECT count(*) FROM $holder.sqlite_master WHERE name = 'pw_wide'"), "\n";
    echo "made: ", value_of($db, "CREATE TABLE $holder.pw_wide (" . implode(', ', $columns) . ")"), "\n";
    in_schema($holder, "INSERT INTO pw_wide (c1, c2000) VALUES (1, 2)");
    // Each with the schema that is its current one.
    $sessions = array(array('this session', $db, $user),
                      array('a new session', connect_as($user, $password), $user),
                      array("a session of $other_user", connect_as($other_user, $other_password), $other_user));
    foreach ($sessions as $session) {
        list($label, $link, $current) = $session;
        if (!$link) continue;
        $statements = array("SELECT 1", "SELECT count(*) FROM $holder.pw_wide", "SELECT c2000 FROM $holder.pw_wide");
        // (the name without the schema is the current schema's own table where that is the holder)
        if ($current !== $holder) $statements[] = "SELECT count(*) FROM pw_wide, $holder.pw_wide";
        foreach ($statements as $sql) echo "$label: $sql: ", value_of($link, $sql), "\n";
    }
    // through prepare() and execute() in a new session
    $fresh = connect_as($user, $password);
    try {
        $s = $fresh->prepare("SELECT c2000 FROM $holder.pw_wide");
        $s->execute();
        echo "prepared in a new session: ", $s->fetchColumn(), "\n";
    } catch (PDOException $e) {
        echo "prepared in a new session: ", $e->getMessage(), "\n";
    }
    $s = $fresh = $sessions = $db = null;
    in_schema($holder, "DROP TABLE pw_wide");
}
?>
--EXPECT--
-- pw_wide in SALES
SALES.sqlite_master: ran: 0
made: ran
this session: SELECT 1: ran: 1
this session: SELECT count(*) FROM SALES.pw_wide: ran: 1
this session: SELECT c2000 FROM SALES.pw_wide: ran: 2
this session: SELECT count(*) FROM pw_wide, SALES.pw_wide: -10001 no such table: pw_wide
a new session: SELECT 1: ran: 1
a new session: SELECT count(*) FROM SALES.pw_wide: ran: 1
a new session: SELECT c2000 FROM SALES.pw_wide: ran: 2
a new session: SELECT count(*) FROM pw_wide, SALES.pw_wide: -10001 no such table: pw_wide
a session of QKOTHER: SELECT 1: ran: 1
a session of QKOTHER: SELECT count(*) FROM SALES.pw_wide: ran: 1
a session of QKOTHER: SELECT c2000 FROM SALES.pw_wide: ran: 2
a session of QKOTHER: SELECT count(*) FROM pw_wide, SALES.pw_wide: -10001 no such table: pw_wide
prepared in a new session: 2
-- pw_wide in QKOTHER
QKOTHER.sqlite_master: ran: 0
made: ran
this session: SELECT 1: ran: 1
this session: SELECT count(*) FROM QKOTHER.pw_wide: ran: 1
this session: SELECT c2000 FROM QKOTHER.pw_wide: ran: 2
this session: SELECT count(*) FROM pw_wide, QKOTHER.pw_wide: -10001 no such table: pw_wide
a new session: SELECT 1: ran: 1
a new session: SELECT count(*) FROM QKOTHER.pw_wide: ran: 1
a new session: SELECT c2000 FROM QKOTHER.pw_wide: ran: 2
a new session: SELECT count(*) FROM pw_wide, QKOTHER.pw_wide: -10001 no such table: pw_wide
a session of QKOTHER: SELECT 1: ran: 1
a session of QKOTHER: SELECT count(*) FROM QKOTHER.pw_wide: ran: 1
a session of QKOTHER: SELECT c2000 FROM QKOTHER.pw_wide: ran: 2
prepared in a new session: 2
