--TEST--
qk: last error of the module and of each link, the warning of a failed call, positive codes and failed diagnostic reads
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
function take_warnings() {
    global $warnings;
    $w = $warnings;
    $warnings = array();
    return $w;
}

echo "at request start: [", qk_error(), "] [", qk_errormsg(), "]\n";

// A failed login: only the module holds the error (there is no link).
var_dump(qk_connect($host, $user, $password . 'x'));
$w = take_warnings();
echo "login warning as the family writes it: ", $w === array(qk_test_sql_warning('qcl_login')) ? "yes" : var_export($w, true), "\n";
echo "native code is negative: ", preg_match('/^-[0-9]+$/', qk_error()) ? "yes" : qk_error(), "\n";
echo "message given: ", qk_errormsg() !== '' ? "yes" : "no", "\n";
$login_code = qk_error();

// A link that never had an error reports none, whatever the module holds.
$link = qk_test_connect();
var_dump(qk_error($link), qk_errormsg($link));
echo "module still holds the login error: ", qk_error() === $login_code ? "yes" : "no", "\n";

qk_test_table($link, 'err_t', 'a INTEGER');
take_warnings();

// A failed statement: the error is copied into the link.
var_dump(qk_exec($link, "SELEC nothing"));
$w = take_warnings();
echo "statement warning: ", $w === array(qk_test_sql_warning('qcl_exec_direct')) ? "yes" : var_export($w, true), "\n";
echo "link holds it: ", qk_error($link) === qk_error() && qk_errormsg($link) === qk_errormsg() ? "yes" : "no", "\n";
$link_code = qk_error($link);
$link_message = qk_errormsg($link);

// A positive native code (success with information) changes the module's
// last error only, without a warning.
putenv('QKQCL_TEST_FAIL=qcl_prepare=1');
$r = qk_prepare($link, "SELECT a FROM err_t");
putenv('QKQCL_TEST_FAIL=');
echo "prepare goes on: ", is_resource($r) ? "yes" : "no", "\n";
var_dump(take_warnings(), qk_error());
echo "message: ", qk_errormsg(), "\n";
echo "link unchanged: ", qk_error($link) === $link_code && qk_errormsg($link) === $link_message ? "yes" : "no", "\n";

// A diagnostic record that cannot be read.
putenv('QKQCL_TEST_FAIL=qcl_exec_direct=-1;qcl_get_diag_rec=-1');
var_dump(qk_exec($link, "SELECT a FROM err_t"));
putenv('QKQCL_TEST_FAIL=');
var_dump(take_warnings(), qk_error(), qk_errormsg());
echo "link unchanged: ", qk_error($link) === $link_code ? "yes" : "no", "\n";

// null names the module (PHP 8 builds); the PHP 7 builds accept no null.
$got = qk_error(null);
$w = take_warnings();
$ok = QK_TEST_PHP8 ? $got === "-1" && !$w : $got === null && count($w) == 1;
echo "qk_error(null): ", $ok ? "as the family requires" : var_export(array($got, $w), true), "\n";

// A resource that is not a link: a TypeError (PHP 8 builds) or the engine's
// warning and false (PHP 7 builds).
try {
    $got = qk_errormsg($r);
    $w = take_warnings();
    $message = $w ? $w[0] : 'none';
} catch (TypeError $e) {
    $got = 'thrown';
    $message = preg_replace('/^[a-z_]+\(\): /', '', $e->getMessage());
}
echo "not a link: $message, ", $got === (QK_TEST_PHP8 ? 'thrown' : false) ? "as the family requires" : var_export($got, true), "\n";
?>
--EXPECTF--
at request start: [] []
bool(false)
login warning as the family writes it: yes
native code is negative: yes
message given: yes
string(0) ""
string(0) ""
module still holds the login error: yes
bool(false)
statement warning: yes
link holds it: yes
prepare goes on: yes
array(0) {
}
string(1) "1"
message: %s
link unchanged: yes
bool(false)
array(0) {
}
string(2) "-1"
string(29) "Failed to fetch error message"
link unchanged: yes
qk_error(null): as the family requires
not a link: supplied resource is not a valid QK-Link resource, as the family requires
