--TEST--
qk_connect, qk_pconnect: logins whose host text, user name and password read alike when run together each get their own link and session
--SKIPIF--
<?php require 'skipif.inc';
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
if (!getenv('QKQCL_DATA_ROOT') || !is_executable($admin)) die('skip qkqcl-admin or the data root is not known'); ?>
--FILE--
<?php
require 'connect.inc';

function admin($args, $input = null) {
    $cmd = escapeshellarg(getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin') . " $args 2>&1";
    if ($input !== null) $cmd = 'echo ' . escapeshellarg($input) . " | $cmd";
    exec($cmd, $out, $status);
    if ($status != 0 && strpos(implode("\n", $out), 'exists') === false) echo "qkqcl-admin $args: ", implode("\n", $out), "\n";
}

// Three logins that read "<host>_PKEY_S_pw" when their texts are put
// together with "_": the cut falls between user and password, and between
// host text and user (a second server named "<host>_PKEY").
$logins = array(
    array($host, 'PKEY_S', 'pw'),
    array($host, 'PKEY', 'S_pw'),
    array("{$host}_PKEY", 'S', 'pw'),
);
admin('create-server ' . escapeshellarg("{$host}_PKEY") . ' --port 5236');
foreach ($logins as $login) admin('create-user ' . escapeshellarg($login[0]) . " $login[1]", $login[2]);

function label($login) {
    return str_replace($GLOBALS['host'], 'HOST', $login[0]) . "/$login[1]";
}

// Each account's own schema names its owner.
foreach ($logins as $login) {
    $l = qk_connect($login[0], $login[1], $login[2], true);
    if (!$l) { echo label($login), ": cannot connect: ", qk_error(), "\n"; continue; }
    qk_test_table($l, 'whoami', 'name VARCHAR(40)', array("'" . label($login) . "'"));
    qk_close($l);
}

function persistent_links() {
    ob_start();
    phpinfo(INFO_MODULES);
    preg_match('/Active Persistent Links => (\d+)/', ob_get_clean(), $m);
    return $m[1];
}

// Every login keeps its link open while the next one connects; qk_connect
// gives the request's open link of the same login again.
foreach (array('qk_connect', 'qk_pconnect') as $connect) {
    $links = array();
    foreach ($logins as $i => $login) {
        $links[$i] = $connect($login[0], $login[1], $login[2]);
        $r = $links[$i] ? @qk_query('SELECT name FROM whoami', $links[$i]) : false;
        echo "$connect ", label($login), ": session of ", $r ? qk_result($r, 0) : 'none: ' . qk_error(), "\n";
    }
    $ids = array();
    foreach ($links as $l) $ids[(int)$l] = true;
    echo "$connect: ", count($ids), " resources", $connect == 'qk_pconnect' ? ', ' . persistent_links() . ' persistent links' : '', "\n";
}
?>
--EXPECT--
qk_connect HOST/PKEY_S: session of HOST/PKEY_S
qk_connect HOST/PKEY: session of HOST/PKEY
qk_connect HOST_PKEY/S: session of HOST_PKEY/S
qk_connect: 3 resources
qk_pconnect HOST/PKEY_S: session of HOST/PKEY_S
qk_pconnect HOST/PKEY: session of HOST/PKEY
qk_pconnect HOST_PKEY/S: session of HOST_PKEY/S
qk_pconnect: 3 resources, 3 persistent links
