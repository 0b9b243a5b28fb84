--TEST--
Catalog functions: only success, success with information and no data make a result; every member shares the rule
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
$members = [
    'qcl_tables' => function () use ($l) { return qk_tables($l); },
    'qcl_columns' => function () use ($l) { return qk_columns($l); },
    'qcl_columnprivileges' => function () use ($l) { return qk_columnprivileges($l, null, 'S', 'T', 'C'); },
    'qcl_foreignkeys' => function () use ($l) { return qk_foreignkeys($l, null, 'S', 'T', '', 'S', 'U'); },
    'qcl_primarykeys' => function () use ($l) { return qk_primarykeys($l, null, 'S', 'T'); },
    'qcl_procedurecolumns' => function () use ($l) { return qk_procedurecolumns($l); },
    'qcl_procedures' => function () use ($l) { return qk_procedures($l); },
    'qcl_specialcolumns' => function () use ($l) { return qk_specialcolumns($l, 1, null, 'S', 'T', 0, 1); },
    'qcl_statistics' => function () use ($l) { return qk_statistics($l, null, 'S', 'T', 1, 0); },
    'qcl_tableprivileges' => function () use ($l) { return qk_tableprivileges($l, null, 'S', 'T'); },
];
foreach ($members as $entry => $call) {
    $seen = [];
    foreach ([0, 1, 100, 99, -2, -1] as $code) {
        putenv("QKQCL_TEST_FAIL=$entry=$code");
        $r = @$call();
        $seen[] = "$code:" . (is_resource($r) ? 'result' : var_export($r, true));
    }
    echo $entry, ' ', implode(' ', $seen), "\n";
}

echo "-- the statement cannot be allocated\n";
putenv('QKQCL_TEST_FAIL=qcl_alloc_stmt=-2');
var_dump(qk_tables($l));
putenv('QKQCL_TEST_FAIL=qcl_alloc_stmt=-1');
var_dump(qk_primarykeys($l, null, 'S', 'T'));
putenv('QKQCL_TEST_FAIL=');

?>
--EXPECTF--
qcl_tables 0:result 1:result 100:result 99:false -2:false -1:false
qcl_columns 0:result 1:result 100:result 99:false -2:false -1:false
qcl_columnprivileges 0:result 1:result 100:result 99:false -2:false -1:false
qcl_foreignkeys 0:result 1:result 100:result 99:false -2:false -1:false
qcl_primarykeys 0:result 1:result 100:result 99:false -2:false -1:false
qcl_procedurecolumns 0:result 1:result 100:result 99:false -2:false -1:false
qcl_procedures 0:result 1:result 100:result 99:false -2:false -1:false
qcl_specialcolumns 0:result 1:result 100:result 99:false -2:false -1:false
qcl_statistics 0:result 1:result 100:result 99:false -2:false -1:false
qcl_tableprivileges 0:result 1:result 100:result 99:false -2:false -1:false
-- the statement cannot be allocated

Warning: qk_tables(): qcl_alloc_stmt error 'Invalid Handle' in %s on line %d
bool(false)

Warning: qk_primarykeys(): SQL error: %STest hook: qcl_alloc_stmt returned -1%S in %s on line %d
bool(false)
