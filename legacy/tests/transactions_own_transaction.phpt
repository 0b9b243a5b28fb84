--TEST--
Transactions: in autocommit mode, a write the client runs in a transaction of its own (another schema attached) that fails leaves nothing open: the statement's own error, and the next write is committed at once and holds no lock
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';

$l = qk_test_connect();
qk_unbuffered_query('DROP TABLE IF EXISTS LOT_CHILD', $l);
qk_test_table($l, 'LOT_PARENT', 'id INTEGER PRIMARY KEY');
qk_test_table($l, 'LOT_CHILD', 'pid INTEGER REFERENCES LOT_PARENT(id) DEFERRABLE INITIALLY DEFERRED, v INTEGER NOT NULL');
// Another schema attached: every write of autocommit mode runs in a
// transaction of the client's own.
echo "SALES attached: ", qk_test_value($l, 'SELECT count(*) >= 0 FROM SALES.sqlite_master'), "\n";
$other = qk_test_connect(true);

$id = 0;
foreach (array('INSERT INTO LOT_CHILD VALUES (42, 1)', 'INSERT INTO LOT_CHILD VALUES (NULL, NULL)') as $sql) {
    echo "$sql: ", qk_query($sql, $l) ? "ran" : qk_errno($l) . " " . qk_error($l), "\n";
    $id++;
    echo "  next insert: ", qk_query("INSERT INTO LOT_PARENT VALUES ($id)", $l) ? "ran" : qk_error($l), "\n";
    echo "  another link sees it: ", qk_test_value($other, "SELECT count(*) FROM LOT_PARENT WHERE id = $id"), "\n";
    $started = microtime(true);
    $written = qk_query("INSERT INTO LOT_PARENT VALUES (" . ($id + 100) . ")", $other);
    echo "  another link writes: ", $written ? "ran" : qk_error($other),
        microtime(true) - $started < 1 ? ", at once" : ", after waiting", "\n";
}
qk_close($l);
echo "kept after the link closed: ", qk_test_value($other, 'SELECT count(*) FROM LOT_PARENT WHERE id < 100'), "\n";
qk_unbuffered_query('DROP TABLE LOT_CHILD', $other);
qk_unbuffered_query('DROP TABLE LOT_PARENT', $other);
?>
--EXPECT--
SALES attached: 1
INSERT INTO LOT_CHILD VALUES (42, 1): -10787 FOREIGN KEY constraint failed
  next insert: ran
  another link sees it: 1
  another link writes: ran, at once
INSERT INTO LOT_CHILD VALUES (NULL, NULL): -11299 NOT NULL constraint failed: LOT_CHILD.v
  next insert: ran
  another link sees it: 1
  another link writes: ran, at once
kept after the link closed: 2
