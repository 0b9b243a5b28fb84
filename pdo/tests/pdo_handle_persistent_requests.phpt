--TEST--
PDO_QK: a persistent connection serves later requests, and a dead one is logged in again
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
$dir = sys_get_temp_dir() . '/qk-persistent-' . uniqid('', true);
mkdir($dir);
file_put_contents("$dir/step.php", '<?php
require ' . var_export(__DIR__ . '/connect.inc', true) . ';
$db = new PDO("$dsn;schema=SALES", $user, $password,
              array(PDO::ATTR_PERSISTENT => true, PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION));
switch ($_GET["step"]) {
    case "create":
        $db->exec("CREATE TABLE PPR_T (ID INTEGER IDENTITY(1,1), NAME VARCHAR(10))");
        $db->exec("INSERT INTO PPR_T (NAME) VALUES (\'a\')");
        echo "inserted, last id ", $db->lastInsertId();
        break;
    case "reuse":
        // The identity of the last insert belongs to the session: still there.
        echo "last id ", $db->lastInsertId();
        break;
    case "kill":
        $db->exec("QKTEST KILL SESSION");
        echo "killed";
        break;
    case "after":
        // Logged in again, in a new session, with the schema made current again.
        echo "rows ", $db->query("SELECT COUNT(*) FROM PPR_T")->fetchColumn(), ", last id ", $db->lastInsertId();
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

foreach (array('create', 'reuse', 'kill', 'after') as $step) {
    $answer = @file_get_contents("http://127.0.0.1:$port/step.php?step=$step");
    echo "$step: ", $answer === false ? 'no answer' : $answer, "\n";
}

proc_terminate($server);
proc_close($server);
foreach (glob("$dir/*") as $f) unlink($f);
rmdir($dir);
?>
--EXPECT--
create: inserted, last id 1
reuse: last id 1
kill: killed
after: rows 1, last id 0
