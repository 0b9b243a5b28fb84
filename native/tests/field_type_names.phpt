--TEST--
Type names of the description (qk_fetch_field) beside the client's names (qk_field_type), one column per SQL type
--SKIPIF--
<?php if (!extension_loaded('qk')) die('skip qk extension not loaded'); ?>
--FILE--
<?php
require __DIR__ . '/connect.inc';
$l = qk_connect($host, $user, $password);
$types = ['CHAR(2)', 'VARCHAR(4)', 'BIT', 'TINYINT', 'SMALLINT', 'INTEGER', 'BIGINT', 'DECIMAL(5,1)',
    'REAL', 'DOUBLE', 'BLOB', 'DATE', 'TIME', 'TIMESTAMP', 'BINARY(4)', 'VARBINARY(4)', 'CLOB',
    'INTERVAL YEAR', 'INTERVAL MONTH', 'INTERVAL DAY', 'INTERVAL HOUR', 'INTERVAL MINUTE',
    'INTERVAL SECOND', 'INTERVAL YEAR TO MONTH', 'INTERVAL DAY TO HOUR', 'INTERVAL DAY TO MINUTE',
    'INTERVAL DAY TO SECOND', 'INTERVAL HOUR TO MINUTE', 'INTERVAL HOUR TO SECOND',
    'INTERVAL MINUTE TO SECOND', 'TIME WITH TIME ZONE', 'TIMESTAMP WITH TIME ZONE'];
$columns = [];
foreach ($types as $i => $type) {
    $columns[] = "c$i $type";
}
@qk_exec($l, "DROP TABLE ftn_t");
qk_exec($l, "CREATE TABLE ftn_t (" . implode(', ', $columns) . ")");
$r = qk_exec($l, "SELECT * FROM ftn_t");
foreach ($types as $i => $type) {
    printf("%-26s %-24s %s\n", $type, qk_fetch_field($r, $i)->type, qk_field_type($r, $i + 1));
}
qk_exec($l, "DROP TABLE ftn_t");
?>
--EXPECT--
CHAR(2)                    CHAR                     CHAR
VARCHAR(4)                 VARCHAR                  VARCHAR
BIT                        BIT                      BIT
TINYINT                    TINYINT                  TINYINT
SMALLINT                   SMALLINT                 SMALLINT
INTEGER                    INTEGER                  INTEGER
BIGINT                     BIGINT                   BIGINT
DECIMAL(5,1)               DECIMAL                  DECIMAL
REAL                       FLOAT                    FLOAT
DOUBLE                     DOUBLE                   DOUBLE
BLOB                       BLOB                     BLOB
DATE                       DATE                     DATE
TIME                       TIME                     TIME
TIMESTAMP                  DATETIME                 TIMESTAMP
BINARY(4)                  BINARY                   BINARY
VARBINARY(4)               VARBINARY                VARBINARY
CLOB                       TEXT                     CLOB
INTERVAL YEAR              INTERVAL YEAR            INTERVAL YEAR
INTERVAL MONTH             INTERVAL MONTH           INTERVAL MONTH
INTERVAL DAY               INTERVAL DAY             INTERVAL DAY
INTERVAL HOUR              INTERVAL HOUR            INTERVAL HOUR
INTERVAL MINUTE            INTERVAL MINUTE          INTERVAL MINUTE
INTERVAL SECOND            INTERVAL SECOND          INTERVAL SECOND
INTERVAL YEAR TO MONTH     INTERVAL YEAR MONTH      INTERVAL YEAR TO MONTH
INTERVAL DAY TO HOUR       INTERVAL DAY HOUR        INTERVAL DAY TO HOUR
INTERVAL DAY TO MINUTE     INTERVAL DAY MINUTE      INTERVAL DAY TO MINUTE
INTERVAL DAY TO SECOND     INTERVAL DAY SECOND      INTERVAL DAY TO SECOND
INTERVAL HOUR TO MINUTE    INTERVAL HOUR MINUTE     INTERVAL HOUR TO MINUTE
INTERVAL HOUR TO SECOND    INTERVAL HOUR SECOND     INTERVAL HOUR TO SECOND
INTERVAL MINUTE TO SECOND  INTERVAL MINUTE SECOND   INTERVAL MINUTE TO SECOND
TIME WITH TIME ZONE        UNSUPPORTED DATA TYPE    TIME WITH TIME ZONE
TIMESTAMP WITH TIME ZONE   UNSUPPORTED DATA TYPE    TIMESTAMP WITH TIME ZONE