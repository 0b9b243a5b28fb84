// A lost session: every attribute set and every call that would end its
// transaction fails with "Connection to the server is lost" (08S01), and
// its pending work is never committed.
#include "qkqcl_fixture.h"

#include <functional>

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct LostSession : Session {
  void *as_value(intptr_t v) { return reinterpret_cast<void *>(v); }

  // Autocommit off, one row inserted and not committed, then the session is lost.
  void lose_with_pending_work() {
    exec("CREATE TABLE lost_t(v INTEGER)");
    ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, as_value(ZSQL_AUTOCOMMIT_OFF), 0), ZSQL_SUCCESS);
    exec("INSERT INTO lost_t VALUES (1)");
    exec("QKTEST KILL SESSION");
  }

  void expect_lost(qcl_return_code rc, int16_t type, void *h, const char *what) {
    EXPECT_EQ(rc, ZSQL_ERROR) << what;
    EXPECT_EQ(sqlstate(type, h), "08S01") << what;
    EXPECT_EQ(native_code(type, h), -2005) << what;
    EXPECT_EQ(message(type, h), "Connection to the server is lost") << what;
  }
};

TEST_F(LostSession, AttributeSetsAndTransactionEndsFail) {
  lose_with_pending_work();
  const struct {
    const char *what;
    std::function<qcl_return_code()> call;
  } calls[] = {
      {"autocommit on", [&] { return qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, as_value(ZSQL_AUTOCOMMIT_ON), 0); }},
      {"autocommit off", [&] { return qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, as_value(ZSQL_AUTOCOMMIT_OFF), 0); }},
      {"login time-out", [&] { return qcl_set_con_attr(con, ZSQL_ATTR_LOGIN_TIMEOUT, as_value(1000), 0); }},
      {"connection time-out", [&] { return qcl_set_con_attr(con, ZSQL_ATTR_CONNECTION_TIMEOUT, as_value(1000), 0); }},
      {"port", [&] { return qcl_set_con_attr(con, ZSQL_ATTR_LOGIN_PORT, as_value(5236), 0); }},
      {"character set", [&] { return qcl_set_con_attr(con, ZSQL_ATTR_CHARSET, as_value(ZSQL_CHARSET_GBK), 0); }},
      {"commit", [&] { return qcl_commit(con); }},
      {"rollback", [&] { return qcl_rollback(con); }},
      {"end_tran commit", [&] { return qcl_end_tran(ZSQL_HANDLE_CON, con, ZSQL_COMMIT); }},
      {"end_tran rollback", [&] { return qcl_end_tran(ZSQL_HANDLE_CON, con, ZSQL_ROLLBACK); }},
  };
  for (const auto &c : calls) expect_lost(c.call(), ZSQL_HANDLE_CON, con, c.what);
  // The environment's commit reports the lost connection among its own.
  expect_lost(qcl_end_tran(ZSQL_HANDLE_ENV, env, ZSQL_COMMIT), ZSQL_HANDLE_ENV, env, "environment commit");
  // Reading still works: the session is dead, autocommit still off, the character set unchanged.
  int32_t v = -1;
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_CONNECTION_DEAD, &v, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(v, 1);
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, &v, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(v, ZSQL_AUTOCOMMIT_OFF);
  ASSERT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_CHARSET, &v, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(v, ZSQL_CHARSET_UTF8);
  // A new login: nothing of the lost work was committed, and attributes can be set again.
  ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS) << message(ZSQL_HANDLE_CON, con);
  ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, as_value(ZSQL_AUTOCOMMIT_ON), 0), ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT count(*) FROM lost_t"), (Rows{{"0"}}));
}

TEST_F(LostSession, LogoutReleasesALostSession) {
  lose_with_pending_work();
  EXPECT_EQ(qcl_logout(con), ZSQL_SUCCESS);
  // Logged out, the attributes of the next login can be set.
  EXPECT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_LOGIN_PORT, as_value(5236), 0), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_AUTOCOMMIT, as_value(ZSQL_AUTOCOMMIT_ON), 0), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS) << message(ZSQL_HANDLE_CON, con);
  EXPECT_EQ(query("SELECT count(*) FROM lost_t"), (Rows{{"0"}}));
}

}  // namespace
