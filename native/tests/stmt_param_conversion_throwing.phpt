--TEST--
qk: a parameter whose conversion to a string throws ends qk_execute before anything is executed
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (PHP_VERSION_ID < 70400) die('skip before 7.4 a __toString that throws is a fatal error of the engine');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

class Refusing { function __toString(): string { throw new Exception("no text for this one"); } }

$link = qk_test_connect();
qk_test_table($link, 'pt_t', 'id INTEGER, v VARCHAR(20)');
$insert = qk_prepare($link, "INSERT INTO pt_t (id, v) VALUES (?, ?)");

foreach (array(2 => new Refusing(), 4 => 'plain') as $id => $value) {
    try {
        $got = var_export(qk_execute($insert, array($id, $value)), true);
    } catch (Throwable $e) {
        $got = get_class($e) . ": " . $e->getMessage();
    }
    echo "$id: $got\n";
}

$r = qk_exec($link, "SELECT id, v FROM pt_t ORDER BY id");
while (qk_fetch_row($r)) echo "stored: ", qk_result($r, 1), " ", var_export(qk_result($r, 2), true), "\n";
?>
--EXPECT--
2: Exception: no text for this one
4: true
stored: 4 'plain'
