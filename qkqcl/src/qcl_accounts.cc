// Password checks at login. The slow hash (PBKDF2, see qcl_pbkdf2.cc) runs
// for every login that this process has not seen succeed; after a successful
// login the process remembers, per account, only a keyed digest (HMAC-SHA256
// under a random key made once per process) of the account's catalog entry
// and the password. The same password on the same unchanged entry gives the
// same digest and passes without the slow hash; any other password, or an
// entry changed since (new salt, hash or iteration count), goes the slow way
// again. No password and no value that would let another password pass is
// kept.
#include "qcl_internal.h"
#include "qcl_server.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>

namespace qcl {

namespace {

constexpr size_t digest_size = 32;
constexpr size_t max_remembered = 256;  // accounts; the oldest is forgotten first

struct remembered_login {
  std::string account;  // server directory and the account's stored name
  unsigned char digest[digest_size];
};

struct login_memory {
  std::mutex mu;
  bool keyed = false;
  unsigned char key[digest_size];
  std::vector<remembered_login> logins;
};

// Never destroyed: engine threads may log in while the process exits.
login_memory &memory() {
  static login_memory *m = new login_memory();
  return *m;
}

void append_field(std::string &out, const std::string &field) {
  uint64_t n = field.size();
  out.append(reinterpret_cast<const char *>(&n), sizeof n);
  out.append(field);
}

std::string account_key(const std::string &server_dir, const account_entry &entry) {
  std::string key;
  append_field(key, server_dir);
  append_field(key, entry.name);
  return key;
}

// The digest of a login: every field of the catalog entry and the password,
// each with its length. False when there is no key.
bool login_digest(login_memory &m, const std::string &account, const account_entry &entry,
                  const std::string &password, unsigned char out[digest_size]) {
  if (!m.keyed) return false;
  std::string message;
  message.reserve(account.size() + entry.salt.size() + entry.hash.size() + password.size() + 48);
  append_field(message, account);
  append_field(message, entry.salt);
  append_field(message, std::to_string(entry.iterations));
  append_field(message, entry.hash);
  append_field(message, password);
  unsigned int length = 0;
  bool ok = HMAC(EVP_sha256(), m.key, (int)sizeof m.key, reinterpret_cast<const unsigned char *>(message.data()),
                 message.size(), out, &length) != nullptr &&
            length == digest_size;
  OPENSSL_cleanse(&message[0], message.size());
  return ok;
}

// Makes the process key once; without random bytes nothing is remembered.
void make_key(login_memory &m) {
  if (!m.keyed && RAND_bytes(m.key, (int)sizeof m.key) == 1) m.keyed = true;
}

bool remembered(const std::string &server_dir, const account_entry &entry, const std::string &password) {
  login_memory &m = memory();
  std::string account = account_key(server_dir, entry);
  std::lock_guard<std::mutex> lock(m.mu);
  auto it = std::find_if(m.logins.begin(), m.logins.end(),
                         [&](const remembered_login &r) { return r.account == account; });
  if (it == m.logins.end()) return false;
  unsigned char digest[digest_size];
  if (!login_digest(m, account, entry, password, digest)) return false;
  bool same = CRYPTO_memcmp(digest, it->digest, digest_size) == 0;
  OPENSSL_cleanse(digest, sizeof digest);
  return same;
}

void remember(const std::string &server_dir, const account_entry &entry, const std::string &password) {
  login_memory &m = memory();
  std::string account = account_key(server_dir, entry);
  std::lock_guard<std::mutex> lock(m.mu);
  make_key(m);
  remembered_login r;
  r.account = account;
  if (!login_digest(m, account, entry, password, r.digest)) return;
  m.logins.erase(std::remove_if(m.logins.begin(), m.logins.end(),
                                [&](const remembered_login &x) { return x.account == account; }),
                 m.logins.end());
  if (m.logins.size() >= max_remembered) m.logins.erase(m.logins.begin());
  m.logins.push_back(std::move(r));
}

// The slow check: the stored hash against PBKDF2 of the password. Test
// builds can make it fail (QKQCL_TEST_FAIL="slow_password_hash=-1"), which
// shows whether a login went the fast way.
bool slow_check(const account_entry &entry, const std::string &password) {
  uint8_t computed[32];
  bool ok = pbkdf2_sha256(password, entry.salt, entry.iterations, computed) && entry.hash.size() == sizeof computed &&
            CRYPTO_memcmp(computed, entry.hash.data(), sizeof computed) == 0;
  OPENSSL_cleanse(computed, sizeof computed);
  qcl_return_code hooked;
  if (test_hook("slow_password_hash", 0, nullptr, &hooked)) return false;
  return ok;
}

}  // namespace

login_result check_password(const std::string &server_dir, const account_entry *entry, const std::string &password) {
  if (entry == nullptr) {
    // An unknown user costs the same time as a wrong password.
    account_entry none;
    none.salt.assign(16, '\0');
    none.hash.assign(32, '\0');
    slow_check(none, password);
    return login_result::bad_login;
  }
  if (!remembered(server_dir, *entry, password)) {
    if (!slow_check(*entry, password)) return login_result::bad_login;
    remember(server_dir, *entry, password);
  }
  if (!has_user_schema(server_dir, entry->name)) return login_result::no_schema;
  return login_result::ok;
}

}  // namespace qcl
