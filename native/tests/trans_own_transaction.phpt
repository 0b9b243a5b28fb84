--TEST--
qk: in autocommit mode, a write the client runs in a transaction of its own (another schema attached) that fails leaves nothing open: the script sees the statement's own error, and its next write is committed when it returns and holds no lock
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

$l = qk_test_connect();
@qk_exec($l, 'DROP TABLE OT_CHILD');
qk_test_table($l, 'OT_PARENT', 'id INTEGER PRIMARY KEY');
qk_test_exec($l, 'CREATE TABLE OT_CHILD (pid INTEGER REFERENCES OT_PARENT(id) DEFERRABLE INITIALLY DEFERRED, v INTEGER NOT NULL)');
// Another schema attached: every write of autocommit mode runs in a
// transaction of the client's own.
echo "SALES attached: ", qk_test_value($l, 'SELECT count(*) >= 0 FROM SALES.sqlite_master'), "\n";
// Another data source text, so that the PHP 7 builds open another link.
$other = qk_test_connect("$host:5236");

$failures = array(
    'INSERT INTO OT_CHILD VALUES (42, 1)',      // refused by the commit (deferred key)
    'INSERT INTO OT_CHILD VALUES (NULL, NULL)', // refused by the statement
);
$id = 0;
foreach ($failures as $sql) {
    echo "$sql: ", @qk_exec($l, $sql) === false ? "[" . qk_error($l) . "] " . qk_errormsg($l) : "ran", "\n";
    $id++;
    echo "  next insert: ", qk_exec($l, "INSERT INTO OT_PARENT VALUES ($id)") !== false ? "ran" : qk_errormsg($l), "\n";
    echo "  another session sees it: ", qk_test_value($other, "SELECT count(*) FROM OT_PARENT WHERE id = $id"), "\n";
    $started = microtime(true);
    $written = @qk_exec($other, "INSERT INTO OT_PARENT VALUES (" . ($id + 100) . ")") !== false;
    echo "  another session writes: ", $written ? "ran" : qk_errormsg($other),
        microtime(true) - $started < 1 ? ", at once" : ", after waiting", "\n";
}
qk_close($l);
echo "kept after the link closed: ", qk_test_value($other, 'SELECT count(*) FROM OT_PARENT WHERE id < 100'), "\n";
qk_test_exec($other, 'DROP TABLE OT_CHILD');
qk_test_exec($other, 'DROP TABLE OT_PARENT');
?>
--EXPECT--
SALES attached: 1
INSERT INTO OT_CHILD VALUES (42, 1): [-10787] FOREIGN KEY constraint failed
  next insert: ran
  another session sees it: 1
  another session writes: ran, at once
INSERT INTO OT_CHILD VALUES (NULL, NULL): [-11299] NOT NULL constraint failed: OT_CHILD.v
  next insert: ran
  another session sees it: 1
  another session writes: ran, at once
kept after the link closed: 2
