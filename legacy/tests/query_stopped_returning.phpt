--TEST--
qk_query: a statement that writes and returns more rows than the session's results may hold fails with the client's memory error and leaves nothing of itself, in autocommit mode (with and without another schema attached) and in manual-commit mode, where the work before it stays
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';

function run($link, $sql) {
    if (qk_query($sql, $link) === false) echo "$sql failed: ", qk_errno($link), " ", qk_error($link), "\n";
}

function rows($link) {
    return qk_test_value($link, "SELECT count(*) || ' ' || ifnull(sum(v), 0) || ', SALES ' || " .
                        "(SELECT count(*) FROM SALES.SRT_THEIRS) FROM SRT_MINE");
}

// The fixture's link, made before the limit is set, fills the tables.
$check = qk_test_connect();
qk_test_table($check, 'SRT_MINE', 'v INTEGER');
qk_test_table($check, 'SALES.SRT_THEIRS', 'v INTEGER');

// Read at every login: the links made from here on hold at most 64 KiB of
// rows, and 3,000 rows of 100 bytes each are far more.
putenv('QKQCL_RESULT_MEMORY=64K');

$statements = array(
    "INSERT INTO SRT_MINE SELECT v + 3000 FROM SRT_MINE RETURNING v, printf('%.*c', 100, 'r')",
    "UPDATE SRT_MINE SET v = v * 2 RETURNING v, printf('%.*c', 100, 'r')",
    "DELETE FROM SRT_MINE RETURNING v, printf('%.*c', 100, 'r')",
);
foreach (array('autocommit', 'autocommit, SALES attached', 'manual commit') as $mode) {
    echo "== $mode\n";
    foreach ($statements as $sql) {
        run($check, 'DELETE FROM SRT_MINE');
        run($check, 'INSERT INTO SRT_MINE WITH RECURSIVE n(x) AS ' .
                    '(SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) SELECT x FROM n');
        // A new link, that never named another schema.
        $l = qk_test_connect(true);
        if ($mode == 'autocommit, SALES attached') run($l, 'SELECT count(*) FROM SALES.SRT_THEIRS');
        if ($mode == 'manual commit') {
            // (the mysql_* build has no autocommit function: qk_begin_trans
            // switches the link the same way)
            $manual = function_exists('qk_autocommit') ? qk_autocommit($l, false) : qk_begin_trans($l);
            if (!$manual) echo "cannot leave autocommit mode: ", qk_error($l), "\n";
            run($l, 'INSERT INTO SALES.SRT_THEIRS VALUES (1)');
            run($l, 'INSERT INTO SRT_MINE VALUES (0)');
        }
        echo strtok($sql, ' '), ": ", var_export(qk_query($sql, $l), true), " ", qk_errno($l), " ", qk_error($l), "\n";
        echo "  the link sees ", rows($l), "\n";
        if ($mode == 'manual commit') {
            echo "  another link sees ", rows($check), "\n";
            echo "  qk_commit: ", var_export(qk_commit($l), true), "\n";
        }
        echo "  another link sees ", rows($check), "\n";
        qk_close($l);
        run($check, 'DELETE FROM SALES.SRT_THEIRS');
    }
}
qk_unbuffered_query('DROP TABLE SRT_MINE', $check);
qk_unbuffered_query('DROP TABLE SALES.SRT_THEIRS', $check);
?>
--EXPECT--
== autocommit
INSERT: false -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link sees 3000 4501500, SALES 0
  another link sees 3000 4501500, SALES 0
UPDATE: false -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link sees 3000 4501500, SALES 0
  another link sees 3000 4501500, SALES 0
DELETE: false -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link sees 3000 4501500, SALES 0
  another link sees 3000 4501500, SALES 0
== autocommit, SALES attached
INSERT: false -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link sees 3000 4501500, SALES 0
  another link sees 3000 4501500, SALES 0
UPDATE: false -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link sees 3000 4501500, SALES 0
  another link sees 3000 4501500, SALES 0
DELETE: false -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link sees 3000 4501500, SALES 0
  another link sees 3000 4501500, SALES 0
== manual commit
INSERT: false -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link sees 3001 4501500, SALES 1
  another link sees 3000 4501500, SALES 0
  qk_commit: true
  another link sees 3001 4501500, SALES 1
UPDATE: false -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link sees 3001 4501500, SALES 1
  another link sees 3000 4501500, SALES 0
  qk_commit: true
  another link sees 3001 4501500, SALES 1
DELETE: false -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  the link sees 3001 4501500, SALES 1
  another link sees 3000 4501500, SALES 0
  qk_commit: true
  another link sees 3001 4501500, SALES 1
