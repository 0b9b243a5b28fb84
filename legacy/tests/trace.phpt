--TEST--
qk_php_debug and the trace of queries: lines, modes, private file, no links followed
--SKIPIF--
<?php require 'skipif.inc'; ?>
--FILE--
<?php
require 'connect.inc';
// The file lies in the process's current directory (the test runner's
// scratch folder).
@unlink('qk_debug_php.txt');
var_dump(qk_php_debug('one'), qk_php_debug("two\0cut", 1));
var_dump(str_replace("\r\n", '|', file_get_contents('qk_debug_php.txt')), decoct(fileperms('qk_debug_php.txt') & 0777));
$l = qk_test_connect();
qk_query('SELECT 1', $l);
qk_unbuffered_query('SELECT 2', $l);
qk_php_debug('three', 2);
var_dump(str_replace("\r\n", '|', file_get_contents('qk_debug_php.txt')));
qk_php_debug('four', 1, 0);
qk_query('SELECT 3', $l);
var_dump(str_replace("\r\n", '|', file_get_contents('qk_debug_php.txt')));
var_dump(qk_php_debug(), qk_php_debug(1, 2, 3, 4));
qk_query('SELECT 4', $l);
var_dump(str_replace("\r\n", '|', file_get_contents('qk_debug_php.txt')));
// A symbolic link in its place is never followed.
unlink('qk_debug_php.txt');
file_put_contents('target', 'keep');
symlink('target', 'qk_debug_php.txt');
qk_php_debug('five', 3);
var_dump(file_get_contents('target'));
unlink('qk_debug_php.txt'); unlink('target');
?>
--EXPECT--
NULL
NULL
string(8) "one|two|"
string(3) "600"
string(6) "three|"
string(11) "three|four|"
bool(true)
bool(true)
string(11) "three|four|"
string(4) "keep"
