// Texts of numbers read as characters: the client writes them without printf,
// and every text must be the one printf gives ("%.15g", or "%.17g" when
// fifteen digits do not read back; "%.*f" for DECIMAL columns with a scale;
// integers in decimal, with the scale's zeros in DECIMAL columns).
#include "qkqcl_fixture.h"

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace qkt;

namespace {

std::string printf_text(const char *format, int precision, double d) {
  int n = std::snprintf(nullptr, 0, format, precision, d);
  std::string out((size_t)n + 1, '\0');
  std::snprintf(&out[0], out.size(), format, precision, d);
  out.resize((size_t)n);
  return out;
}

// The text printf gives for a stored integer or floating-point value in a
// column of the given scale (0: not a DECIMAL with a scale).
std::string expected_integer(int64_t i, int scale) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%" PRId64, i);
  std::string out = buf;
  if (scale > 0) out += "." + std::string((size_t)scale, '0');
  return out;
}

std::string expected_real(double d, int scale) {
  if (scale > 0 && std::isfinite(d)) return printf_text("%.*f", scale, d);
  std::string g15 = printf_text("%.*g", 15, d);
  if (std::strtod(g15.c_str(), nullptr) == d) return g15;
  return printf_text("%.*g", 17, d);
}

uint64_t next_random(uint64_t &state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::vector<double> sample_values() {
  std::vector<double> v = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 1.5, -2.25, 1e20, 0.125, 0.375, 2.675, 1.005, 0.015,
                           -0.001, 0.004999, 0.005, 1e14, 1e15, 1e16, 1e17, 123456789012345.0, 1234567890123456.0,
                           12345678901234567.0, 9007199254740993.0, 1e-4, 1e-5, 1.5e-5, 0.0001234, 3.4e38, 2.5e15,
                           1e300, -1e300, DBL_MAX, DBL_MIN, DBL_MIN / 4, 5e-324, HUGE_VAL, -HUGE_VAL,
                           99999999.99, 9999999999.995, 1099511627775.5, 1.0 / 3, 2.0 / 3};
  for (int k = -20; k <= 20; k++) {
    double p = std::pow(10.0, k);
    v.push_back(p);
    v.push_back(std::nextafter(p, 0.0));
    v.push_back(std::nextafter(p, HUGE_VAL));
    v.push_back(std::ldexp(1.0, 3 * k));
    v.push_back(std::nextafter(std::ldexp(1.0, 3 * k), 0.0));
  }
  uint64_t state = 42;
  for (int i = 1; i <= 1500; i++) {
    v.push_back(i / 7.0);
    v.push_back((double)(i % 1000) + (double)(i % 100) / 100);
    uint64_t bits = next_random(state);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isnan(d)) v.push_back(d);
    // a value with a random number of fraction bits: halfway cases for the
    // digits that are cut
    v.push_back(std::ldexp((double)(next_random(state) >> 11), -(int)(next_random(state) % 80)));
  }
  return v;
}

