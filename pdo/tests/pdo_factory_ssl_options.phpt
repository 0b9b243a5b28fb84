--TEST--
PDO_QK: the SSL options: the password leaves the script's strings as they were; the path is judged after login and within open_basedir
--SKIPIF--
<?php require __DIR__ . '/skipif.inc'; ?>
--INI--
pcre.jit=0
--FILE--
<?php
require __DIR__ . '/qk.inc';

$opts = array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION);

// The SSL password is wiped once the client has it: the driver's own copy,
// never the script's string, whoever shares it.
$pw = str_repeat('s', 8);
$same = $pw;
$list = array('pw' => $pw);
$with_password = $opts + array(PDO::SSL_PWD => $pw);
new PDO($dsn, $user, $password, $with_password);
echo "variable: ", pdoqk_show($pw), ", sharing it: ", pdoqk_show($same), ", element: ", pdoqk_show($list['pw']), "\n";
new PDO($dsn, $user, $password, $with_password);
echo "second connect with the same options: connected\n";
new PDO($dsn, $user, $password, $opts + array(PDO::SSL_PWD => 'literal-secret'));
echo "literal: ", pdoqk_show('literal-secret'), "\n";

// The SSL path is judged only once the password was checked: a script that
// cannot log in learns nothing of the host's files.
function pdoqk_try($what, $pass, $options) {
    global $dsn, $user;
    pdoqk_expect_failure($what, function () use ($dsn, $user, $pass, $options) {
        new PDO($dsn, $user, $pass, $options + array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
    });
}
$missing = __DIR__ . '/no-such-file';
pdoqk_try('wrong password, path that exists', 'wrong', array(PDO::SSL_PATH => __FILE__));
pdoqk_try('wrong password, path missing', 'wrong', array(PDO::SSL_PATH => $missing));
pdoqk_try('path missing', $password, array(PDO::SSL_PATH => $missing, PDO::SSL_PWD => 'secret'));
new PDO($dsn, $user, $password, $opts + array(PDO::SSL_PATH => __FILE__, PDO::SSL_PWD => 'secret'));
echo "path that exists: connected\n";
// A relative path is the script's, from its working directory.
chdir(__DIR__);
new PDO($dsn, $user, $password, $opts + array(PDO::SSL_PATH => basename(__FILE__)));
echo "relative path that exists: connected\n";

// Within open_basedir only: a file outside is refused whether it exists or not.
ini_set('open_basedir', __DIR__);
new PDO($dsn, $user, $password, $opts + array(PDO::SSL_PATH => __FILE__));
echo "open_basedir, path inside: connected\n";
pdoqk_try('open_basedir, path outside that exists', $password, array(PDO::SSL_PATH => '/etc/passwd'));
pdoqk_try('open_basedir, path outside missing', $password, array(PDO::SSL_PATH => '/etc/no-such-file'));
pdoqk_try('open_basedir, path outside, wrong password', 'wrong', array(PDO::SSL_PATH => '/etc/passwd'));
?>
--EXPECTF--
variable: "ssssssss", sharing it: "ssssssss", element: "ssssssss"
second connect with the same options: connected
literal: "literal-secret"
wrong password, path that exists: SQLSTATE[HY000] qcl_login: %i Invalid user name or password
wrong password, path missing: SQLSTATE[HY000] qcl_login: %i Invalid user name or password
path missing: SQLSTATE[HY000] qcl_set_con_attr ZSQL_ATTR_SSL_PATH: 0 The SSL path does not exist
path that exists: connected
relative path that exists: connected
open_basedir, path inside: connected
open_basedir, path outside that exists: SQLSTATE[HY000] qcl_set_con_attr ZSQL_ATTR_SSL_PATH: 0 open_basedir restriction in effect: the SSL path is not within the allowed path(s)
open_basedir, path outside missing: SQLSTATE[HY000] qcl_set_con_attr ZSQL_ATTR_SSL_PATH: 0 open_basedir restriction in effect: the SSL path is not within the allowed path(s)
open_basedir, path outside, wrong password: SQLSTATE[HY000] qcl_login: %i Invalid user name or password
