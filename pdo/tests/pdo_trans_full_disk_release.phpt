--TEST--
PDO_QK: on a full disk, a RELEASE of a savepoint inside a transaction over two schemas commits nothing and leaves the transaction open for the script to end; the RELEASE that ends a transaction SAVEPOINT opened keeps nothing when its commit fails
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
$admin = getenv('QK_LIB_DIR') . '/../bin/qkqcl-admin';
if (!getenv('QK_PDO_MODULE') || !is_executable($admin)) die('skip run by tools/test only');
if (getenv('USE_ZEND_ALLOC') === '0') die('skip mount, a setuid program, does not run under valgrind');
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
require __DIR__ . '/qk.inc';

// A 24 MiB file system of the test's own, with a server "tiny" (user U,
// schemas X and Y); the library reads the data root at each login.
$root = sys_get_temp_dir() . '/qk-pdo-full-disk-' . getmypid();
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
$db = new PDO('qk:host=tiny;port=5236', 'U', 'pw', array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));

function run(PDO $db, $sql) {
    try {
        $db->exec($sql);
        return "ran";
    } catch (PDOException $e) {
        $parts = pdoqk_parse_error((string)$e->errorInfo[2]);
        return "failed, " . ($parts ? $parts['message'] : $e->errorInfo[2]);
    }
}
function rows(PDO $db) {
    return "X.T " . $db->query('SELECT count(*) FROM X.T')->fetchColumn() . ", Y.T " .
        $db->query('SELECT count(*) FROM Y.T')->fetchColumn();
}

// X commits first (it is attached first). Its log is checkpointed, so that
// X's next commit finds room in it, and then the disk is filled to its last
// byte: Y's log has no room to grow.
$db->exec('CREATE TABLE X.T (v BLOB)');
$db->exec('CREATE TABLE Y.T (v BLOB)');
for ($i = 0; $i < 50; $i++) $db->exec('INSERT INTO X.T VALUES (randomblob(4000))');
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

foreach (array(array('beginTransaction', 'SAVEPOINT a', 'RELEASE a', 'rollBack'),
               array('SAVEPOINT o', 'SAVEPOINT a', 'RELEASE SAVEPOINT a', 'ROLLBACK'),
               array('SAVEPOINT o', 'SAVEPOINT a', 'RELEASE a', 'RELEASE o')) as $steps) {
    list($open, $inner, $release, $end) = $steps;
    echo "== $open, $inner, $release, $end\n";
    if ($open === 'beginTransaction') $db->beginTransaction(); else $db->exec($open);
    $db->exec('INSERT INTO X.T VALUES (randomblob(3000))');
    $db->exec($inner);
    $db->exec('INSERT INTO Y.T VALUES (randomblob(3000))');
    echo "$release: ", run($db, $release), "\n";
    // (PDO's own flag follows beginTransaction() only.)
    if ($open === 'beginTransaction') echo "in a transaction: ", var_export($db->inTransaction(), true), "\n";
    echo "$end: ", $end === 'rollBack' ? var_export($db->rollBack(), true) : run($db, $end), "\n";
    echo "rows: ", rows($db), "\n";
}

$db = null;
putenv("QKQCL_DATA_ROOT=$data_root");
exec('umount -l ' . escapeshellarg($root));
rmdir($root);
?>
--CLEAN--
<?php
foreach (glob(sys_get_temp_dir() . '/qk-pdo-full-disk-*') ?: array() as $root) {
    exec('umount -l ' . escapeshellarg($root) . ' 2>/dev/null');
    @rmdir($root);
}
?>
--EXPECT--
X's log checkpointed: bool(true)
== beginTransaction, SAVEPOINT a, RELEASE a, rollBack
RELEASE a: ran
in a transaction: true
rollBack: true
rows: X.T 50, Y.T 0
== SAVEPOINT o, SAVEPOINT a, RELEASE SAVEPOINT a, ROLLBACK
RELEASE SAVEPOINT a: ran
ROLLBACK: ran
rows: X.T 50, Y.T 0
== SAVEPOINT o, SAVEPOINT a, RELEASE a, RELEASE o
RELEASE a: ran
RELEASE o: failed, database or disk is full: the transaction was rolled back in every schema it wrote
rows: X.T 50, Y.T 0
