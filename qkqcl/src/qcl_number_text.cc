// Text form of numbers for character transfer. The texts are those of
// printf: integers in decimal; DECIMAL columns with a scale as "%.*f" (and
// integers with the scale's zeros appended); every other floating-point value
// as "%.15g", or "%.17g" when fifteen digits do not give the same double back.
// Fetching formats numbers on every row, so the common cases avoid printf and
// compute the same exactly rounded digits directly; the rare ones (huge,
// tiny, infinite) still go through printf or std::to_chars.
#include "qcl_internal.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace qcl {

namespace {

bool fixed_scale(const type_info &t) { return t.sql_type == ZSQL_DECIMAL && t.scale > 0 && t.scale < 40; }

size_t printf_text(char *out, const char *format, int precision, double d) {
  int n = std::snprintf(out, number_text_max, format, precision, d);
  if (n < 0) return 0;
  return (size_t)n < number_text_max ? (size_t)n : number_text_max - 1;
}

// Writes "%.<precision>g" of the value 0.D1D2...Dk * 10^(x+1): the k
// significant digits (no trailing zeros, k >= 1) with decimal exponent x.
size_t g_text(bool negative, const char *digits, size_t k, int x, int precision, char *out) {
  char *o = out;
  if (negative) *o++ = '-';
  if (x < -4 || x >= precision) {
    *o++ = digits[0];
    if (k > 1) {
      *o++ = '.';
      copy_bytes(o, digits + 1, k - 1);
      o += k - 1;
    }
    *o++ = 'e';
    *o++ = x < 0 ? '-' : '+';
    int ax = x < 0 ? -x : x;
    if (ax >= 100) *o++ = (char)('0' + ax / 100);
    *o++ = (char)('0' + ax / 10 % 10);
    *o++ = (char)('0' + ax % 10);
  } else if (x < 0) {
    *o++ = '0';
    *o++ = '.';
    for (int i = -1; i > x; i--) *o++ = '0';
    copy_bytes(o, digits, k);
    o += k;
  } else if (k <= (size_t)x + 1) {
    copy_bytes(o, digits, k);
    o += k;
    for (size_t i = k; i <= (size_t)x; i++) *o++ = '0';
  } else {
    size_t whole = (size_t)x + 1;
    copy_bytes(o, digits, whole);
    o += whole;
    *o++ = '.';
    copy_bytes(o, digits + whole, k - whole);
    o += k - whole;
  }
  return (size_t)(o - out);
}

constexpr uint64_t pow10_u64[] = {1ULL,
                                  10ULL,
                                  100ULL,
                                  1000ULL,
                                  10000ULL,
                                  100000ULL,
                                  1000000ULL,
                                  10000000ULL,
                                  100000000ULL,
                                  1000000000ULL,
                                  10000000000ULL,
                                  100000000000ULL,
                                  1000000000000ULL,
                                  10000000000000ULL,
                                  100000000000000ULL,
                                  1000000000000000ULL,
                                  10000000000000000ULL,
                                  100000000000000000ULL,
                                  1000000000000000000ULL,
                                  10000000000000000000ULL};

// The two-digit groups "00" ... "99".
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes v < 10^n as exactly n digits (leading zeros included), n <= 20.
void write_digits(uint64_t v, int n, char *out) {
  char *p = out + n;
  while (n >= 8) {
    // eight digits at a time in 32-bit arithmetic, four independent pairs
    uint32_t low = (uint32_t)(v % 100000000);
    v /= 100000000;
    uint32_t a = low / 10000, b = low % 10000;
    p -= 8;
    std::memcpy(p, digit_pairs + 2 * (a / 100), 2);
    std::memcpy(p + 2, digit_pairs + 2 * (a % 100), 2);
    std::memcpy(p + 4, digit_pairs + 2 * (b / 100), 2);
    std::memcpy(p + 6, digit_pairs + 2 * (b % 100), 2);
    n -= 8;
  }
  uint32_t w = (uint32_t)v;
  while (n >= 2) {
    p -= 2;
    std::memcpy(p, digit_pairs + 2 * (w % 100), 2);
    w /= 100;
    n -= 2;
  }
  if (n == 1) *--p = (char)('0' + w);
}

int digit_count(uint64_t v) {
  int bits = 64 - __builtin_clzll(v | 1);
  int t = (bits * 1233) >> 12;  // floor(bits * log10(2)): digits - 1 or digits
  int n = t + (v >= pow10_u64[t] ? 1 : 0);
  return n > 0 ? n : 1;
}

// Writes v in decimal; returns the number of digits.
int write_uint(uint64_t v, char *out) {
  int n = digit_count(v);
  write_digits(v, n, out);
  return n;
}

// m * 10^k in 128 bits, 0 <= k <= 22.
unsigned __int128 times_pow10(uint64_t m, int k) {
  unsigned __int128 p = m;
  if (k > 19) {
    p *= pow10_u64[19];
    p *= pow10_u64[k - 19];
  } else {
    p *= pow10_u64[k];
  }
  return p;
}

// p / 2^s rounded half to even, 1 <= s <= 126.
uint64_t shift_round(unsigned __int128 p, int s) {
  unsigned __int128 half = (unsigned __int128)1 << (s - 1);
  unsigned __int128 rest = p & (2 * half - 1);
  uint64_t q = (uint64_t)(p >> s);
  if (rest > half || (rest == half && (q & 1))) q++;
  return q;
}

// "%.17g" of a positive normal double d with d >= 10^x and d < 10^(x+1),
// for -6 <= x <= 16; 0 when out of that range. The seventeen digits are
// d * 10^(16-x) rounded half to even, computed exactly in 128 bits:
// d = m * 2^e with m < 2^53, and m * 10^(16-x) < 2^53 * 10^22 < 2^127.
size_t exact_g17(bool negative, double d, int x, char *out) {
  if (x < -6 || x > 16) return 0;
  int e;
  double fraction = std::frexp(d, &e);  // d = fraction * 2^e, 0.5 <= fraction < 1
  uint64_t m = (uint64_t)std::ldexp(fraction, 53);
  e -= 53;
  unsigned __int128 p = times_pow10(m, 16 - x);  // 16 - x: 0 ... 22
  uint64_t q;
  if (e >= 0) {
    // An integer below 10^17 (x <= 16): no rounding.
    if (e > 8) return 0;
    q = (uint64_t)(p << e);
  } else {
    if (-e >= 127) return 0;
    q = shift_round(p, -e);
  }
  if (q < pow10_u64[16]) return 0;  // not in the decade of x: let the caller decide
  if (q >= pow10_u64[17]) {
    if (q != pow10_u64[17]) return 0;
    q = pow10_u64[16];  // rounded up to the next power of ten
    x++;
  }
  char digits[20];
  int n = write_uint(q, digits);
  while (n > 1 && digits[n - 1] == '0') n--;
  return g_text(negative, digits, (size_t)n, x, 17, out);
}

// %g's text of the digits at d (k of them without the zeros at their end,
// at least x + 1 with them) whose first digit is at 10^x, for -4 <= x, where
// it writes no exponent: the digits before the point, or "0." and zeros
// before them. The copies are of a fixed size, which needs no branch on the
// lengths: 24 bytes from d on are readable, and out has room for 44.
size_t fixed_g_text(bool negative, const char *d, int k, int x, char *out) {
  static_assert(number_text_max >= 44, "room for the fixed-size copies");
  char *o = out;
  *o = '-';
  o += negative ? 1 : 0;
  if (x < 0) {
    std::memcpy(o, "0.000000", 8);
    o += 1 - x;  // "0." and -x - 1 zeros
    std::memcpy(o, d, 24);
    return (size_t)(o + k - out);
  }
  std::memcpy(o, d, 24);  // the x + 1 digits before the point, zeros included
  if (k <= x + 1) return (size_t)(o + x + 1 - out);
  o[x + 1] = '.';
  std::memcpy(o + x + 2, d + x + 1, 24);
  return (size_t)(o + k + 1 - out);
}

// "%.15g", or "%.17g" when fifteen digits do not give d back, for
// 1e-5 <= |d| < 1e15, with exact integer arithmetic: |d| = m * 2^-s, and
// the digits are |d| * 10^k rounded half to even. 0 when out of range.
size_t plain_g(double d, char *out) {
  double a = std::fabs(d);
  if (!(a >= 1e-5 && a < 1e15)) return 0;
  uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  int biased = (int)(bits >> 52);
  const uint64_t hidden = (uint64_t)1 << 52;
  uint64_t m = (bits & (hidden - 1)) | hidden;
  int s = 1075 - biased;  // 3 ... 69 in this range
  // x: the decimal exponent, 10^x <= a < 10^(x+1); estimated from the
  // binary one and settled by the size of the fifteen digits.
  int x = ((biased - 1023) * 78913) >> 18;  // floor((biased - 1023) * log10(2))
  int k = 0;
  uint64_t q = 0;
  unsigned __int128 p = 0;
  for (int tries = 0;; tries++) {
    if (tries == 3) return 0;
    k = 14 - x;
    if (k < 0 || k > 19) return 0;
    p = times_pow10(m, k);
    q = shift_round(p, s);
    if (q < pow10_u64[14]) x--;
    else if (q > pow10_u64[15]) x++;
    else break;
  }
  // Does q * 10^-k read back as d? Only when it is nearer to d than the
  // neighbouring doubles (half a unit in the last place either side; a
  // quarter below a power of two); a tie goes to the even significand.
  unsigned __int128 back = (unsigned __int128)q << s;
  bool below = back < p;
  unsigned __int128 diff = below ? p - back : back - p;
  unsigned __int128 unit = pow10_u64[k];
  bool reads_back;
  if (below && m == hidden)
    reads_back = 4 * diff <= unit;
  else
    reads_back = 2 * diff < unit || (2 * diff == unit && (m & 1) == 0);
  int precision = 15;
  if (!reads_back) {
    precision = 17;
    unsigned __int128 p17 = p * 100;  // m * 10^(16 - x), below 2^124
    for (int tries = 0;; tries++) {
      if (tries == 3) return 0;
      k = 16 - x;
      if (k < 0 || k > 22) return 0;
      if (tries > 0) p17 = times_pow10(m, k);
      q = shift_round(p17, s);
      if (q < pow10_u64[16]) x--;
      else if (q > pow10_u64[17]) x++;
      else break;
    }
  }
  char digits[24 + 24];
  int n = q >= pow10_u64[precision] ? precision + 1 : precision;
  write_digits(q, n, digits);
  if (n > precision) x++;  // rounded up to the next power of ten
  // The zeros at the end of the digits, counted in the last eight of them
  // without a loop (a loop's end, different from row to row, is mostly
  // guessed wrong); only q ending in eight zeros looks further.
  uint64_t last;
  std::memcpy(&last, digits + n - 8, sizeof last);
  uint64_t z = last ^ 0x3030303030303030ULL;  // a '0' digit becomes a zero byte
  int significant = n - (z != 0 ? __builtin_clzll(z) / 8 : 8);
  while (significant > 1 && digits[significant - 1] == '0') significant--;
  if (x < -4 || x >= precision)
    return g_text(std::signbit(d), digits, (size_t)significant, x, precision, out);
  std::memset(digits + n, '0', 24);
  return fixed_g_text(std::signbit(d), digits, significant, x, out);
}

// "%.15g", or "%.17g" when that does not give d back, for a normal double.
// The shortest digits that give d back lie within half a unit in the last
// place of d, which is less than half a unit in the fifteenth digit: when
// they are at most fifteen, rounding d to fifteen digits gives exactly them
// (and "%.15g" reads d back); when they are more, no fifteen-digit text does.
size_t normal_g(double d, char *out) {
  char sci[40];
  auto r = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
  if (r.ec != std::errc()) return 0;
  // sci: [-]D[.DDD]e(+|-)XX[X]
  const char *p = sci;
  bool negative = *p == '-';
  if (negative) p++;
  char digits[20];
  int k = 0;
  for (; p < r.ptr && *p != 'e'; p++) {
    if (*p == '.') continue;
    if (k == (int)sizeof digits) return 0;
    digits[k++] = *p;
  }
  if (p == r.ptr) return 0;
  int x = 0;
  bool exponent_negative = p[1] == '-';
  for (p += 2; p < r.ptr; p++) x = x * 10 + (*p - '0');
  if (exponent_negative) x = -x;
  if (k <= 15) return g_text(negative, digits, (size_t)k, x, 15, out);
  // More digits than fifteen: the shortest is not 10^x itself, so
  // 10^x < |d| < 10^(x+1).
  size_t n = exact_g17(negative, std::fabs(d), x, out);
  if (n != 0) return n;
  auto g = std::to_chars(out, out + number_text_max, d, std::chars_format::general, 17);
  if (g.ec == std::errc()) return (size_t)(g.ptr - out);
  return printf_text(out, "%.*g", 17, d);
}

// "%.*f" with 1 <= scale <= 15 of a double whose scaled value is below 2^40;
// 0 when the exact rounding cannot be told from the product. d * 10^scale is
// rounded once (10^scale is exact), so it is within 2^-13 of the exact
// product; the nearest integer is the exactly rounded one unless the product
// lies that close to a half. The digits are written in a fixed width (eight
// or sixteen) and the point put in by arithmetic: the lengths of the values
// of a column vary from row to row, and branches on them would mostly guess
// wrong.
size_t scaled_fixed(double d, int scale, char *out) {
  static_assert(number_text_max >= 1 + 16 + 1 + 16, "room for the fixed-size copies");
  if (scale > 15) return 0;
  double v = std::fabs(d) * (double)pow10_u64[scale];
  if (!(v < 1099511627776.0)) return 0;  // 2^40
  uint64_t q = (uint64_t)v;
  double frac = v - (double)q;  // exact
  const double margin = 1.0 / 1024;
  if (!(frac < 0.5 - margin) && !(frac > 0.5 + margin)) return 0;
  q += frac > 0.5 ? 1 : 0;
  // q < 10^13 as w digits, leading zeros included: eight where q and the
  // scale allow (the values of a column mostly agree on that), else
  // sixteen. The digits before the point are at least one.
  char digits[16 + 16];
  int w = q < 100000000 && scale < 8 ? 8 : 16;
  write_digits(q, w, digits);
  int n = digit_count(q);
  int whole = n > scale ? n - scale : 1;
  char *o = out;
  *o = '-';
  o += std::signbit(d) ? 1 : 0;
  std::memcpy(o, digits + w - scale - whole, 16);
  o += whole;
  *o++ = '.';
  std::memcpy(o, digits + w - scale, 16);
  o += scale;
  return (size_t)(o - out);
}

}  // namespace

