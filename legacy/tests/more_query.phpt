--TEST--
qk_more_query_no_result: pieces split outside literals and comments; FALSE when one failed
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
$l = qk_test_connect();
qk_test_table($l, 'QM', 'V VARCHAR(40)');
$text = "INSERT INTO QM VALUES ('a;b'); /* ; */ INSERT INTO QM VALUES ('c') -- ;\n;  \r\n\t";
var_dump(qk_more_query_no_result($text, $l));
$r = qk_query('SELECT V FROM QM ORDER BY V', $l);
while ($row = qk_fetch_row($r)) echo $row[0], "\n";
var_dump($text === "INSERT INTO QM VALUES ('a;b'); /* ; */ INSERT INTO QM VALUES ('c') -- ;\n;  \r\n\t");
// One failing piece: the others still run, the answer is FALSE.
var_dump(qk_more_query_no_result("INSERT INTO QM VALUES ('d');BAD SQL;INSERT INTO QM VALUES ('e')", $l));
var_dump(qk_errno($l) < 0);
// With a stop flag the run ends at the failing piece.
var_dump(qk_more_query_no_result("BAD SQL;INSERT INTO QM VALUES ('f')", $l, 1));
// Two ";" in a row send an empty piece, which the client refuses.
var_dump(qk_more_query_no_result("INSERT INTO QM VALUES ('g');;", $l));
$r = qk_query('SELECT V FROM QM ORDER BY V', $l);
while ($row = qk_fetch_row($r)) echo $row[0], " ";
echo "\n";
var_dump(qk_more_query_no_result('', $l), qk_more_query_no_result(" \n", $l));
// A trigger's body is part of its statement, as the client reads it.
qk_test_table($l, 'QMLOG', 'N INTEGER');
var_dump(qk_more_query_no_result("CREATE TRIGGER QM_AI AFTER INSERT ON QM BEGIN\n" .
    "  INSERT INTO QMLOG VALUES (1); INSERT INTO QMLOG VALUES (2);\nEND;\nINSERT INTO QM VALUES ('h');", $l));
var_dump(qk_result(qk_query('SELECT COUNT(*) FROM QMLOG', $l), 0));
?>
--EXPECT--
bool(true)
a;b
c
bool(true)
bool(false)
bool(true)
bool(false)
bool(false)
a;b c d e g 
bool(true)
bool(true)
bool(true)
string(1) "2"
