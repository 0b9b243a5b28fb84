--TEST--
PDO_QK: a statement that writes and returns more rows than the session's results may hold fails with the limit's error and leaves nothing of its own: in autocommit mode (with or without another schema attached) nothing is committed, and inside a transaction the work before it stays and is committed with it
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk.inc';

// Read at each login: every session below holds at most 64 KiB of rows, and
// 3,000 rows of over 100 bytes each are past it.
putenv('QKQCL_RESULT_MEMORY=64K');
$other = pdoqk_connect();
pdoqk_table($other, 'PSR_MINE', 'v INTEGER');
pdoqk_table($other, 'SALES.PSR_THEIRS', 'v INTEGER');

function fill(PDO $db) {
    $db->exec('DELETE FROM PSR_MINE');
    $db->exec('INSERT INTO PSR_MINE WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) ' .
              'SELECT x FROM n');
    $db->exec('DELETE FROM SALES.PSR_THEIRS');
}
function rows(PDO $db) {
    $row = $db->query('SELECT count(*), sum(v), (SELECT count(*) FROM SALES.PSR_THEIRS) FROM PSR_MINE')
        ->fetch(PDO::FETCH_NUM);
    return "$row[0] $row[1], SALES $row[2]";
}
function failure($run, PDO $db, $sql) {
    try {
        $run($db, $sql);
        return "ran";
    } catch (PDOException $e) {
        $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
        return $e->errorInfo[0] . " " . $e->errorInfo[1] . " " . ($parts ? $parts['message'] : $e->errorInfo[2]);
    }
}

$statements = array(
    "INSERT INTO PSR_MINE SELECT v + 3000 FROM PSR_MINE RETURNING v, printf('%.*c', 100, 'r')",
    "UPDATE PSR_MINE SET v = v * 2 RETURNING v, printf('%.*c', 100, 'r')",
    "DELETE FROM PSR_MINE RETURNING v, printf('%.*c', 100, 'r')",
);
$ways = array(
    'exec' => function (PDO $db, $sql) { return $db->exec($sql); },
    'query' => function (PDO $db, $sql) { return $db->query($sql); },
);
// In autocommit mode the session has nothing attached, or has read another
// schema first; in a transaction it wrote both schemas before.
$modes = array('autocommit', 'autocommit, SALES attached', 'beginTransaction');
foreach ($statements as $sql) {
    echo "== $sql\n";
    foreach ($modes as $mode) {
        foreach ($ways as $way => $run) {
            fill($other);
            // A new session each time, which never named another schema.
            $db = pdoqk_connect();
            if ($mode === 'autocommit, SALES attached') $db->query('SELECT count(*) FROM SALES.PSR_THEIRS')->fetchColumn();
            if ($mode === 'beginTransaction') {
                $db->beginTransaction();
                $db->exec('INSERT INTO PSR_MINE VALUES (0)');
                $db->exec('INSERT INTO SALES.PSR_THEIRS VALUES (1)');
            }
            echo "$mode, $way: ", failure($run, $db, $sql), "\n";
            echo "  its own rows: ", rows($db), "; another session's: ", rows($other), "\n";
            if ($mode === 'beginTransaction') {
                echo "  commit: ", var_export($db->commit(), true), ", another session's rows: ", rows($other), "\n";
            }
            $db = null;
        }
    }
}
$other->exec('DROP TABLE PSR_MINE');
$other->exec('DROP TABLE SALES.PSR_THEIRS');
putenv('QKQCL_RESULT_MEMORY');
?>
--EXPECT--
== INSERT INTO PSR_MINE SELECT v + 3000 FROM PSR_MINE RETURNING v, printf('%.*c', 100, 'r')
autocommit, exec: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3000 4501500, SALES 0; another session's: 3000 4501500, SALES 0
autocommit, query: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3000 4501500, SALES 0; another session's: 3000 4501500, SALES 0
autocommit, SALES attached, exec: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3000 4501500, SALES 0; another session's: 3000 4501500, SALES 0
autocommit, SALES attached, query: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3000 4501500, SALES 0; another session's: 3000 4501500, SALES 0
beginTransaction, exec: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3001 4501500, SALES 1; another session's: 3000 4501500, SALES 0
  commit: true, another session's rows: 3001 4501500, SALES 1
beginTransaction, query: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3001 4501500, SALES 1; another session's: 3000 4501500, SALES 0
  commit: true, another session's rows: 3001 4501500, SALES 1
== UPDATE PSR_MINE SET v = v * 2 RETURNING v, printf('%.*c', 100, 'r')
autocommit, exec: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3000 4501500, SALES 0; another session's: 3000 4501500, SALES 0
autocommit, query: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3000 4501500, SALES 0; another session's: 3000 4501500, SALES 0
autocommit, SALES attached, exec: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3000 4501500, SALES 0; another session's: 3000 4501500, SALES 0
autocommit, SALES attached, query: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3000 4501500, SALES 0; another session's: 3000 4501500, SALES 0
beginTransaction, exec: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3001 4501500, SALES 1; another session's: 3000 4501500, SALES 0
  commit: true, another session's rows: 3001 4501500, SALES 1
beginTransaction, query: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3001 4501500, SALES 1; another session's: 3000 4501500, SALES 0
  commit: true, another session's rows: 3001 4501500, SALES 1
== DELETE FROM PSR_MINE RETURNING v, printf('%.*c', 100, 'r')
autocommit, exec: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3000 4501500, SALES 0; another session's: 3000 4501500, SALES 0
autocommit, query: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3000 4501500, SALES 0; another session's: 3000 4501500, SALES 0
autocommit, SALES attached, exec: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3000 4501500, SALES 0; another session's: 3000 4501500, SALES 0
autocommit, SALES attached, query: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3000 4501500, SALES 0; another session's: 3000 4501500, SALES 0
beginTransaction, exec: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3001 4501500, SALES 1; another session's: 3000 4501500, SALES 0
  commit: true, another session's rows: 3001 4501500, SALES 1
beginTransaction, query: HY000 -1011 Memory allocation error: the session's results would hold more than 65536 bytes of rows (QKQCL_RESULT_MEMORY)
  its own rows: 3001 4501500, SALES 1; another session's: 3000 4501500, SALES 0
  commit: true, another session's rows: 3001 4501500, SALES 1