size_t int_text(int64_t v, const type_info &t, char *out) {
  size_t n = 0;
  uint64_t magnitude = (uint64_t)v;
  if (v < 0) {
    out[n++] = '-';
    magnitude = 0 - magnitude;
  }
  n += (size_t)write_uint(magnitude, out + n);
  if (fixed_scale(t)) {
    out[n++] = '.';
    std::memset(out + n, '0', (size_t)t.scale);
    n += (size_t)t.scale;
  }
  return n;
}

size_t real_text(double d, const type_info &t, char *out) {
  if (!std::isfinite(d)) return printf_text(out, "%.*g", 15, d);
  if (fixed_scale(t)) {
    size_t n = scaled_fixed(d, t.scale, out);
    if (n != 0) return n;
    // Exactly rounded like "%.*f"; a double has at most 309 integer digits,
    // so the text always fits.
    auto r = std::to_chars(out, out + number_text_max, d, std::chars_format::fixed, (int)t.scale);
    if (r.ec == std::errc()) return (size_t)(r.ptr - out);
    return printf_text(out, "%.*f", t.scale, d);
  }
  if (std::fabs(d) >= DBL_MIN || d == 0) {
    size_t n = plain_g(d, out);
    if (n != 0) return n;
    n = normal_g(d, out);
    if (n != 0) return n;
  }
  // Subnormal: fifteen digits may give the value back without being its
  // shortest digits.
  size_t n = printf_text(out, "%.*g", 15, d);
  if (std::strtod(out, nullptr) == d) return n;
  return printf_text(out, "%.*g", 17, d);
}

size_t number_text(const column_info &col, const cell &c, char *out) {
  if (c.type == CELL_INT) return int_text(c.i, col.type, out);
  return real_text(c.d, col.type, out);
}

}  // namespace qcl
