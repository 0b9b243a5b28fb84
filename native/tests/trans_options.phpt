--TEST--
qk_setoption on links and results, and qk_set_object_name_case
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
@qk_exec($l, "DROP TABLE tr_opt");
qk_exec($l, "CREATE TABLE tr_opt (MixedCase INTEGER)");

echo "-- connection attribute: autocommit (102) off, then on\n";
var_dump(qk_setoption($l, 1, 102, 0), qk_autocommit($l));
var_dump(qk_setoption($l, 1, 102, 1), qk_autocommit($l));
echo "-- the attribute number goes as 16 bits: 65638 is 102\n";
var_dump(qk_setoption($l, 1, 65638, 0), qk_autocommit($l));
qk_setoption($l, 1, 102, 1);

echo "-- statement attribute on a result: cursor type (6)\n";
$r = qk_exec($l, "SELECT MixedCase FROM tr_opt");
var_dump(qk_setoption($r, 2, 6, 0));

echo "-- persistent links refuse connection attributes\n";
$p = qk_pconnect($host, $user, $password);
var_dump(qk_setoption($p, 1, 102, 0), qk_autocommit($p));
$pr = qk_exec($p, "SELECT MixedCase FROM tr_opt");
var_dump(qk_setoption($pr, 2, 6, 0));

echo "-- name case\n";
foreach ([0, 1, 2] as $case) {
    var_dump(qk_set_object_name_case($l, $case));
    $r = qk_exec($l, "SELECT MixedCase FROM tr_opt");
    echo qk_field_name($r, 1), "\n";
}
var_dump(qk_set_object_name_case($l, 3), qk_set_object_name_case($l, -1));
$r = qk_exec($l, "SELECT MixedCase FROM tr_opt");
echo qk_field_name($r, 1), "\n";
qk_close($p);
@qk_exec($l, "DROP TABLE tr_opt");
?>
--EXPECTF--
-- connection attribute: autocommit (102) off, then on
bool(true)
int(0)
bool(true)
int(1)
-- the attribute number goes as 16 bits: 65638 is 102
bool(true)
int(0)
-- statement attribute on a result: cursor type (6)
bool(true)
-- persistent links refuse connection attributes

Warning: qk_setoption(): Unable to set option for persistent connection in %s on line %d
bool(false)
int(1)
bool(true)
-- name case
bool(true)
MixedCase
bool(true)
mixedcase
bool(true)
MIXEDCASE

Warning: qk_set_object_name_case(): Invalid argument:'case_sensitive' must be set as QK_LOWERCASE,QK_UPPERCASE or QK_DONOT in %s on line %d

Warning: qk_set_object_name_case(): Invalid argument:'case_sensitive' must be set as QK_LOWERCASE,QK_UPPERCASE or QK_DONOT in %s on line %d
bool(false)
bool(false)
MIXEDCASE
