#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qk_legacy_core.h"

namespace {

qk_legacy_login_fault prepare(const std::string &host, const std::string &user,
                              const std::string &password, qk_legacy_login *login,
                              int64_t timeout = 0, const char *default_db = "TAVRIK",
                              int64_t port = 5236) {
  return qk_legacy_prepare_login(host.data(), host.size(), user.data(), user.size(),
                                 password.data(), password.size(), default_db, port, timeout, login);
}

TEST(ConnectPlan, ArgumentsByCount) {
  struct {
    int argc, persistent;
    qk_legacy_connect_plan want;
  } cases[] = {
      {0, 0, {-1, -1, -1, -1, -1}}, {1, 0, {0, -1, -1, -1, -1}}, {3, 1, {0, 1, 2, -1, -1}},
      {4, 0, {0, 1, 2, 3, -1}},     {4, 1, {0, 1, 2, -1, 3}},    {5, 1, {0, 1, 2, 3, 4}},
  };
  for (const auto &c : cases) {
    qk_legacy_connect_plan plan;
    ASSERT_TRUE(qk_legacy_connect_plan_for(c.argc, c.persistent, &plan)) << c.argc;
    EXPECT_EQ(plan.host, c.want.host);
    EXPECT_EQ(plan.user, c.want.user);
    EXPECT_EQ(plan.password, c.want.password);
    EXPECT_EQ(plan.new_link, c.want.new_link) << c.argc << " " << c.persistent;
    EXPECT_EQ(plan.client_flags, c.want.client_flags) << c.argc << " " << c.persistent;
  }
  qk_legacy_connect_plan plan;
  EXPECT_FALSE(qk_legacy_connect_plan_for(6, 0, &plan));
}

TEST(ConnectPlan, Limits) {
  EXPECT_EQ(qk_legacy_check_limits(-1, 100, -1, 100, true), QK_LEGACY_LIMIT_OK);
  EXPECT_EQ(qk_legacy_check_limits(1, 1, -1, 0, false), QK_LEGACY_LIMIT_LINKS);
  EXPECT_EQ(qk_legacy_check_limits(5, 1, 1, 1, true), QK_LEGACY_LIMIT_PERSISTENT);
  EXPECT_EQ(qk_legacy_check_limits(5, 1, 1, 1, false), QK_LEGACY_LIMIT_OK);
}

TEST(ConnectPlan, LinkKeyHoldsEveryArgument) {
  char key[128];
  size_t n = qk_legacy_link_key(key, sizeof(key), "h:1:S", "u", "p", 5);
  EXPECT_STREQ(key, "QK_PHP_Win32_5:h:1:S_1:u_1:p_5");
  EXPECT_EQ(n, strlen(key));
  char small[8];
  EXPECT_EQ(qk_legacy_link_key(small, sizeof(small), "h", "u", "p", 0), 26u);
  EXPECT_EQ(strlen(small), 7u);
  EXPECT_EQ(qk_legacy_link_key(NULL, 0, "h", "u", "p", 0), 26u);
}

std::string link_key(const char *host, const char *user, const char *password, int32_t flags) {
  std::string key(qk_legacy_link_key(NULL, 0, host, user, password, flags) + 1, '\0');
  key.resize(qk_legacy_link_key(&key[0], key.size(), host, user, password, flags));
  return key;
}

// Pairs of logins whose keys were one text when the texts were only put
// together with "_": each login has a key of its own.
TEST(ConnectPlan, LinkKeysOfDifferentLoginsDiffer) {
  struct login {
    const char *host, *user, *password;
    int32_t flags;
  };
  struct {
    login a, b;
  } cases[] = {
      {{"srv1", "A_B", "x", 0}, {"srv1", "A", "B_x", 0}},          // user | password
      {{"srv1_A", "B", "x", 0}, {"srv1", "A_B", "x", 0}},          // host | user
      {{"srv1_A", "B", "x", 0}, {"srv1", "A", "B_x", 0}},          // host | password
      {{"h", "", "u_p", 0}, {"h_", "u", "p", 0}},                  // an empty text
      {{"h", "u_", "p", 0}, {"h", "u", "_p", 0}},                  // "_" at a text's end or start
      {{"h", "u", "p_1", 7}, {"h", "u_p", "1", 7}},                // digits after the cut
      {{"h", "u_1:p", "x", 0}, {"h", "u", "1:p_x", 0}},            // a length and colon in a text
      {{"h_1:u", "p", "x", 0}, {"h", "1:u_p", "x", 0}},
      {{"h:5236:S", "U_V", "p", 0}, {"h:5236:S_U", "V", "p", 0}},  // the schema in the host text
  };
  for (const auto &c : cases) {
    std::string a = link_key(c.a.host, c.a.user, c.a.password, c.a.flags);
    std::string b = link_key(c.b.host, c.b.user, c.b.password, c.b.flags);
    EXPECT_NE(a, b) << c.a.host << " " << c.a.user << " " << c.a.password << " against " << c.b.host
                    << " " << c.b.user << " " << c.b.password;
  }
  // The same login has the same key; the flags set keys apart.
  EXPECT_EQ(link_key("srv1", "A_B", "x", 0), link_key("srv1", "A_B", "x", 0));
  EXPECT_NE(link_key("srv1", "A_B", "x", 0), link_key("srv1", "A_B", "x", 1));
}

TEST(Login, HostTextParts) {
  qk_legacy_login l;
  ASSERT_EQ(prepare("db", "U", "P", &l), QK_LEGACY_LOGIN_OK);
  EXPECT_STREQ(l.server, "db");
  EXPECT_EQ(l.port, 5236);
  EXPECT_STREQ(l.schema, "");
  EXPECT_STREQ(l.schema_field, "TAVRIK");

  ASSERT_EQ(prepare("db:7000:SALES", "U", "P", &l), QK_LEGACY_LOGIN_OK);
  EXPECT_STREQ(l.server, "db:7000");
  EXPECT_EQ(l.port, 7000);
  EXPECT_STREQ(l.schema, "SALES");
  EXPECT_STREQ(l.schema_field, "SALES");

  // An empty port field is port 0; a schema equal to the user is not sent.
  ASSERT_EQ(prepare("db::U", "U", "P", &l), QK_LEGACY_LOGIN_OK);
  EXPECT_EQ(l.port, 0);
  EXPECT_STREQ(l.schema, "");
  EXPECT_STREQ(l.schema_field, "U");
}

TEST(Login, PortOutsideSixteenBitsIsRefused) {
  qk_legacy_login l;
  EXPECT_EQ(prepare("db:70000", "U", "P", &l), QK_LEGACY_LOGIN_PORT);
  EXPECT_EQ(prepare("db:-1", "U", "P", &l), QK_LEGACY_LOGIN_PORT);
  EXPECT_EQ(prepare("db:99999999999999999999", "U", "P", &l), QK_LEGACY_LOGIN_PORT);
  EXPECT_EQ(prepare("db", "U", "P", &l, 0, "TAVRIK", 65536), QK_LEGACY_LOGIN_PORT);
  ASSERT_EQ(prepare("db:65535", "U", "P", &l), QK_LEGACY_LOGIN_OK);
  EXPECT_EQ(l.port, 65535);
  ASSERT_EQ(prepare("db: 12x", "U", "P", &l), QK_LEGACY_LOGIN_OK);  // read as atoi reads it
  EXPECT_EQ(l.port, 12);
  EXPECT_NE(qk_legacy_login_message(QK_LEGACY_LOGIN_PORT), nullptr);
}

TEST(Login, LengthLimits) {
  qk_legacy_login l;
  std::string s128(128, 'h'), s129(129, 'h');
  EXPECT_EQ(prepare(s128, "U", "P", &l), QK_LEGACY_LOGIN_OK);
  EXPECT_EQ(prepare(s129, "U", "P", &l), QK_LEGACY_LOGIN_HOST_LENGTH);
  EXPECT_EQ(prepare("h", s129, "P", &l), QK_LEGACY_LOGIN_USER_LENGTH);
  EXPECT_EQ(prepare("h", "U", s129, &l), QK_LEGACY_LOGIN_PASSWORD_LENGTH);
  EXPECT_STREQ(qk_legacy_login_message(QK_LEGACY_LOGIN_HOST_LENGTH), "Invaild host length");

  // A 128-character schema is applied, the schema field takes qk.default_db.
  std::string schema128(128, 'S');
  ASSERT_EQ(prepare("h:1:" + schema128, "U", "P", &l), QK_LEGACY_LOGIN_OK);
  EXPECT_EQ(std::string(l.schema), schema128);
  EXPECT_STREQ(l.schema_field, "TAVRIK");
  EXPECT_EQ(prepare("h:1:" + schema128 + "S", "U", "P", &l), QK_LEGACY_LOGIN_SCHEMA);
  EXPECT_EQ(prepare("h:1:", "U", "P", &l), QK_LEGACY_LOGIN_SCHEMA);
  EXPECT_EQ(prepare("h:1:" + schema128, "U", "P", &l, 0, std::string(129, 'D').c_str()),
            QK_LEGACY_LOGIN_DEFAULT_DB_LENGTH);
}

TEST(Login, SchemaMustBeOneIdentifier) {
  qk_legacy_login l;
  EXPECT_EQ(prepare("h:1:a b", "U", "P", &l), QK_LEGACY_LOGIN_SCHEMA);
  EXPECT_EQ(prepare("h:1:S;DROP TABLE T", "U", "P", &l), QK_LEGACY_LOGIN_SCHEMA);
  ASSERT_EQ(prepare("h:1:\"a b\"", "U", "P", &l), QK_LEGACY_LOGIN_OK);
  EXPECT_STREQ(l.schema, "\"a b\"");
  // A zero byte inside a delimited name would end the statement text there.
  EXPECT_EQ(prepare(std::string("h:1:\"a\0b\"", 10), "U", "P", &l), QK_LEGACY_LOGIN_SCHEMA);
  // The user's own schema is never sent, so it is not checked either.
  EXPECT_EQ(prepare("h:1:a b", "a b", "P", &l), QK_LEGACY_LOGIN_OK);
}

TEST(Login, TimeoutIsClampedNotWrapped) {
  EXPECT_EQ(qk_legacy_timeout_ms(0), 0);
  EXPECT_EQ(qk_legacy_timeout_ms(-5), 0);
  EXPECT_EQ(qk_legacy_timeout_ms(5), 5000);
  EXPECT_EQ(qk_legacy_timeout_ms(65), 65000);
  EXPECT_EQ(qk_legacy_timeout_ms(66), 65535);  // 16-bit arithmetic gave 464
  EXPECT_EQ(qk_legacy_timeout_ms(INT64_MAX), 65535);
  qk_legacy_login l;
  ASSERT_EQ(prepare("h", "U", "P", &l, 66), QK_LEGACY_LOGIN_OK);
  EXPECT_EQ(l.timeout_ms, 65535);
}

}  // namespace

