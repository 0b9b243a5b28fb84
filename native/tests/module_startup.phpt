--TEST--
qk: start-up is refused, saying which library and why, without the client library, with one lacking an entry point, and (PHP 7 builds) without the conversion libraries
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_NATIVE_MODULE') || !getenv('QK_LIB_DIR')) die('skip run by tools/test only');
if (getenv('QK_SYSTEM_LIBRARIES')) die('skip needs the client libraries missing, but the system finds installed ones: ' . getenv('QK_SYSTEM_LIBRARIES'));
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

$lib = getenv('QK_LIB_DIR');
$client = qk_test_client_library();
$probe = 'echo extension_loaded("qk") ? "loaded\n" : "not loaded\n";';
$name = QK_TEST_PHP8 ? 'qk' : 'QK';

function outcome($result, $name) {
    list($status, $out) = $result;
    if (preg_match("/Unable to start $name module/", $out)) {
        // The engine's own words, after the module's one reason (shown and
        // logged: each distinct text once).
        preg_match_all("/$name: cannot start: (.*?)(?: in Unknown on line \\d+)?\$/m", $out, $m);
        $why = array_unique($m[1]);
        $rest = trim(preg_replace("/^.*(Unable to start|$name: cannot start).*\$/m", '', $out));
        if ($status === 0 || $rest !== '') return "refused (status $status, also: $rest)";
        return count($why) === 1 ? 'refused: ' . reset($why) : 'refused without one reason: ' . $out;
    }
    return trim($out);
}

function report($label, $result, $name) {
    echo "$label: ", outcome($result, $name), "\n";
}

// Outcomes that differ between the build families.
function report_family($label, $result, $name, $php8, $php7) {
    $got = outcome($result, $name);
    $want = QK_TEST_PHP8 ? $php8 : $php7;
    echo "$label: ", $got === $want ? "as the build family requires" : "$got (expected $want)", "\n";
}

$all = array('libqkqcl.so' => $client, 'libqkutl.so' => "$lib/libqkutl.so",
             'libqkcalc.so' => "$lib/libqkcalc.so", 'libqkdta.so' => "$lib/libqkdta.so");

report('all libraries', qk_test_engine(qk_test_library_dir($all), array(), $probe), $name);

$none = $all;
unset($none['libqkqcl.so']);
report('no client library', qk_test_engine(qk_test_library_dir($none), array(), $probe), $name);

$lacking = getenv('QK_TESTLIB_LACKING_DIR');
$short = $all;
$short['libqkqcl.so'] = "$lacking/libqkqcl.so";
report('client lacking an entry point', qk_test_engine(qk_test_library_dir($short), array(), $probe), $name);

// The PHP 7 builds also bind text-to-number routines; the PHP 8 builds need
// none of these libraries.
$no_utl = $all;
unset($no_utl['libqkutl.so']);
report('no qkutl', qk_test_engine(qk_test_library_dir($no_utl), array(), $probe), $name);

$no_utl_calc = $no_utl;
unset($no_utl_calc['libqkcalc.so']);
report_family('no qkutl, no qkcalc', qk_test_engine(qk_test_library_dir($no_utl_calc), array(), $probe),
              $name, 'loaded', 'refused: libqkcalc.so: cannot open shared object file: No such file or directory');

$no_dta = $all;
unset($no_dta['libqkdta.so']);
report_family('no qkdta', qk_test_engine(qk_test_library_dir($no_dta), array(), $probe),
              $name, 'loaded', 'refused: libqkdta.so: cannot open shared object file: No such file or directory');
?>
--EXPECT--
all libraries: loaded
no client library: refused: libqkqcl.so: cannot open shared object file: No such file or directory
client lacking an entry point: refused: libqkqcl.so: the entry point qcl_tableprivileges is missing
no qkutl: loaded
no qkutl, no qkcalc: as the build family requires
no qkdta: as the build family requires
