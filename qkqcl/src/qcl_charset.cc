// Character sets at the client boundary: the database holds UTF-8; a
// connection set to GBK exchanges GBK texts, converted here with iconv.
#include "qcl_internal.h"

#include <cerrno>
#include <iconv.h>

namespace qcl {

namespace {

// Holds one thread's pair of iconv descriptors; (iconv_t)-1 marks one not yet opened or whose open
// failed, and the destructor closes only the opened ones when the thread ends.
struct converters {
  iconv_t to_utf8 = (iconv_t)-1;
  iconv_t from_utf8 = (iconv_t)-1;
  ~converters() {
    if (to_utf8 != (iconv_t)-1) iconv_close(to_utf8);
    if (from_utf8 != (iconv_t)-1) iconv_close(from_utf8);
  }
};

// Converts len bytes into out and returns false when the descriptor never opened or on input that
// does not convert; out is cleared first, so an unopened descriptor returns it empty.
bool convert(iconv_t cd, const char *in, size_t len, std::string &out) {
  out.clear();
  if (cd == (iconv_t)-1) return false;
  // Resets any shift state left in this thread's descriptor by an earlier conversion.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // First guess at the output size: 3 input bytes give 22 bytes, doubled on each E2BIG.
  out.resize(len * 2 + 16);
  char *src = const_cast<char *>(in);
  size_t left = len;
  size_t used = 0;
  while (true) {
    char *dst = &out[used];
    size_t room = out.size() - used;
    size_t r = iconv(cd, left ? &src : nullptr, left ? &left : nullptr, &dst, &room);
    // Progress is kept as an offset rather than a pointer, since a resize may move the buffer; dst
    // is rebuilt from it on every pass.
    used = out.size() - room;
    if (r != (size_t)-1) {
      if (left == 0) {
        // flush the shift state
        dst = &out[used];
        room = out.size() - used;
        iconv(cd, nullptr, nullptr, &dst, &room);
        used = out.size() - room;
        break;
      }
      continue;
    }
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    return false;  // EILSEQ, EINVAL: bytes that do not convert
  }
  out.resize(used);
  return true;
}

converters &gbk() {
  // One set per thread, since a descriptor carries conversion state; a failed open is retried on
  // the next call.
  thread_local converters c;
  if (c.to_utf8 == (iconv_t)-1) c.to_utf8 = iconv_open("UTF-8", "GBK");
  if (c.from_utf8 == (iconv_t)-1) c.from_utf8 = iconv_open("GBK", "UTF-8");
  return c;
}

bool is_gbk(int charset) { return charset == ZSQL_CHARSET_GBK || charset == 10; }

}  // namespace

bool to_utf8(int charset, const char *in, size_t len, std::string &out) {
  if (!is_gbk(charset)) {
    out.assign(in, len);
    return true;
  }
  return convert(gbk().to_utf8, in, len, out);
}

bool from_utf8(int charset, const char *in, size_t len, std::string &out) {
  if (!is_gbk(charset)) {
    out.assign(in, len);
    return true;
  }
  return convert(gbk().from_utf8, in, len, out);
}

}  // namespace qcl