namespace {

TEST(LinkRefs, DefaultLink) {
  qk_legacy_link_refs r = qk_legacy_make_default(-1, 5);
  EXPECT_EQ(r.drop[0], -1);
  EXPECT_EQ(r.add, 5);
  EXPECT_EQ(r.default_link, 5);
  // A new default drops the old one's reference; the same one changes nothing.
  r = qk_legacy_make_default(5, 7);
  EXPECT_EQ(r.drop[0], 5);
  EXPECT_EQ(r.add, 7);
  EXPECT_EQ(r.default_link, 7);
  r = qk_legacy_make_default(7, 7);
  EXPECT_EQ(r.drop[0], -1);
  EXPECT_EQ(r.add, -1);
  EXPECT_EQ(r.default_link, 7);
}

TEST(LinkRefs, Close) {
  // qk_close() drops the script's and the default link's reference.
  qk_legacy_link_refs r = qk_legacy_close_refs(false, 7, 7);
  EXPECT_EQ(r.drop[0], 7);
  EXPECT_EQ(r.drop[1], 7);
  EXPECT_EQ(r.default_link, -1);
  // qk_close($other) leaves the default link.
  r = qk_legacy_close_refs(true, 4, 7);
  EXPECT_EQ(r.drop[0], 4);
  EXPECT_EQ(r.drop[1], -1);
  EXPECT_EQ(r.default_link, 7);
  // qk_close($default) drops both references.
  r = qk_legacy_close_refs(true, 7, 7);
  EXPECT_EQ(r.drop[1], 7);
  EXPECT_EQ(r.default_link, -1);
  EXPECT_EQ(r.add, -1);
}

}  // namespace
