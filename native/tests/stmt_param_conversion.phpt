--TEST--
qk: a parameter value that cannot be made a string ends qk_execute before anything is executed
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

class Speaking { function __toString(): string { return "spoken"; } }

// Before 7.4 the engine raises a recoverable error where it throws from 7.4
// on: a script's handler makes it the same Error.
if (PHP_VERSION_ID < 70400) {
    set_error_handler(function ($type, $text) { throw new Error($text); }, E_RECOVERABLE_ERROR);
}

$link = qk_test_connect();
qk_test_table($link, 'pc_t', 'id INTEGER, v VARCHAR(20)');
$insert = qk_prepare($link, "INSERT INTO pc_t (id, v) VALUES (?, ?)");

$cases = array(1 => new stdClass(), 3 => new Speaking(), 4 => 'plain');
foreach ($cases as $id => $value) {
    try {
        $got = var_export(qk_execute($insert, array($id, $value)), true);
    } catch (Throwable $e) {
        $got = get_class($e) . ": " . $e->getMessage();
    }
    echo "$id: $got\n";
}

// Only the values that became text were stored.
$r = qk_exec($link, "SELECT id, v FROM pc_t ORDER BY id");
while (qk_fetch_row($r)) echo "stored: ", qk_result($r, 1), " ", var_export(qk_result($r, 2), true), "\n";
?>
--EXPECT--
1: Error: Object of class stdClass could not be converted to string
3: true
4: true
stored: 3 'spoken'
stored: 4 'plain'
