--TEST--
qk: data source texts host[:port[:schema]], the schema rule, and texts of any length
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

$warnings = array();
set_error_handler(function ($no, $message) use (&$warnings) {
    if (!(error_reporting() & $no)) return true;
    $warnings[] = preg_replace('/^[a-z_]+\(\): /', '', $message);
    return true;
});

function attempt($label, $dsn, $u = null, $p = null) {
    global $user, $password, $warnings;
    $warnings = array();
    $link = qk_connect($dsn, $u === null ? $user : $u, $p === null ? $password : $p);
    $what = is_resource($link) ? "connected" : "refused";
    foreach ($warnings as $w) {
        // The PHP 7 builds do not name the operation; the client's codes of
        // the -2000 range are those of the connection and login.
        $login = QK_TEST_PHP8 ? $w === qk_test_sql_warning('qcl_login')
                              : $w === qk_test_sql_warning('') && qk_error() <= -2000 && qk_error() > -3000;
        if ($login) $w = 'login failed';
        elseif ($w === qk_test_sql_warning('qcl_exec_direct')) $w = 'schema statement failed';
        elseif ($w === (QK_TEST_PHP8 ? 'Invalid schema length' : 'Invaild schema length')) $w = 'schema refused';
        $what .= " ($w)";
    }
    echo str_pad($label, 34), $what, "\n";
    return $link;
}

$plain = attempt('host', $host);
attempt('host:5236', "$host:5236");
attempt('host:1 (the port is set)', "$host:1");
$sales = attempt('host::SALES', "$host::SALES");
attempt('host:5236:', "$host:5236:");
attempt('schema of 128 characters', "$host:5236:" . str_repeat('S', 128));
attempt('schema of 129 characters', "$host:5236:" . str_repeat('S', 129));
attempt('schema with a blank', "$host:5236:SA LES");
attempt('schema with a semicolon', "$host:5236:SALES;DROP");
attempt('delimited schema', "$host:5236:\"SALES\"");
attempt('unknown schema', "$host:5236:NO_SUCH_SCHEMA");

// The schema is applied after login: a table made without a schema name
// lands in SALES.
qk_test_table($sales, 'dsn_probe', 'a INTEGER');
$r = qk_exec($plain, "SELECT a FROM SALES.dsn_probe");
echo "table made through host::SALES is in SALES: ", is_resource($r) ? "yes" : "no", "\n";
qk_exec($sales, "DROP TABLE dsn_probe");

// A schema spelled like the user name is not sent; one that differs in case is.
putenv('QKQCL_TEST_FAIL=qcl_exec_direct=-1');
attempt('schema equal to the user', "$host:5236:$user");
attempt('schema differing in case', "$host:5236:" . strtolower($user));
putenv('QKQCL_TEST_FAIL=');

// No statement for the schema: any failing code gives the same warning, the
// login is undone; a data source without a schema needs no statement. (A
// text not used before: the PHP 7 builds reuse a link of the same text.)
foreach (array('-1', '-2') as $code) {
    putenv("QKQCL_TEST_FAIL=qcl_alloc_stmt=$code");
    attempt("schema, qcl_alloc_stmt=$code", "$host:5236:SALES");
    attempt("no schema, qcl_alloc_stmt=$code", $host);
}
putenv('QKQCL_TEST_FAIL=');

// Texts longer than any fixed field: kept or refused cleanly.
attempt('user of 300 characters', $host, str_repeat('U', 300));
attempt('password of 1000 characters', $host, null, str_repeat('p', 1000));
attempt('host of 300 characters', str_repeat('h', 300));
attempt('schema of 300 characters', "$host:5236:" . str_repeat('S', 300));
echo "done\n";
?>
--EXPECT--
host                              connected
host:5236                         connected
host:1 (the port is set)          refused (login failed)
host::SALES                       connected
host:5236:                        refused (schema refused)
schema of 128 characters          refused (schema statement failed)
schema of 129 characters          refused (schema refused)
schema with a blank               refused (schema refused)
schema with a semicolon           refused (schema refused)
delimited schema                  connected
unknown schema                    refused (schema statement failed)
table made through host::SALES is in SALES: yes
schema equal to the user          connected
schema differing in case          refused (schema statement failed)
schema, qcl_alloc_stmt=-1         refused (qcl_alloc_stmt error 'Invalid Handle')
no schema, qcl_alloc_stmt=-1      connected
schema, qcl_alloc_stmt=-2         refused (qcl_alloc_stmt error 'Invalid Handle')
no schema, qcl_alloc_stmt=-2      connected
user of 300 characters            refused (login failed)
password of 1000 characters       refused (login failed)
host of 300 characters            refused (login failed)
schema of 300 characters          refused (schema refused)
done
