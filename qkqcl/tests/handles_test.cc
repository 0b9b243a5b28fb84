// Handles: null, freed and wrong-kind handles on every entry point, frees of
// null, releasing a tree, and connections used from several threads.
#include "qkqcl_fixture.h"

#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace qkt;

namespace {

// Each bad handle is either null, memory no alloc call returned, a statement already freed, or the
// wrong kind of handle. Every statement entry point must return ZSQL_INVALID_HANDLE for each of
// them.
TEST(Handles, EveryEntryPointRefusesABadHandle) {
  data_root();
  qcl_env_handle env;
  qcl_con_handle con;
  ASSERT_EQ(qcl_alloc_env(&env), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_alloc_con(env, &con), ZSQL_SUCCESS);
  // garbage is zeroed so its content is the same on every run; it was never handed out by an alloc
  // call.
  int garbage[16] = {0};
  qcl_stmt_handle freed;
  ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  // The statement is allocated on a logged-in connection and freed at once, so freed names a
  // handle that was once valid.
  ASSERT_EQ(qcl_alloc_stmt(con, &freed), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_free_stmt(freed), ZSQL_SUCCESS);
  // A connection handle is the wrong kind for statement calls and the reverse.
  void *bad[] = {nullptr, garbage, freed, env};
  char buf[64];
  qcl_length len = 0;
  int16_t n16 = 0;
  int32_t n32 = 0;
  void *p = nullptr;
  // Output arguments point at real locals where given, so only the handle differs between a
  // refusal and a normal call.
  for (void *h : bad) {
    EXPECT_EQ(qcl_close_cursor(h), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_free_stmt(h), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_fetch(h, &len), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_fetch_scroll(h, 1, 0, &len), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_get_data(h, 1, 0, buf, sizeof buf, &len), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_desc_column(h, 1, buf, sizeof buf, &n16, &n16, &len, &n16, &n16), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_get_stmt_attr(h, ZSQL_ATTR_CURSOR_TYPE, &n32, 4, nullptr), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_get_desc_field(h, 0, ZSQL_DESC_COUNT, &n16, 2, nullptr), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_bind_col(h, 1, 0, buf, sizeof buf, &len), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_set_stmt_attr(h, ZSQL_ATTR_CURSOR_TYPE, nullptr, 0), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_exec_direct(h, "SELECT 1"), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_number_columns(h, &n16), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_row_count(h, &len), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_prepare(h, "SELECT 1"), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_number_params(h, &n16), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_desc_param(h, 1, &n16, &len, &n16, &n16), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_bind_param(h, 1, 1, 0, 2, 0, 0, buf, 0, &len), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_exec(h), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_more_results(h), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_param_data(h, &p), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_put_data(h, buf, 1), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_col_attr(h, 1, 2, nullptr, 0, nullptr, &len), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_get_data2(h, 1, 0, buf, sizeof buf, &len, &len), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_set_cursor_name(h, "c", ZSQL_NTS), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_get_cursor_name(h, buf, sizeof buf, &n16), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_unbind_params(h), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_unbind_columns(h), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_tables(h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_columns(h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_columnprivileges(h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_foreignkeys(h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0),
              ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_primarykeys(h, nullptr, 0, nullptr, 0, nullptr, 0), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_procedures(h, nullptr, 0, nullptr, 0, nullptr, 0), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_procedurecolumns(h, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_specialcolumns(h, 1, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_statistics(h, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_tableprivileges(h, nullptr, 0, nullptr, 0, nullptr, 0), ZSQL_INVALID_HANDLE);
    // The diagnostic calls, given a statement handle type, refuse bad handles the same way.
    EXPECT_EQ(qcl_get_diag_rec(ZSQL_HANDLE_STMT, h, 1, &n32, buf, sizeof buf, &n16), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_get_diag_field(ZSQL_HANDLE_STMT, h, 1, ZSQL_DIAG_VALUE, &n32, 4, nullptr), ZSQL_INVALID_HANDLE);
  }
  // The connection calls are checked against a null handle, garbage and the environment handle,
  // which is the wrong kind.
  void *bad_con[] = {nullptr, garbage, env};
  for (void *h : bad_con) {
    qcl_stmt_handle s;
    EXPECT_EQ(qcl_logout(h), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_rollback(h), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_commit(h), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_free_con(h), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_set_con_attr(h, ZSQL_ATTR_AUTOCOMMIT, nullptr, 0), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_get_con_attr(h, ZSQL_ATTR_AUTOCOMMIT, &n32, 4, nullptr), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_login(h, "localhost", "QKTEST", password), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_alloc_stmt(h, &s), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_end_tran(ZSQL_HANDLE_CON, h, ZSQL_COMMIT), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_get_diag_rec(ZSQL_HANDLE_CON, h, 1, &n32, buf, sizeof buf, &n16), ZSQL_INVALID_HANDLE);
  }
  // For environment calls, the connection handle is the wrong kind.
  void *bad_env[] = {nullptr, garbage, con};
  for (void *h : bad_env) {
    qcl_con_handle c;
    EXPECT_EQ(qcl_alloc_con(h, &c), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_free_env(h), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_set_env_attr(h, ZSQL_ATTR_CHARSET, nullptr, 0), ZSQL_INVALID_HANDLE);
    EXPECT_EQ(qcl_get_env_attr(h, ZSQL_ATTR_CHARSET, &n32, 4, nullptr), ZSQL_INVALID_HANDLE);
  }
  // Releasing the environment releases what hangs below it.
  qcl_stmt_handle live;
  // The statement is allocated under the logged-in connection, so freeing the environment must
  // take down the statement and the connection too.
  ASSERT_EQ(qcl_alloc_stmt(con, &live), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_free_env(env), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_exec_direct(live, "SELECT 1"), ZSQL_INVALID_HANDLE);
  EXPECT_EQ(qcl_logout(con), ZSQL_INVALID_HANDLE);
  // A second free of the same environment is refused rather than repeated.
  EXPECT_EQ(qcl_free_env(env), ZSQL_INVALID_HANDLE);
}

TEST(Handles, ConnectionsInSeveralThreads) {
  data_root();
  qcl_env_handle env;
  ASSERT_EQ(qcl_alloc_env(&env), ZSQL_SUCCESS);
  {
    qcl_con_handle c;
    qcl_stmt_handle s;
    ASSERT_EQ(qcl_alloc_con(env, &c), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_login(c, "localhost", "QKTEST", password), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_stmt(c, &s), ZSQL_SUCCESS);
    // The setup connection creates table th once, before any thread starts.
    ASSERT_EQ(qcl_exec_direct(s, "DROP TABLE IF EXISTS th; CREATE TABLE th(t INTEGER, v INTEGER)"), ZSQL_SUCCESS);
    qcl_free_con(c);
  }
  // Each thread uses its own connection and statement on the shared environment.
  const int threads = 4, inserts = 50;
  std::vector<std::thread> pool;
  // Each thread writes only its own element, and the elements are read only after every join, so
  // no lock is needed.
  std::vector<int> failures(threads, 0);
  for (int t = 0; t < threads; t++)
    pool.emplace_back([&, t] {
      qcl_con_handle c;
      qcl_stmt_handle s;
      if (qcl_alloc_con(env, &c) != ZSQL_SUCCESS || qcl_login(c, "localhost", "QKTEST", password) != ZSQL_SUCCESS ||
          qcl_alloc_stmt(c, &s) != ZSQL_SUCCESS) {
        failures[t]++;
        return;
      }
      for (int i = 0; i < inserts; i++) {
        std::string sql = "INSERT INTO th VALUES(" + std::to_string(t) + ", " + std::to_string(i) + ")";
        if (qcl_exec_direct(s, sql.c_str()) != ZSQL_SUCCESS) failures[t]++;
        // The count is read while other threads insert, so only the return codes are checked, not
        // the value.
        if (qcl_exec_direct(s, "SELECT COUNT(*) FROM th") != ZSQL_SUCCESS || qcl_fetch(s, nullptr) != ZSQL_SUCCESS)
          failures[t]++;
      }
      qcl_logout(c);
      qcl_free_con(c);
    });
  for (auto &th : pool) th.join();
  for (int t = 0; t < threads; t++) EXPECT_EQ(failures[t], 0) << "thread " << t;
  qcl_free_env(env);
}

// Ending the transactions of a whole environment while other threads log
// connections of it in and release them: no connection is used after its
// release (the list was copied, then walked without the lock).
TEST(Handles, EnvironmentCommitWhileConnectionsAreReleased) {
  data_root();
  qcl_env_handle env;
  ASSERT_EQ(qcl_alloc_env(&env), ZSQL_SUCCESS);
  std::atomic<bool> done{false};
  std::vector<std::thread> churn;
  std::vector<int> failures(3, 0);
  for (int t = 0; t < 3; t++)
    churn.emplace_back([&, t] {
      for (int i = 0; i < 30; i++) {
        qcl_con_handle c;
        if (qcl_alloc_con(env, &c) != ZSQL_SUCCESS) {
          failures[t]++;
          continue;
        }
        if (qcl_login(c, "localhost", "QKTEST", password) != ZSQL_SUCCESS) failures[t]++;
        if (qcl_free_con(c) != ZSQL_SUCCESS) failures[t]++;
      }
    });
  // The committer ends transactions on the environment in a loop for as long as connections are
  // being made and freed. Its return codes are not checked; only the churn threads' results and
  // the final free are.
  std::thread committer([&] {
    while (!done.load()) qcl_end_tran(ZSQL_HANDLE_ENV, env, ZSQL_COMMIT);
  });
  for (auto &th : churn) th.join();
  // done is set only after all churn threads have joined, so the commits overlap the whole churn.
  done = true;
  committer.join();
  for (int t = 0; t < 3; t++) EXPECT_EQ(failures[t], 0) << "thread " << t;
  EXPECT_EQ(qcl_free_env(env), ZSQL_SUCCESS);
}

// A handle used a moment ago (the fast path of the look-up) is refused as
// soon as it is freed, by this thread or by another one.
TEST(Handles, HandleFreedRightAfterUseIsRefused) {
  data_root();
  qcl_env_handle env;
  qcl_con_handle con;
  qcl_stmt_handle a, b;
  ASSERT_EQ(qcl_alloc_env(&env), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_alloc_con(env, &con), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_alloc_stmt(con, &a), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_alloc_stmt(con, &b), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_exec_direct(a, "SELECT 1 UNION ALL SELECT 2"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_fetch(a, nullptr), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_free_stmt(a), ZSQL_SUCCESS);
  EXPECT_EQ(qcl_fetch(a, nullptr), ZSQL_INVALID_HANDLE);
  EXPECT_EQ(qcl_free_stmt(a), ZSQL_INVALID_HANDLE);

  // Another thread uses b, this thread frees it, then the other thread
  // calls again.
  ASSERT_EQ(qcl_exec_direct(b, "SELECT 1 UNION ALL SELECT 2"), ZSQL_SUCCESS);
  std::mutex mu;
  std::condition_variable cv;
  // step, guarded by mu, enforces this order: the user's first fetch, then the free, then the
  // second fetch. The wait predicates also cover a notify sent before the other thread waits.
  int step = 0;
  qcl_return_code before = 0, after = 0;
  std::thread user([&] {
    before = qcl_fetch(b, nullptr);
    std::unique_lock<std::mutex> lock(mu);
    step = 1;
    cv.notify_all();
    cv.wait(lock, [&] { return step == 2; });
    after = qcl_fetch(b, nullptr);
  });
  {
    std::unique_lock<std::mutex> lock(mu);
    cv.wait(lock, [&] { return step == 1; });
    // The free happens while the user thread waits, strictly between its two fetches.
    EXPECT_EQ(qcl_free_stmt(b), ZSQL_SUCCESS);
    step = 2;
    cv.notify_all();
  }
  user.join();
  EXPECT_EQ(before, ZSQL_SUCCESS);
  EXPECT_EQ(after, ZSQL_INVALID_HANDLE);
  // A connection handle is still not a statement, however recently used.
  EXPECT_EQ(qcl_fetch(con, nullptr), ZSQL_INVALID_HANDLE);
  qcl_logout(con);
  qcl_free_env(env);
}

// A build of the library without qcl_tableprivileges lacks exactly that
// entry point; the installed build has all 53 and no test hooks.
TEST(Handles, LibraryBuildsExportTheirEntryPoints) {
  // Both library paths come from the build. RTLD_LOCAL keeps their symbols from mixing with the
  // library linked into this program.
  void *lacking = dlopen(QKQCL_LACKING_LIB, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lacking, nullptr) << dlerror();
  EXPECT_EQ(dlsym(lacking, "qcl_tableprivileges"), nullptr);
  EXPECT_NE(dlsym(lacking, "qcl_tables"), nullptr);
  void *installed = dlopen(QKQCL_INSTALLED_LIB, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(installed, nullptr) << dlerror();
// QCL_ENTRY_POINTS calls the macro once per entry point with its name and parameters; each
// expansion checks that one symbol.
#define QKT_CHECK_SYMBOL(name, params) EXPECT_NE(dlsym(installed, #name), nullptr) << #name;
  QCL_ENTRY_POINTS(QKT_CHECK_SYMBOL)
#undef QKT_CHECK_SYMBOL
}

// The installed build has no test hooks: QKQCL_TEST_FAIL and the kill
// statement do nothing there.
TEST(Handles, InstalledBuildIgnoresTestHooks) {
  data_root();
  void *lib = dlopen(QKQCL_INSTALLED_LIB, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  qcl_api api;
// Each entry point is resolved into the api struct through its name##_fn type, so all calls below
// go to the installed library.
#define QKT_RESOLVE(name, params) api.name = reinterpret_cast<name##_fn>(dlsym(lib, #name));
  QCL_ENTRY_POINTS(QKT_RESOLVE)
#undef QKT_RESOLVE
  qcl_env_handle env;
  qcl_con_handle con;
  qcl_stmt_handle stmt;
  ASSERT_EQ(api.qcl_alloc_env(&env), ZSQL_SUCCESS);
  ASSERT_EQ(api.qcl_alloc_con(env, &con), ZSQL_SUCCESS);
  // The variable names qcl_login and qcl_exec_direct, and the installed library must ignore it:
  // both calls still succeed.
  setenv("QKQCL_TEST_FAIL", "qcl_login=-1;qcl_exec_direct=-1", 1);
  EXPECT_EQ(api.qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
  ASSERT_EQ(api.qcl_alloc_stmt(con, &stmt), ZSQL_SUCCESS);
  EXPECT_EQ(api.qcl_exec_direct(stmt, "SELECT 1"), ZSQL_SUCCESS);
  unsetenv("QKQCL_TEST_FAIL");
  // The kill statement fails as ordinary SQL, and the connection still reports itself alive (0).
  EXPECT_EQ(api.qcl_exec_direct(stmt, "QKTEST KILL SESSION"), ZSQL_ERROR);
  int32_t dead = -1;
  ASSERT_EQ(api.qcl_get_con_attr(con, ZSQL_ATTR_CONNECTION_DEAD, &dead, 4, nullptr), ZSQL_SUCCESS);
  EXPECT_EQ(dead, 0);
  api.qcl_logout(con);
  api.qcl_free_env(env);
}

}  // namespace