TEST_F(Session, NumberTextsAreThoseOfPrintf) {
  // A DECIMAL(p,s) column holds magnitudes below 10^(p-s); values that do not
  // fit a column are NULL there.
  exec("CREATE TABLE nt(k INTEGER, d DOUBLE, p DECIMAL(120,2), q DECIMAL(38,7), z DECIMAL(30))");
  const double limits[4] = {HUGE_VAL, 1e118, 1e31, 1e30};
  std::vector<double> values = sample_values();
  exec("BEGIN");
  ASSERT_EQ(qcl_prepare(stmt, "INSERT INTO nt VALUES(?, ?, ?, ?, ?)"), ZSQL_SUCCESS);
  int64_t k = 0;
  double value = 0;
  qcl_length ind[4];
  ASSERT_EQ(qcl_bind_param(stmt, 1, ZSQL_PARAM_INPUT, ZSQL_C_BIGINT, ZSQL_BIGINT, 0, 0, &k, 0, nullptr), ZSQL_SUCCESS);
  for (uint16_t n = 2; n <= 5; n++)
    ASSERT_EQ(qcl_bind_param(stmt, n, ZSQL_PARAM_INPUT, ZSQL_C_DOUBLE, ZSQL_DOUBLE, 0, 0, &value, 0, &ind[n - 2]),
              ZSQL_SUCCESS);
  for (size_t i = 0; i < values.size(); i++) {
    k = (int64_t)i;
    value = values[i];
    for (int c = 0; c < 4; c++) ind[c] = c == 0 || std::fabs(value) < limits[c] ? 8 : ZSQL_NULL_DATA;
    ASSERT_EQ(qcl_exec(stmt), ZSQL_SUCCESS) << values[i] << ": " << message(ZSQL_HANDLE_STMT, stmt);
  }
  exec("COMMIT");

  // Each column three times: its storage class, its value read as a number
  // and its text (bound for two columns, read with qcl_get_data for two).
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT k, typeof(d), d, d, typeof(p), p, p, typeof(q), q, q, typeof(z), z, z"
                                  " FROM nt ORDER BY k"),
            ZSQL_SUCCESS);
  const int scales[4] = {0, 2, 7, 0};
  char bound[2][512];
  qcl_length bound_ind[2] = {0, 0};
  ASSERT_EQ(qcl_bind_col(stmt, 4, ZSQL_C_CHAR, bound[0], sizeof bound[0], &bound_ind[0]), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_bind_col(stmt, 10, ZSQL_C_CHAR, bound[1], sizeof bound[1], &bound_ind[1]), ZSQL_SUCCESS);
  auto text = [&](uint16_t column) {
    char buf[512];
    qcl_length ind = 0;
    EXPECT_EQ(qcl_get_data(stmt, column, ZSQL_C_CHAR, buf, sizeof buf, &ind), ZSQL_SUCCESS);
    return std::string(buf, ind > 0 ? (size_t)ind : 0);
  };
  size_t rows = 0, mismatches = 0;
  while (qcl_fetch(stmt, nullptr) == ZSQL_SUCCESS) {
    for (int c = 0; c < 4; c++) {
      uint16_t first = (uint16_t)(2 + 3 * c);
      std::string storage = text(first);
      std::string want, got;
      qcl_length ind = 0;
      if (storage == "null") continue;
      if (storage == "integer") {
        int64_t i = 0;
        ASSERT_EQ(qcl_get_data(stmt, first + 1, ZSQL_C_BIGINT, &i, 8, &ind), ZSQL_SUCCESS);
        want = expected_integer(i, scales[c]);
      } else {
        ASSERT_EQ(storage, "real");
        double d = 0;
        ASSERT_EQ(qcl_get_data(stmt, first + 1, ZSQL_C_DOUBLE, &d, 8, &ind), ZSQL_SUCCESS);
        want = expected_real(d, scales[c]);
      }
      if (c == 0 || c == 2)
        got.assign(bound[c / 2], bound_ind[c / 2] > 0 ? (size_t)bound_ind[c / 2] : 0);
      else
        got = text(first + 2);
      if (got != want && mismatches++ < 10)
        ADD_FAILURE() << "value " << printf_text("%.*a", 13, values[rows]) << " column " << c << ": '" << got
                      << "', printf '" << want << "'";
    }
    rows++;
  }
  EXPECT_EQ(rows, values.size());
  EXPECT_EQ(mismatches, 0u);
}

TEST_F(Session, LongDecimalTextsAreWhole) {
  // The text of a large value of a wide DECIMAL column has all its digits.
  exec("CREATE TABLE big(p DECIMAL(120,2)); INSERT INTO big VALUES(1e117), (-2.5e100)");
  auto rows = query("SELECT p FROM big");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], printf_text("%.*f", 2, 1e117));
  EXPECT_EQ(rows[0][0].size(), 121u);
  EXPECT_EQ(rows[1][0], printf_text("%.*f", 2, -2.5e100));
  // and a bound buffer too short for it is cut with code 1
  ASSERT_EQ(qcl_exec_direct(stmt, "SELECT p FROM big"), ZSQL_SUCCESS);
  char buf[15];
  qcl_length ind = 0;
  ASSERT_EQ(qcl_bind_col(stmt, 1, ZSQL_C_CHAR, buf, sizeof buf, &ind), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_fetch(stmt, nullptr), ZSQL_SUCCESS_WITH_INFO);
  EXPECT_EQ(ind, 121);
  EXPECT_EQ(std::string(buf), rows[0][0].substr(0, 14));
}

}  // namespace
