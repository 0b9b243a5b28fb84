--TEST--
qk: the password given to qk_connect and qk_pconnect is hidden in stack traces (PHP 8.2 and later)
--SKIPIF--
<?php
require __DIR__ . '/skipif.inc';
if (PHP_VERSION_ID < 80200) die('skip parameters are marked sensitive from PHP 8.2 on');
?>
--INI--
zend.exception_ignore_args=0
--FILE--
<?php
require __DIR__ . '/connect.inc';

// The usual handler that turns warnings into exceptions.
set_error_handler(function ($no, $message, $file, $line) {
    throw new ErrorException($message, 0, $no, $file, $line);
});

foreach (array('qk_connect', 'qk_pconnect') as $f) {
    try {
        $f($host, $user, 'WrongSecret_123');
        echo "$f: connected?\n";
    } catch (ErrorException $e) {
        $trace = $e->getTraceAsString();
        echo "$f: ", strpos($trace, 'WrongSecret_123') === false ? "password hidden" : "password shown", "\n";
        echo "  ", preg_match("/$f\\('[^']*', '[^']*', Object\\(SensitiveParameterValue\\)\\)/", $trace) ? "marked as sensitive" : $trace, "\n";
        $args = $e->getTrace()[1]['args'];
        echo "  argument: ", is_object($args[2]) ? get_class($args[2]) : gettype($args[2]), "\n";
    }
}
?>
--EXPECT--
qk_connect: password hidden
  marked as sensitive
  argument: SensitiveParameterValue
qk_pconnect: password hidden
  marked as sensitive
  argument: SensitiveParameterValue
