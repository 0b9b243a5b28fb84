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

enum class login_result { ok, no_server, bad_login, no_schema, io_error };

struct server_facts {
  int port = default_port;
  std::vector<std::string> schemas;
};

// Reads the port and the schema names of a server; false when the server
// does not exist.
bool read_server(const std::string &server_dir, server_facts &facts);
// An account as the catalog stores it.
struct account_entry {
  std::string name;  // the stored spelling
  std::string salt;
  unsigned iterations = pbkdf2_iterations;
  std::string hash;
};

// Reads a user's entry: ok, bad_login (no such user), no_server or io_error.
login_result read_account(const std::string &server_dir, const std::string &user, account_entry &entry);
// Checks a user's password (library only); on success `user` receives the
// stored spelling.
login_result check_account(const std::string &server_dir, std::string &user, const std::string &password);
// True when the user's schema file exists.
bool has_user_schema(const std::string &server_dir, const std::string &user);

// PBKDF2-HMAC-SHA256 with a 32-byte output; false when libcrypto refuses.
bool pbkdf2_sha256(const std::string &password, const std::string &salt, unsigned iterations, uint8_t out[32]);

}  // namespace qcl

#endif  // QCL_SERVER_H
