--TEST--
PDO_QK: every connection failure throws, in every error mode, with the label and the native code
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

// The label of a refused port differs in the pdo5 tree.
$port_label = pdoqk_pick('qcl_set_con_attr', 'qcl_set_con_attr', 'qcl_set_con_attr ZSQL_ATTR_LOGIN_PORT');

function attempt($what, $dsn_text, $pwd, $options = array()) {
    global $user, $port_label;
    try {
        new PDO($dsn_text, $user, $pwd, $options);
        echo "$what: connected\n";
    } catch (PDOException $e) {
        // "SQLSTATE[HY000] <label>: <native code> <client message>", with the native code as code
        if (!preg_match('/^SQLSTATE\[HY000\] (.*): (-?\d+) (.*)$/s', $e->getMessage(), $m)) {
            echo "$what: unexpected message: ", $e->getMessage(), "\n";
            return;
        }
        $code_ok = (int)$m[2] === $e->getCode() ? 'code matches' : 'code differs: ' . $e->getCode();
        $sign = (int)$m[2] < 0 ? 'negative' : ((int)$m[2] === 0 ? 'zero' : 'positive');
        $label = $m[1] === $port_label ? 'the port label' : $m[1];
        echo "$what: $label [$sign, $code_ok]", $m[3] === '' ? ' no message' : '', "\n";
    }
}

$base = "qk:host=$host;port=5236";

// The exact form of the message: SQLSTATE, label, native code, client message.
foreach (array(array("$base;schema=" . str_repeat('S', 129), $password), array($base, $password . 'x')) as $case) {
    try {
        new PDO($case[0], $user, $case[1], array(PDO::ATTR_ERRMODE => PDO::ERRMODE_SILENT));
    } catch (PDOException $e) {
        var_dump($e->getMessage(), $e->getCode());
    }
}

// The constructor fails in every error mode.
foreach (array('silent' => PDO::ERRMODE_SILENT, 'warning' => PDO::ERRMODE_WARNING,
               'exception' => PDO::ERRMODE_EXCEPTION) as $name => $mode) {
    attempt("wrong password, $name", $base, $password . 'x', array(PDO::ATTR_ERRMODE => $mode));
}

// Schema rule: 1 to 128 characters, and one identifier unless it is the user name.
attempt('schema of 129 characters', "$base;schema=" . str_repeat('S', 129), $password);
attempt('empty schema', "$base;schema=", $password);
attempt('schema with a blank', "$base;schema=a b", $password);
attempt('schema with a semicolon', "$base;schema=a;;b", $password);
attempt('schema of 128 characters (unknown)', "$base;schema=" . str_repeat('S', 128), $password);
attempt('delimited schema (unknown)', "$base;schema=\"a b\"", $password);
attempt('unknown schema', "$base;schema=NOSUCHSCHEMA", $password);

// Ports: outside 0 to 65535 refused before any call; no digits is port 0.
attempt('port 70000', "qk:host=$host;port=70000", $password);
attempt('port -1', "qk:host=$host;port=-1", $password);
attempt('port 99999999999999999999', "qk:host=$host;port=99999999999999999999", $password);
attempt('port x', "qk:host=$host;port=x", $password);

// A failing initial command fails the constructor with that statement's diagnostic.
attempt('initial command', $base, $password, array(PDO::INIT_COMMAND => 'SELEC nothing'));

// Client calls failing one by one (test build of the client library).
foreach (array('qcl_alloc_env', 'qcl_alloc_con', 'qcl_set_con_attr', 'qcl_login', 'qcl_alloc_stmt') as $entry) {
    putenv("QKQCL_TEST_FAIL=$entry=-1");
    attempt("$entry failing", "$base;schema=SALES", $password);
}
putenv('QKQCL_TEST_FAIL');
attempt('after the failures', "$base;schema=SALES", $password);

// The schema is compared with the user name byte for byte: the user's own
// name sends no statement, the same name in other letters does.
putenv('QKQCL_TEST_FAIL=qcl_exec_direct=-1');
attempt('schema equal to the user name', "$base;schema=$user", $password);
attempt('schema equal to the user name but for case', "$base;schema=" . strtolower($user), $password);
// A schema statement or initial command answered with "no data" succeeded.
putenv('QKQCL_TEST_FAIL=qcl_exec_direct=100');
attempt('schema statement without data', "$base;schema=SALES", $password, array(PDO::INIT_COMMAND => 'SELECT 1'));
putenv('QKQCL_TEST_FAIL');
?>
--EXPECTF--
string(55) "SQLSTATE[HY000] The length of the schema is invalid: 0 "
int(0)
string(%d) "SQLSTATE[HY000] qcl_login: %i Invalid user name or password"
int(-%d)
wrong password, silent: qcl_login [negative, code matches]
wrong password, warning: qcl_login [negative, code matches]
wrong password, exception: qcl_login [negative, code matches]
schema of 129 characters: The length of the schema is invalid [zero, code matches] no message
empty schema: The length of the schema is invalid [zero, code matches] no message
schema with a blank: The length of the schema is invalid [zero, code matches] no message
schema with a semicolon: The length of the schema is invalid [zero, code matches] no message
schema of 128 characters (unknown): qcl_exec_direct [negative, code matches]
delimited schema (unknown): qcl_exec_direct [negative, code matches]
unknown schema: qcl_exec_direct [negative, code matches]
port 70000: the port label [zero, code matches]
port -1: the port label [zero, code matches]
port 99999999999999999999: the port label [zero, code matches]
port x: connected
initial command: qcl_exec_direct [negative, code matches]
qcl_alloc_env failing: qcl_alloc_env [zero, code matches] no message
qcl_alloc_con failing: qcl_alloc_con [negative, code matches]
qcl_set_con_attr failing: qcl_set_con_attr AUTOCOMMIT [negative, code matches]
qcl_login failing: qcl_login [negative, code matches]
qcl_alloc_stmt failing: qcl_alloc_stmt [negative, code matches]
after the failures: connected
schema equal to the user name: connected
schema equal to the user name but for case: qcl_exec_direct [negative, code matches]
schema statement without data: connected
