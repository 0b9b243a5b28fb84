--TEST--
qk: a transaction over two schemas whose commit fails on a full disk (qk_commit, SQL COMMIT) keeps nothing in either; a RELEASE inside the transaction commits nothing and leaves it open; with room again it commits in both
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
if (!getenv('QK_NATIVE_MODULE') || !is_executable($admin)) die('skip run by tools/test only');
// Under valgrind (the engine's allocator off), the children it traces cannot
// run mount, a setuid program.
if (getenv('USE_ZEND_ALLOC') === '0') die('skip mount, a setuid program, does not run under valgrind');
// SQLite3 of the engine, built in or its shared module, checkpoints a schema's log.
$php = escapeshellarg(getenv('TEST_PHP_EXECUTABLE'));
$probe = escapeshellarg('echo class_exists("SQLite3") ? "yes" : "no";');
if (trim(shell_exec("$php -n -r $probe 2>/dev/null")) !== 'yes' &&
    trim(shell_exec("$php -n -dextension=sqlite3 -r $probe 2>/dev/null")) !== 'yes') {
    die('skip the engine has no SQLite3 class to checkpoint a schema log with');
}
$dir = sys_get_temp_dir() . '/qk-mount-probe-' . getmypid();
@mkdir($dir);
exec('mount -t tmpfs -o size=1m tmpfs ' . escapeshellarg($dir) . ' 2>&1', $out, $status);
if ($status == 0) exec('umount -l ' . escapeshellarg($dir));
@rmdir($dir);
if ($status != 0) die('skip cannot mount a small tmpfs here (' . implode(' ', $out) . '; mounting needs root or CAP_SYS_ADMIN)');
?>
--FILE--
<?php
require __DIR__ . '/qk_test.inc';

