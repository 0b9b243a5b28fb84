// SHA-256, HMAC-SHA256 and PBKDF2-HMAC-SHA256 (FIPS 180-4, RFC 2104,
// RFC 8018), for the salted slow hashes of the account store.
#include "qcl_server.h"

#include <cstring>

namespace qcl {

namespace {

// One constant per round, read as K[i] in the 64-round loop of compress.
const uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Callers pass n from 2 to 25; an n of 0 would shift a 32-bit value by 32, which C++ leaves
// undefined.
inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Streaming hash state: init first, then any number of update calls, then finish once.
struct sha256_ctx {
  uint32_t h[8];
  uint8_t block[64];
  // Bytes waiting in block, 0 to 63 between calls, because a block is compressed the moment it
  // fills.
  size_t used;
  // Bytes fed so far; once finish runs, its padding bytes are counted here too.
  uint64_t total;
};

void compress(uint32_t h[8], const uint8_t *p) {
  uint32_t w[64];
  for (int i = 0; i < 16; i++)
    w[i] = (uint32_t)p[4 * i] << 24 | (uint32_t)p[4 * i + 1] << 16 | (uint32_t)p[4 * i + 2] << 8 | p[4 * i + 3];
  for (int i = 16; i < 64; i++) {
    uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
  for (int i = 0; i < 64; i++) {
    uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
    uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    hh = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // The block's result is added onto the chained state, not stored in place of it.
  h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += hh;
}

void init(sha256_ctx &c) {
  static const uint32_t iv[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::memcpy(c.h, iv, sizeof iv);
  c.used = 0;
  c.total = 0;
}

void update(sha256_ctx &c, const uint8_t *p, size_t n) {
  c.total += n;
  while (n > 0) {
    // Copies at most the block's free room on each turn: 100 bytes with used = 10 take 54,
    // compress, then take the last 46.
    size_t take = 64 - c.used < n ? 64 - c.used : n;
    std::memcpy(c.block + c.used, p, take);
    c.used += take;
    p += take;
    n -= take;
    if (c.used == 64) {
      compress(c.h, c.block);
      c.used = 0;
    }
  }
}

void finish(sha256_ctx &c, uint8_t out[32]) {
  // Taken before padding, since the padding updates below raise total as well.
  uint64_t bits = c.total * 8;
  uint8_t pad = 0x80;
  update(c, &pad, 1);
  uint8_t zero = 0;
  while (c.used != 56) update(c, &zero, 1);
  uint8_t len[8];
  for (int i = 0; i < 8; i++) len[i] = (uint8_t)(bits >> (56 - 8 * i));
  update(c, len, 8);
  for (int i = 0; i < 8; i++) {
    out[4 * i] = (uint8_t)(c.h[i] >> 24);
    out[4 * i + 1] = (uint8_t)(c.h[i] >> 16);
    out[4 * i + 2] = (uint8_t)(c.h[i] >> 8);
    out[4 * i + 3] = (uint8_t)c.h[i];
  }
}

// HMAC key states after the inner and outer pads, reused for every block.
struct hmac_key {
  sha256_ctx inner, outer;
};

// Keys over 64 bytes are hashed down to 32; either way kb is zero-filled out to 64 bytes.
void hmac_init(hmac_key &k, const uint8_t *key, size_t key_len) {
  uint8_t kb[64] = {0};
  if (key_len > 64) {
    sha256_ctx c;
    init(c);
    update(c, key, key_len);
    finish(c, kb);
  } else {
    std::memcpy(kb, key, key_len);
  }
  uint8_t ipad[64], opad[64];
  for (int i = 0; i < 64; i++) {
    ipad[i] = kb[i] ^ 0x36;
    opad[i] = kb[i] ^ 0x5c;
  }
  // Each state has absorbed exactly one 64-byte block, so used is 0 and it can be copied for each
  // message.
  init(k.inner);
  update(k.inner, ipad, 64);
  init(k.outer);
  update(k.outer, opad, 64);
  std::memset(kb, 0, sizeof kb);
}

void hmac(const hmac_key &k, const uint8_t *msg, size_t n, uint8_t out[32]) {
  // Works on a copy, so the stored key states stay untouched and one hmac_key serves many
  // messages.
  sha256_ctx c = k.inner;
  update(c, msg, n);
  uint8_t inner[32];
  finish(c, inner);
  c = k.outer;
  update(c, inner, 32);
  finish(c, out);
}

}  // namespace

void sha256(const void *data, size_t n, uint8_t out[32]) {
  sha256_ctx c;
  init(c);
  update(c, static_cast<const uint8_t *>(data), n);
  finish(c, out);
}

void pbkdf2_sha256(const std::string &password, const std::string &salt, unsigned iterations,
                   uint8_t out[32]) {
  hmac_key k;
  hmac_init(k, reinterpret_cast<const uint8_t *>(password.data()), password.size());
  std::string first = salt;
  first.append("\0\0\0\1", 4);  // block index 1: one 32-byte block is all we need
  uint8_t u[32], t[32];
  hmac(k, reinterpret_cast<const uint8_t *>(first.data()), first.size(), u);
  std::memcpy(t, u, 32);
  // An iterations value of 0 or 1 leaves t as the first HMAC alone.
  for (unsigned i = 1; i < iterations; i++) {
    // msg and out may be the same buffer here: update has copied u into the state before finish
    // writes out.
    hmac(k, u, 32, u);
    for (int j = 0; j < 32; j++) t[j] ^= u[j];
  }
  std::memcpy(out, t, 32);
  // Zeroes the password-derived states before the function returns.
  std::memset(&k, 0, sizeof k);
}

}  // namespace qcl
