// qkqcl-admin: creates servers, users and schemas under the data root, and
// changes or removes accounts.
//   qkqcl-admin [--root DIR] create-server HOST [--port N]
//   qkqcl-admin [--root DIR] create-user HOST USER      (password: first line of stdin)
//   qkqcl-admin [--root DIR] set-password HOST USER     (password: first line of stdin)
//   qkqcl-admin [--root DIR] drop-user HOST USER        (the user's schema stays)
//   qkqcl-admin [--root DIR] create-schema HOST SCHEMA
#include "qcl_server.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// Parses an optional --root, then one subcommand and its operands, and passes each to the matching
// qcl call together with the data root, reporting that call's error text through fail. The exit
// status is 0 on success, 1 when a qcl call or the port check fails, and 2 from usage for any
// malformed command line. For create-user and set-password, the password is the first line of
// standard input, with trailing carriage returns and newlines removed, and its buffer is zeroed
// once the call returns.
int usage() {
  std::fprintf(stderr,
               "usage: qkqcl-admin [--root DIR] create-server HOST [--port N]\n"
               "       qkqcl-admin [--root DIR] create-user HOST USER   (password on the first line of stdin)\n"
               "       qkqcl-admin [--root DIR] set-password HOST USER  (password on the first line of stdin)\n"
               "       qkqcl-admin [--root DIR] drop-user HOST USER     (the user's schema and its data stay)\n"
               "       qkqcl-admin [--root DIR] create-schema HOST SCHEMA\n"
               "The data root defaults to $QKQCL_DATA_ROOT, else /var/lib/qkqcl.\n");
  return 2;
}

int fail(const std::string &what, const std::string &error) {
  std::fprintf(stderr, "qkqcl-admin: %s: %s\n", what.c_str(), error.c_str());
  return 1;
}

// Accepts only a whole decimal number from 1 to 65535, so "80x", "" and "0" are all rejected and
// port keeps its earlier value.
bool parse_port(const char *text, int &port) {
  char *end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 1 || v > 65535) return false;
  port = (int)v;
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  std::string root = qcl::data_root();
  int i = 1;
  // --root is recognized only as the first argument and needs a nonempty value; otherwise the root
  // from qcl::data_root stays.
  if (i < argc && std::strcmp(argv[i], "--root") == 0) {
    if (i + 1 >= argc || argv[i + 1][0] == '\0') return usage();
    root = argv[i + 1];
    i += 2;
  }
  if (i >= argc) return usage();
  std::string command = argv[i++];
  std::string error;
  if (command == "create-server") {
    if (i >= argc) return usage();
    std::string host = argv[i++];
    int port = qcl::default_port;
    if (i < argc) {
      // The only tail accepted is exactly "--port N"; any other extra argument, or anything after
      // N, goes to usage.
      if (std::strcmp(argv[i], "--port") != 0 || i + 2 != argc) return usage();
      if (!parse_port(argv[i + 1], port)) return fail("create-server", "invalid port (1 to 65535)");
    }
    if (!qcl::create_server(root, host, port, error)) return fail("create-server " + host, error);
    return 0;
  }
  if (command == "create-user" || command == "set-password") {
    if (i + 2 != argc) return usage();
    std::string host = argv[i], user = argv[i + 1];
    std::string password;
    // This fails only when standard input is empty: a last line without a newline is still read,
    // and an empty first line passes an empty password on.
    if (!std::getline(std::cin, password) && password.empty())
      return fail(command + " " + user, "no password given on standard input");
    while (!password.empty() && (password.back() == '\r' || password.back() == '\n')) password.pop_back();
    bool ok = command == "create-user" ? qcl::create_user(root, host, user, password, error)
                                       : qcl::set_password(root, host, user, password, error);
    // The characters are zeroed before either exit path, whether the call succeeded or not.
    std::fill(password.begin(), password.end(), '\0');
    if (!ok) return fail(command + " " + user, error);
    return 0;
  }
  if (command == "drop-user") {
    if (i + 2 != argc) return usage();
    if (!qcl::drop_user(root, argv[i], argv[i + 1], error)) return fail("drop-user " + std::string(argv[i + 1]), error);
    return 0;
  }
  if (command == "create-schema") {
    if (i + 2 != argc) return usage();
    if (!qcl::create_schema(root, argv[i], argv[i + 1], "", error))
      return fail("create-schema " + std::string(argv[i + 1]), error);
    return 0;
  }
  // Any command not matched above prints usage and exits with 2.
  return usage();
}