// A 24 MiB file system of the test's own, with a server "tiny" (user U,
// schemas X and Y); the library reads the data root at each login.
$root = sys_get_temp_dir() . '/qk-full-disk-' . getmypid();
mkdir($root);
exec('mount -t tmpfs -o size=24m,mode=0700 tmpfs ' . escapeshellarg($root) . ' 2>&1', $out, $status);
if ($status != 0) die("cannot mount: " . implode(' ', $out));
$admin = escapeshellarg(getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin') . ' --root ' . escapeshellarg($root);
foreach (array('create-server tiny', 'create-user tiny U', 'create-schema tiny X', 'create-schema tiny Y') as $args) {
    $out = array();
    exec("echo pw | $admin $args 2>&1", $out, $status);
    if ($status != 0) echo "qkqcl-admin $args: ", implode("\n", $out), "\n";
}
$data_root = getenv('QKQCL_DATA_ROOT');
putenv("QKQCL_DATA_ROOT=$root");
$l = qk_connect('tiny', 'U', 'pw');
if (!$l) die("cannot connect: " . qk_errormsg());

function count_of($link, $table) {
    $r = qk_exec($link, "SELECT count(*) FROM $table");
    return $r ? qk_result($r, 1) : 'failed: ' . qk_errormsg($link);
}

// X commits first (it is attached first). Its log is checkpointed, so that
// X's next commit finds room in it, and then the disk is filled to its last
// byte: Y's log has no room to grow.
qk_test_exec($l, 'CREATE TABLE X.T (v BLOB)');
qk_test_exec($l, 'CREATE TABLE Y.T (v BLOB)');
for ($i = 0; $i < 50; $i++) qk_test_exec($l, 'INSERT INTO X.T VALUES (randomblob(4000))');
$php = escapeshellarg(getenv('TEST_PHP_EXECUTABLE'));
$checkpoint = '$db = new SQLite3(' . var_export("$root/tiny/X.db", true) . ');' .
    'var_dump($db->querySingle("PRAGMA wal_checkpoint(PASSIVE)") === 0); $db->close();';
$probe = escapeshellarg('echo class_exists("SQLite3") ? "yes" : "no";');
$sqlite3 = trim(shell_exec("$php -n -r $probe 2>/dev/null")) === 'yes' ? '' : '-dextension=sqlite3';
echo "X's log checkpointed: ", trim(shell_exec("$php -n $sqlite3 -r " . escapeshellarg($checkpoint) . ' 2>&1')), "\n";
$filler = fopen("$root/filler", 'w');
$block = str_repeat('x', 65536);
while (($n = @fwrite($filler, $block)) !== false && $n > 0) {
}
while (($n = @fwrite($filler, 'x')) !== false && $n > 0) {
}
fclose($filler);

foreach (array('qk_commit', 'COMMIT') as $how) {
    echo "== $how\n";
    var_dump(qk_autocommit($l, false));
    qk_test_exec($l, 'INSERT INTO X.T VALUES (randomblob(3000))');
    qk_test_exec($l, 'INSERT INTO Y.T VALUES (randomblob(3000))');
    $done = $how === 'qk_commit' ? @qk_commit($l) : @qk_exec($l, 'COMMIT') !== false;
    echo "committed: ", $done ? "yes" : "no, " . qk_errormsg($l), "\n";
    var_dump(qk_rollback($l), qk_autocommit($l, true));
    echo "rows: X.T ", count_of($l, 'X.T'), ", Y.T ", count_of($l, 'Y.T'), "\n";
}

// Only the statement that ends the transaction commits it: a RELEASE of a
// savepoint inside it commits nothing, and the script ends the transaction.
foreach (array(array('BEGIN', 'SAVEPOINT a', 'RELEASE a'), array('SAVEPOINT o', 'SAVEPOINT a', 'RELEASE SAVEPOINT a')) as $steps) {
    list($open, $inner, $release) = $steps;
    echo "== $open, $inner, $release\n";
    qk_test_exec($l, $open);
    qk_test_exec($l, 'INSERT INTO X.T VALUES (randomblob(3000))');
    qk_test_exec($l, $inner);
    qk_test_exec($l, 'INSERT INTO Y.T VALUES (randomblob(3000))');
    echo "released: ", @qk_exec($l, $release) !== false ? "yes" : "no, " . qk_errormsg($l), "\n";
    echo "rolled back: ", @qk_exec($l, 'ROLLBACK') !== false ? "yes" : "no, " . qk_errormsg($l), "\n";
    echo "rows: X.T ", count_of($l, 'X.T'), ", Y.T ", count_of($l, 'Y.T'), "\n";
}

echo "== with room again\n";
unlink("$root/filler");
var_dump(qk_autocommit($l, false));
qk_test_exec($l, 'INSERT INTO X.T VALUES (randomblob(3000))');
qk_test_exec($l, 'INSERT INTO Y.T VALUES (randomblob(3000))');
var_dump(qk_commit($l));
echo "rows: X.T ", count_of($l, 'X.T'), ", Y.T ", count_of($l, 'Y.T'), "\n";

qk_close($l);
putenv("QKQCL_DATA_ROOT=$data_root");
exec('umount -l ' . escapeshellarg($root));
rmdir($root);
?>
--CLEAN--
<?php
foreach (glob(sys_get_temp_dir() . '/qk-full-disk-*') ?: array() as $root) {
    exec('umount -l ' . escapeshellarg($root) . ' 2>/dev/null');
    @rmdir($root);
}
?>
--EXPECT--
X's log checkpointed: bool(true)
== qk_commit
bool(true)
committed: no, database or disk is full: the transaction was rolled back in every schema it wrote
bool(true)
bool(true)
rows: X.T 50, Y.T 0
== COMMIT
bool(true)
committed: no, database or disk is full: the transaction was rolled back in every schema it wrote
bool(true)
bool(true)
rows: X.T 50, Y.T 0
== BEGIN, SAVEPOINT a, RELEASE a
released: yes
rolled back: yes
rows: X.T 50, Y.T 0
== SAVEPOINT o, SAVEPOINT a, RELEASE SAVEPOINT a
released: yes
rolled back: yes
rows: X.T 50, Y.T 0
== with room again
bool(true)
bool(true)
rows: X.T 51, Y.T 1
