-- The catalog of a server made by qkqcl-admin before the account store used
-- libcrypto (dumped as SQL): server "oldhost" on port 5240, user OLDUSER with
-- the password "Old p4ss-word". Logins against it must keep working.
BEGIN TRANSACTION;
CREATE TABLE schemas(name TEXT PRIMARY KEY COLLATE NOCASE, owner TEXT);
INSERT INTO "schemas" VALUES('OLDUSER','OLDUSER');
CREATE TABLE server(key TEXT PRIMARY KEY, value TEXT);
INSERT INTO "server" VALUES('port','5240');
CREATE TABLE users(name TEXT PRIMARY KEY COLLATE NOCASE, salt BLOB NOT NULL, iterations INTEGER NOT NULL, hash BLOB NOT NULL);
INSERT INTO "users" VALUES('OLDUSER',X'4484D0EEEFDBF76729E4EA1D7192F208',60000,X'DB066F021272B40C5E970ABA344EC0AB5CD5A1BC9C27A97A6164CEF3887E0A88');
COMMIT;
