// Servers on disk: the data root, the server directories below it, the
// server catalog (port, accounts, schemas) and the password hashes. Shared by
// the library and the qkqcl-admin tool.
#ifndef QCL_SERVER_H
#define QCL_SERVER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qcl {

constexpr int default_port = 5236;
constexpr unsigned pbkdf2_iterations = 60000;

// QKQCL_DATA_ROOT, or "/var/lib/qkqcl".
std::string data_root();
// Letters, digits, '.', '-', '_'; no leading '.'; 1 to 128 characters.
bool valid_host_name(const std::string &host);
// Letters, digits, '_', '$', '#'; 1 to 128 characters. Schema and user names.
bool valid_object_name(const std::string &name);

std::string server_directory(const std::string &root, const std::string &host);
std::string catalog_file(const std::string &server_dir);
std::string schema_file(const std::string &server_dir, const std::string &schema);

bool create_server(const std::string &root, const std::string &host, int port, std::string &error);
bool create_schema(const std::string &root, const std::string &host, const std::string &schema,
                   const std::string &owner, std::string &error);
bool create_user(const std::string &root, const std::string &host, const std::string &user,
                 const std::string &password, std::string &error);

enum class login_result { ok, bad_login, no_schema };

struct server_facts {
  int port = default_port;
  std::vector<std::string> schemas;
};

// What reading a server's catalog found: the catalog, no server of that name
// (no catalog file), a catalog the process may not read (the system's
// reason in sys_errno), or a catalog SQLite cannot read (its code in
// sqlite_code).
enum class catalog_status { ok, no_server, unreadable, broken };
struct catalog_result {
  catalog_status status = catalog_status::ok;
  int sys_errno = 0;
  int sqlite_code = 0;
};
// The text of a failed read for a login to `host`: "Server HOST not found",
// or "Cannot open server HOST: " and the reason, which names no path.
std::string catalog_failure_text(const std::string &host, const catalog_result &r);

// The text of the system's reason for errno `e`, without any path.
std::string system_reason(int e);

// Which version of a server's catalog a reader saw: the file, and the
// change counter SQLite keeps in its header (the catalog is written in
// rollback-journal mode, which counts every change there). Equal stamps:
// the same catalog, unchanged.
struct catalog_stamp {
  bool known = false;
  uint64_t dev = 0, ino = 0;
  uint32_t counter = 0;
  // The file's size and time of change as the counter was read; `settled`
  // when that time was already past (no later change can share it).
  int64_t size = 0, mtime_ns = 0;
  bool settled = false;
  bool operator==(const catalog_stamp &o) const {
    return known && o.known && dev == o.dev && ino == o.ino && counter == o.counter;
  }
};
// The catalog's stamp now. Given the stamp seen before, a settled one whose
// file shows the same size and time of change is the stamp still (one stat,
// no read of the file).
catalog_stamp read_catalog_stamp(const std::string &server_dir, const catalog_stamp &seen = catalog_stamp());

// The names SQLite and the client keep for their own schemas, which no
// schema or user may take: MAIN and TEMP (SQLite's names of a connection's
// databases), SYS (the system objects) and QK$NAMES (the names database,
// qcl_names.cc), in any letter case.
bool reserved_schema_name(const std::string &name);

// Reads the port and the schema names of a server.
catalog_result read_server(const std::string &server_dir, server_facts &facts);
// An account as the catalog stores it.
struct account_entry {
  std::string name;  // the stored spelling
  std::string salt;
  unsigned iterations = pbkdf2_iterations;
  std::string hash;
};
// What a login needs of the catalog, read at once: the port and the user's
// entry, if the user has one.
struct login_facts {
  int port = default_port;
  bool found = false;
  account_entry account;
};
catalog_result read_login(const std::string &server_dir, const std::string &user, login_facts &facts);

// Checks a password against an account's entry (nullptr: no such account,
// which costs the same time as a wrong password). Library only.
login_result check_password(const std::string &server_dir, const account_entry *entry, const std::string &password);
// True when the user's schema file exists.
bool has_user_schema(const std::string &server_dir, const std::string &user);

// qkqcl-admin: a new password for an account (new salt), and the removal of
// an account (its schema and the schema's data stay).
bool set_password(const std::string &root, const std::string &host, const std::string &user,
                  const std::string &password, std::string &error);
bool drop_user(const std::string &root, const std::string &host, const std::string &user, std::string &error);

// PBKDF2-HMAC-SHA256 with a 32-byte output; false when libcrypto refuses.
bool pbkdf2_sha256(const std::string &password, const std::string &salt, unsigned iterations, uint8_t out[32]);

}  // namespace qcl

#endif  // QCL_SERVER_H
