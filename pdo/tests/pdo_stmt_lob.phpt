--TEST--
PDO_QK: streams bound as large objects are sent in pieces at execution
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$db = pdoqk_connect();
pdoqk_table($db, 'PL_DOCS', 'ID INTEGER, BODY CLOB');
$insert = $db->prepare('INSERT INTO PL_DOCS (ID, BODY) VALUES (?, ?)');
$read = $db->prepare('SELECT BODY FROM PL_DOCS WHERE ID = ?');

function stream_of($text) {
    $s = fopen('php://memory', 'w+');
    fwrite($s, $text);
    rewind($s);
    return $s;
}

function store($insert, $id, $value) {
    $insert->bindValue(1, $id, PDO::PARAM_INT);
    $insert->bindValue(2, $value, PDO::PARAM_LOB);
    return $insert->execute();
}

function fetch_body($read, $id) {
    $read->execute(array($id));
    $value = $read->fetchColumn();
    $read->closeCursor();
    return $value;
}

// 20000 bytes: two full pieces of 8192 bytes and a last one of 3616.
$text = '';
for ($i = 0; strlen($text) < 20000; $i++) $text .= sprintf('%05d;', $i);
$text = substr($text, 0, 20000);
var_dump(store($insert, 1, stream_of($text)));
$back = fetch_body($read, 1);
var_dump(strlen($back), $back === $text);

// An empty stream gives an empty value, not NULL.
var_dump(store($insert, 2, stream_of('')));
var_dump(fetch_body($read, 2));

// A LOB parameter whose value is null is sent as NULL.
var_dump(store($insert, 3, null));
var_dump(fetch_body($read, 3));

// A string bound as LOB is sent whole.
var_dump(store($insert, 4, 'plain text'));
var_dump(fetch_body($read, 4));

// A stream whose size cannot be told in advance (a pipe).
$pipe = popen('printf "from a pipe"', 'r');
var_dump(store($insert, 5, $pipe));
pclose($pipe);
var_dump(fetch_body($read, 5));

// A resource that is no stream is refused with an error.
pdoqk_expect_failure('resource that is no stream', function () use ($insert) {
    store($insert, 6, stream_context_create());
}, 'qcl_bind_param');

// A stream whose reads fail fails the execution.
class failing_stream {
    public $context;
    function stream_open($path, $mode, $options, &$opened) { return true; }
    function stream_read($count) { return false; }
    function stream_eof() { return false; }
    function stream_stat() { return array('size' => 100); }
}
stream_wrapper_register('qkfail', 'failing_stream');
pdoqk_expect_failure('stream read failing', function () use ($insert) {
    store($insert, 7, fopen('qkfail://x', 'r'));
}, 'qcl_execute');
var_dump((int)$db->query('SELECT COUNT(*) FROM PL_DOCS WHERE ID >= 6')->fetchColumn());

// The statement works again after the failures.
var_dump(store($insert, 8, stream_of('again')));
var_dump(fetch_body($read, 8));
?>
--EXPECTF--
bool(true)
int(20000)
bool(true)
bool(true)
string(0) ""
bool(true)
NULL
bool(true)
string(10) "plain text"
bool(true)
string(11) "from a pipe"
resource that is no stream: [HY000] label as expected, driver error
%Astream read failing: [HY000] label as expected, driver error
int(0)
bool(true)
string(5) "again"
