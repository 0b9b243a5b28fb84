// PBKDF2-HMAC-SHA256 (RFC 8018) through OpenSSL's libcrypto, for the salted
// slow hashes of the account store.
#include "qcl_server.h"

#include <openssl/evp.h>

namespace qcl {

bool pbkdf2_sha256(const std::string &password, const std::string &salt, unsigned iterations, uint8_t out[32]) {
  if (iterations == 0 || iterations > (unsigned)INT32_MAX || password.size() > (size_t)INT32_MAX ||
      salt.size() > (size_t)INT32_MAX)
    return false;
  return PKCS5_PBKDF2_HMAC(password.data(), (int)password.size(), reinterpret_cast<const unsigned char *>(salt.data()),
                           (int)salt.size(), (int)iterations, EVP_sha256(), 32, out) == 1;
}

}  // namespace qcl
