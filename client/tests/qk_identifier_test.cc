/*
 * Runs qk_check_identifier over a table of texts, each with the answer it must give, and checks
 * separately that only the given length is read. Each row runs as its own parameterized case,
 * named by its index. The texts are std::string so that rows with an embedded zero byte keep their
 * full length.
 */
#include <gtest/gtest.h>

#include <string>

#include "qk_client.h"

namespace {

struct Case {
  std::string text;
  bool valid;
};

void PrintTo(const Case &c, std::ostream *os) { *os << '[' << c.text << "] -> " << c.valid; }

class IdentifierTest : public ::testing::TestWithParam<Case> {};

TEST_P(IdentifierTest, FollowsTheIdentifierRule) {
  const Case &c = GetParam();
  EXPECT_EQ(qk_check_identifier(c.text.data(), c.text.size()) != 0, c.valid) << "text: " << c.text;
}

// Two delimited rows differ by one quote. In the 5-byte one, the pair at 2 and 3 is skipped and
// the scan ends, so it passes. In the 6-byte one, the quote at 4 has only the closing quote after
// it, so it fails.
const Case kCases[] = {
    // regular identifiers
    {"SALES", true},
    {"sales_2024", true},
    {"A$B#C", true},
    {"_x", true},
    {"1abc", true},
    {"\xE4\xB8\xAD\xE6\x96\x87", true},  // bytes above 127 count as letters
    {"", false},
    {"two words", false},
    {"a-b", false},
    {"a.b", false},
    {"a;DROP TABLE t", false},
    {"x'", false},
    {std::string("ab\0cd", 5), false},
    // delimited identifiers
    {"\"my table\"", true},
    {"\"a\"\"b\"", true},
    {"\"\"\"\"", true},
    {"\"\"", true},
    {"\"", false},
    {"\"abc", false},
    {"abc\"", false},
    {"\"a\"b\"", false},
    {"\"a\"\"\"", true},
    {"\"a\"\"\"\"", false},
    {"\"x\"; drop table t; \"y\"", false},
    {std::string("\"ab\0cd\"", 7), false},  // the text would end at the zero byte
};

INSTANTIATE_TEST_SUITE_P(Table, IdentifierTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                           return "case" + std::to_string(info.index);
                         });

TEST(Identifier, LengthBoundsTheText) {
  // Only the given length is read: the bytes after it do not matter.
  const char text[] = "abc def";
  EXPECT_TRUE(qk_check_identifier(text, 3));
  // A length of 7 reaches the space at 3, which no regular identifier holds.
  EXPECT_FALSE(qk_check_identifier(text, 7));
  EXPECT_FALSE(qk_check_identifier(nullptr, 0));
}

}  // namespace
