<?php
// A first script against the embedded database through the native module.
// tools/demo creates the server "localhost" and the account it uses.
$host = getenv('QK_DEMO_HOST') ?: 'localhost';
$user = getenv('QK_DEMO_USER') ?: 'DEMO';
$password = getenv('QK_DEMO_PASSWORD');

$link = qk_connect($host, $user, $password);
if (!$link) {
    fwrite(STDERR, "cannot connect: " . qk_errormsg() . "\n");
    exit(1);
}

qk_exec($link, "CREATE TABLE IF NOT EXISTS greetings (id INTEGER IDENTITY, lang VARCHAR(8), text VARCHAR(64))");
qk_exec($link, "DELETE FROM greetings");

$insert = qk_prepare($link, "INSERT INTO greetings (lang, text) VALUES (?, ?)");
foreach ([['en', 'Hello, world'], ['fr', 'Bonjour, le monde'], ['de', 'Hallo, Welt']] as $row) {
    qk_execute($insert, $row);
}

$result = qk_exec($link, "SELECT id, lang, text FROM greetings ORDER BY id");
while ($row = qk_fetch_array($result)) {
    printf("%d %s %s\n", $row['id'], $row['lang'], $row['text']);
}
qk_free_result($result);
qk_close($link);
