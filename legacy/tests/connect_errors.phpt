--TEST--
qk_connect: missing settings, refused logins, lengths, ports and schemas
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
var_dump(qk_connect($host));
var_dump(qk_connect($host, $user, 'wrong password'), qk_errno() < 0, strlen(qk_error()) > 0);
var_dump(qk_connect(str_repeat('h', 129), $user, $password));
var_dump(qk_connect($host, str_repeat('u', 129), $password));
var_dump(qk_connect($host, $user, str_repeat('p', 129)));
var_dump(qk_connect("$host:5236:a b", $user, $password));
var_dump(qk_connect("$host:5236:", $user, $password));
// A port beyond 16 bits is refused, not taken modulo 65536.
var_dump(qk_connect("$host:70000", $user, $password));
var_dump(qk_connect("$host:-1", $user, $password));
// A 128-character server text is taken (and refused by the server).
var_dump(qk_connect(str_repeat('h', 128), $user, $password), qk_errno() < 0);
// A zero byte would log in (or find a persistent link) with less than given.
$p = qk_pconnect($host, $user, $password);
var_dump(qk_connect("$host\0x", $user, $password), qk_connect($host, "$user\0x", $password),
         qk_pconnect($host, $user, "$password\0x"));
var_dump(qk_connect(1, 2, 3, 4, 5, 6));
var_dump(is_resource(qk_connect("$host:5236", $user, $password)));
?>
--EXPECTF--
Warning: %s(): Not enough parameters to connect to the server in %s on line %d
bool(false)
bool(false)
bool(true)
bool(true)

Warning: %s(): Invaild host length in %s on line %d
bool(false)

Warning: %s(): Invaild user name length in %s on line %d
bool(false)

Warning: %s(): Invaild password length in %s on line %d
bool(false)

Warning: %s(): Invaild schema length in %s on line %d
bool(false)

Warning: %s(): Invaild schema length in %s on line %d
bool(false)

Warning: %s(): Invalid port: must be between 0 and 65535 in %s on line %d
bool(false)

Warning: %s(): Invalid port: must be between 0 and 65535 in %s on line %d
bool(false)
bool(false)
bool(true)

Warning: %s(): The host text holds a zero byte in %s on line %d

Warning: %s(): The user name holds a zero byte in %s on line %d

Warning: %s(): The password holds a zero byte in %s on line %d
bool(false)
bool(false)
bool(false)

Warning: Wrong parameter count for %s() in %s on line %d
NULL
bool(true)
