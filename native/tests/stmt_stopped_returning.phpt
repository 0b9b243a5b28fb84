--TEST--
qk: a statement that writes and returns more rows than the session's results may hold (QKQCL_RESULT_MEMORY) fails and leaves nothing of its own, in autocommit mode alone or with another schema attached and in manual-commit mode, where the transaction's other work stays
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

// Read at each login: every link of this test holds at most 64 KiB of rows.
putenv('QKQCL_RESULT_MEMORY=64K');

$check = qk_test_connect();
qk_test_table($check, 'SR_MINE', 'v INTEGER');
qk_test_table($check, 'SALES.SR_THEIRS', 'v INTEGER');
$fill = 'INSERT INTO SR_MINE WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) ' .
    'SELECT x FROM n';
$mine = 'SELECT count(*) || \' \' || sum(v) FROM SR_MINE';

$statements = [
    "INSERT INTO SR_MINE SELECT v + 3000 FROM SR_MINE RETURNING v, printf('%.*c', 100, 'r')",
    "UPDATE SR_MINE SET v = v * 2 RETURNING v, printf('%.*c', 100, 'r')",
    "DELETE FROM SR_MINE RETURNING v, printf('%.*c', 100, 'r')",
];
// Each mode on a link of its own (a data source text of its own, so that
// the PHP 7 builds open another link): nothing attached before the statement.
$modes = ['autocommit' => "$host:5236:$user", 'autocommit, SALES attached' => "$host:5236",
          'manual commit' => "$host:5236:SALES"];
foreach ($modes as $mode => $dsn) {
    echo "== $mode\n";
    foreach ($statements as $sql) {
        qk_test_exec($check, 'DELETE FROM SR_MINE');
        qk_test_exec($check, $fill);
        $l = qk_test_connect($dsn);
        if ($mode != 'manual commit') qk_test_exec($l, "set schema $user");
        if ($mode == 'autocommit, SALES attached') echo "  SALES: ", qk_test_value($l, 'SELECT count(*) FROM SALES.SR_THEIRS'), "\n";
        if ($mode == 'manual commit') {
            qk_autocommit($l, false);
            qk_test_exec($l, "set schema $user");
            qk_test_exec($l, 'INSERT INTO SALES.SR_THEIRS VALUES (1)');
        }
        $r = @qk_exec($l, $sql);
        echo "  ", strtok($sql, ' '), ": ", $r === false ? "[" . qk_error($l) . "] " . qk_errormsg($l) : "ran", "\n";
        echo "  the link reads: ", qk_test_value($l, $mine), "\n";
        if ($mode == 'manual commit') var_dump(qk_commit($l));
        echo "  stored: ", qk_test_value($check, $mine), ", SALES: ", qk_test_value($check, 'SELECT count(*) FROM SALES.SR_THEIRS'), "\n";
        qk_test_exec($check, 'DELETE FROM SALES.SR_THEIRS');
        qk_close($l);
    }
}
qk_test_exec($check, 'DROP TABLE SR_MINE');
qk_test_exec($check, 'DROP TABLE SALES.SR_THEIRS');
?>
--EXPECT--
== autocommit
  INSERT: [-1011] Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link reads: 3000 4501500
  stored: 3000 4501500, SALES: 0
  UPDATE: [-1011] Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link reads: 3000 4501500
  stored: 3000 4501500, SALES: 0
  DELETE: [-1011] Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link reads: 3000 4501500
  stored: 3000 4501500, SALES: 0
== autocommit, SALES attached
  SALES: 0
  INSERT: [-1011] Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link reads: 3000 4501500
  stored: 3000 4501500, SALES: 0
  SALES: 0
  UPDATE: [-1011] Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link reads: 3000 4501500
  stored: 3000 4501500, SALES: 0
  SALES: 0
  DELETE: [-1011] Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link reads: 3000 4501500
  stored: 3000 4501500, SALES: 0
== manual commit
  INSERT: [-1011] Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link reads: 3000 4501500
bool(true)
  stored: 3000 4501500, SALES: 1
  UPDATE: [-1011] Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link reads: 3000 4501500
bool(true)
  stored: 3000 4501500, SALES: 1
  DELETE: [-1011] Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link reads: 3000 4501500
bool(true)
  stored: 3000 4501500, SALES: 1
