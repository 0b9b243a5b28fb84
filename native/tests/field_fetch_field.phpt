--TEST--
qk_fetch_field with its field cursor; qk_field_num takes the last of two names alike
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
@qk_exec($l, "DROP TABLE ff_t");
qk_exec($l, "CREATE TABLE ff_t (k INTEGER IDENTITY NOT NULL, txt CLOB, v VARCHAR(12))");
qk_exec($l, "INSERT INTO ff_t (txt, v) VALUES ('hello', NULL)");

function show($f) {
    if ($f === false) {
        echo "false\n";
        return;
    }
    printf("%s: type=%s length=%d table=%s auto_uniq=%d max_length=%d not_null=%d numeric=%d blob=%d unsigned=%d\n",
        $f->name, $f->type, $f->length, $f->table, $f->auto_uniq, $f->max_length, $f->not_null,
        $f->numeric, $f->blob, $f->unsigned);
}

$r = qk_exec($l, "SELECT k, txt, v FROM ff_t");
// Without an offset the cursor moves on: 0, 1, 2, then nothing.
for ($i = 0; $i < 4; $i++) {
    show(qk_fetch_field($r));
}
// An explicit offset moves the cursor too.
show(qk_fetch_field($r, 1));
show(qk_fetch_field($r));
show(qk_fetch_field($r, 3));
show(qk_fetch_field($r, -2));
// After a fetch, length is the length of the row's value, -1 for NULL.
qk_fetch_row($r);
show(qk_fetch_field($r, 2));

$r = qk_exec($l, "SELECT k AS ID, v AS id FROM ff_t");
var_dump(qk_field_num($r, 'Id'));
@qk_exec($l, "DROP TABLE ff_t");
?>
--EXPECTF--
k: type=INTEGER length=10 table=ff_t auto_uniq=1 max_length=10 not_null=1 numeric=1 blob=-1 unsigned=-1
txt: type=TEXT length=2147483647 table=ff_t auto_uniq=-1 max_length=4096 not_null=-1 numeric=-1 blob=1 unsigned=-1
v: type=VARCHAR length=12 table=ff_t auto_uniq=-1 max_length=12 not_null=-1 numeric=-1 blob=-1 unsigned=-1
false
txt: type=TEXT length=2147483647 table=ff_t auto_uniq=-1 max_length=4096 not_null=-1 numeric=-1 blob=1 unsigned=-1
v: type=VARCHAR length=12 table=ff_t auto_uniq=-1 max_length=12 not_null=-1 numeric=-1 blob=-1 unsigned=-1
false
false
v: type=VARCHAR length=-1 table=ff_t auto_uniq=-1 max_length=12 not_null=-1 numeric=-1 blob=-1 unsigned=-1
int(2)
