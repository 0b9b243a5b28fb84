--TEST--
PDO_QK
--SKIPIF--
<?php if (!extension_loaded('pdo_qk')) die('skip the qk PDO driver is not loaded'); ?>
--REDIRECTTEST--
# The engine's own shared PDO tests (ext/pdo/tests of its source), as
# pdo/suite/prepare copied them, against the test server of this run.
return array(
    'ENV' => array(
        'PDOTEST_DSN' => 'qk:host=' . getenv('QK_TEST_HOST') . ';port=5236',
        'PDOTEST_USER' => getenv('QK_TEST_USER'),
        'PDOTEST_PASS' => getenv('QK_TEST_PASSWORD'),
    ),
    'TESTS' => getenv('QK_SUITE_TESTS'),
);
