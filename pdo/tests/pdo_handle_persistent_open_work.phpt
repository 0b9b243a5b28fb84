--TEST--
PDO_QK: work left open on a persistent connection (manual-commit mode, or the script's own BEGIN) does not reach the next request
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (!getenv('QK_PDO_MODULE')) die('skip run by tools/test only');
if (!function_exists('proc_open')) die('skip proc_open is not available');
if (PHP_VERSION_ID < 50400) die('skip the engine has no built-in web server');
?>
--INI--
pcre.jit=0
--FILE--
<?php
// The built-in web server of the CLI runs one request after another in one
// process, as a web server does: persistent connections outlive each request.
$dir = sys_get_temp_dir() . '/qk-persistent-open-' . uniqid('', true);
mkdir($dir);
file_put_contents("$dir/step.php", '<?php
require ' . var_export(__DIR__ . '/connect.inc', true) . ';
function persistent($dsn, $user, $password) {
    return new PDO("$dsn;schema=SALES", $user, $password,
                   array(PDO::ATTR_PERSISTENT => true, PDO::ATTR_AUTOCOMMIT => false,
                         PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
}
// Another persistent connection (its own key), in autocommit mode.
function persistent_autocommit($dsn, $user, $password) {
    return new PDO("$dsn;schema=SALES", $user, $password,
                   array(PDO::ATTR_PERSISTENT => "autocommit", PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
}
// A connection of its own, in autocommit mode, sees only committed rows.
function names($dsn, $user, $password) {
    $other = new PDO("$dsn;schema=SALES", $user, $password, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
    $names = $other->query("SELECT NAME FROM PPO_T ORDER BY NAME")->fetchAll(PDO::FETCH_COLUMN);
    return "[" . implode(",", $names) . "]";
}
switch ($_GET["step"]) {
    case "create":
        $other = new PDO("$dsn;schema=SALES", $user, $password, array(PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
        try { $other->exec("DROP TABLE PPO_T"); } catch (PDOException $e) {}
        $other->exec("CREATE TABLE PPO_T (NAME VARCHAR(10))");
        echo "created";
        break;
    case "open":
        // Left uncommitted when the script ends.
        $db = persistent($dsn, $user, $password);
        $db->exec("INSERT INTO PPO_T (NAME) VALUES (\'a\')");
        echo "inserted a";
        break;
    case "reuse":
        $db = persistent($dsn, $user, $password);
        echo "sees ", $db->query("SELECT COUNT(*) FROM PPO_T")->fetchColumn(), " rows; ";
        $db->beginTransaction();
        $db->exec("INSERT INTO PPO_T (NAME) VALUES (\'b\')");
        $db->commit();
        // Still in manual-commit mode: this row is left open again.
        $db->exec("INSERT INTO PPO_T (NAME) VALUES (\'c\')");
        echo "committed b, others see ", names($dsn, $user, $password);
        break;
    case "kill":
        // The session dies with work open: the end of the request cannot roll
        // it back, and says nothing.
        $db = persistent($dsn, $user, $password);
        $db->exec("INSERT INTO PPO_T (NAME) VALUES (\'d\')");
        $db->exec("QKTEST KILL SESSION");
        echo "killed";
        break;
    case "after":
        $db = persistent($dsn, $user, $password);
        $db->beginTransaction();
        $db->exec("INSERT INTO PPO_T (NAME) VALUES (\'e\')");
        $db->commit();
        echo "committed e, others see ", names($dsn, $user, $password);
        break;
    case "begin":
        // A transaction the script opens itself, left open when it ends.
        $db = persistent_autocommit($dsn, $user, $password);
        $db->exec("BEGIN");
        $db->exec("INSERT INTO PPO_T (NAME) VALUES (\'f\')");
        echo "began, inserted f";
        break;
    case "after-begin":
        $db = persistent_autocommit($dsn, $user, $password);
        $db->beginTransaction();
        $db->exec("INSERT INTO PPO_T (NAME) VALUES (\'g\')");
        $db->commit();
        $db->exec("INSERT INTO PPO_T (NAME) VALUES (\'h\')");
        echo "committed g, inserted h, others see ", names($dsn, $user, $password);
        break;
}
');

$probe = stream_socket_server('tcp://127.0.0.1:0');
$port = (int)substr(strrchr(stream_socket_get_name($probe, false), ':'), 1);
fclose($probe);

$args = array(PHP_BINARY, '-n');
$pdo = ini_get('extension_dir') . '/pdo.so';
if (is_file($pdo)) $args[] = '-dextension=' . $pdo;
$args[] = '-dextension=' . getenv('QK_PDO_MODULE');
array_push($args, '-S', "127.0.0.1:$port", '-t', $dir);
// exec: the shell becomes the server, which proc_terminate then ends.
$server = proc_open('exec ' . implode(' ', array_map('escapeshellarg', $args)),
                    array(0 => array('pipe', 'r'), 1 => array('file', "$dir/server.log", 'a'), 2 => array('file', "$dir/server.log", 'a')),
                    $pipes);
// Up to a minute: under valgrind the server starts slowly.
for ($i = 0; $i < 1200; $i++) {
    $probe = @fsockopen('127.0.0.1', $port);
    if ($probe) { fclose($probe); break; }
    usleep(50000);
}

foreach (array('create', 'open', 'reuse', 'kill', 'after', 'begin', 'after-begin') as $step) {
    $answer = @file_get_contents("http://127.0.0.1:$port/step.php?step=$step");
    echo "$step: ", $answer === false ? 'no answer' : $answer, "\n";
}

proc_terminate($server);
proc_close($server);
foreach (glob("$dir/*") as $f) unlink($f);
rmdir($dir);
?>
--EXPECT--
create: created
open: inserted a
reuse: sees 0 rows; committed b, others see [b]
kill: killed
after: committed e, others see [b,e]
begin: began, inserted f
after-begin: committed g, inserted h, others see [b,e,g,h]
