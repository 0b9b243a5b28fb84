--TEST--
PDO_QK: in autocommit mode, a write the client runs in a transaction of its own (another schema attached) that fails leaves nothing open: the script sees the statement's own error, and its next write is committed when it returns and holds no lock
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

function failure(PDO $db, $sql) {
    try {
        $db->exec($sql);
        return "ran";
    } catch (PDOException $e) {
        $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
        return $e->errorInfo[1] . " " . ($parts ? $parts['message'] : $e->errorInfo[2]);
    }
}

$db = pdoqk_connect();
try { $db->exec('DROP TABLE POT_CHILD'); } catch (PDOException $e) {}
pdoqk_table($db, 'POT_PARENT', 'id INTEGER PRIMARY KEY');
$db->exec('CREATE TABLE POT_CHILD (pid INTEGER REFERENCES POT_PARENT(id) DEFERRABLE INITIALLY DEFERRED, v INTEGER NOT NULL)');
// Another schema attached: every write of autocommit mode runs in a
// transaction of the client's own.
echo "SALES attached: ", $db->query('SELECT count(*) >= 0 FROM SALES.sqlite_master')->fetchColumn(), "\n";
$other = pdoqk_connect();

$id = 0;
foreach (array('INSERT INTO POT_CHILD VALUES (42, 1)', 'INSERT INTO POT_CHILD VALUES (NULL, NULL)') as $sql) {
    echo "$sql: ", failure($db, $sql), "\n";
    echo "  in a transaction: ", var_export($db->inTransaction(), true), "\n";
    $id++;
    echo "  next insert: ", failure($db, "INSERT INTO POT_PARENT VALUES ($id)"), "\n";
    echo "  another session sees it: ", $other->query("SELECT count(*) FROM POT_PARENT WHERE id = $id")->fetchColumn(), "\n";
    $started = microtime(true);
    echo "  another session writes: ", failure($other, "INSERT INTO POT_PARENT VALUES (" . ($id + 100) . ")"),
        microtime(true) - $started < 1 ? ", at once" : ", after waiting", "\n";
}
$db = null;
echo "kept after the handle closed: ", $other->query('SELECT count(*) FROM POT_PARENT WHERE id < 100')->fetchColumn(), "\n";
$other->exec('DROP TABLE POT_CHILD');
$other->exec('DROP TABLE POT_PARENT');
?>
--EXPECT--
SALES attached: 1
INSERT INTO POT_CHILD VALUES (42, 1): -10787 FOREIGN KEY constraint failed
  in a transaction: false
  next insert: ran
  another session sees it: 1
  another session writes: ran, at once
INSERT INTO POT_CHILD VALUES (NULL, NULL): -11299 NOT NULL constraint failed: POT_CHILD.v
  in a transaction: false
  next insert: ran
  another session sees it: 1
  another session writes: ran, at once
kept after the handle closed: 2
