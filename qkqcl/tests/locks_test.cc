// Sessions writing the same schema at once: a transaction that has read
// waits for another session's write lock as a first write does; one whose
// snapshot another session's commit made stale fails at once with a
// serialization failure, which running the transaction again mends.
#include "qkqcl_fixture.h"

#include <chrono>
#include <future>
#include <thread>

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;
using clock_type = std::chrono::steady_clock;

// A second session of the test's account, in manual-commit mode or not.
struct Other {
  qcl_env_handle env = nullptr;
  qcl_con_handle con = nullptr;
  qcl_stmt_handle stmt = nullptr;
  explicit Other(bool manual) {
    EXPECT_EQ(qcl_alloc_env(&env), ZSQL_SUCCESS);
    EXPECT_EQ(qcl_alloc_con(env, &con), ZSQL_SUCCESS);
    EXPECT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
    EXPECT_EQ(qcl_alloc_stmt(con, &stmt), ZSQL_SUCCESS);
    if (manual) set_manual(con);
  }
  ~Other() {
    qcl_rollback(con);
    qcl_logout(con);
    qcl_free_env(env);
  }
  static void set_manual(qcl_con_handle c) {
    EXPECT_EQ(qcl_set_con_attr(c, ZSQL_ATTR_AUTOCOMMIT, reinterpret_cast<void *>(intptr_t{ZSQL_AUTOCOMMIT_OFF}), 0),
              ZSQL_SUCCESS);
  }
  qcl_return_code run(const char *sql) {
    qcl_close_cursor(stmt);
    return qcl_exec_direct(stmt, sql);
  }
};

struct Locks : Session {
  void SetUp() override {
    Session::SetUp();
    exec("CREATE TABLE counter(n INTEGER); INSERT INTO counter VALUES (0)");
  }
};

TEST_F(Locks, AWriteAfterReadsWaitsForAnotherSessionsLock) {
  Other reader(true), writer(true);
  ASSERT_EQ(reader.run("SELECT n FROM counter"), ZSQL_SUCCESS);
  ASSERT_EQ(writer.run("UPDATE counter SET n = n + 1"), ZSQL_SUCCESS);
  auto started = clock_type::now();
  auto update = std::async(std::launch::async, [&] { return reader.run("UPDATE counter SET n = n + 10"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(qcl_rollback(writer.con), ZSQL_SUCCESS);  // nothing committed: the reader's snapshot holds
  EXPECT_EQ(update.get(), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, reader.stmt);
  EXPECT_GE(clock_type::now() - started, std::chrono::milliseconds(250));
  ASSERT_EQ(qcl_commit(reader.con), ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT n FROM counter"), (Rows{{"10"}}));
}

TEST_F(Locks, AStaleSnapshotFailsAtOnceAsASerializationFailure) {
  Other reader(true), writer(false);
  ASSERT_EQ(reader.run("SELECT n FROM counter"), ZSQL_SUCCESS);
  ASSERT_EQ(writer.run("UPDATE counter SET n = n + 1"), ZSQL_SUCCESS);  // committed
  auto started = clock_type::now();
  EXPECT_EQ(reader.run("UPDATE counter SET n = n + 10"), ZSQL_ERROR);
  EXPECT_LT(clock_type::now() - started, std::chrono::seconds(1));
  EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, reader.stmt), "40001");
  EXPECT_EQ(native_code(ZSQL_HANDLE_STMT, reader.stmt), -10517);
  std::string text = message(ZSQL_HANDLE_STMT, reader.stmt);
  EXPECT_NE(text.find("run it again"), std::string::npos) << text;
  EXPECT_EQ(text.find("timeout"), std::string::npos) << text;
  // Run again, the transaction goes through.
  ASSERT_EQ(qcl_rollback(reader.con), ZSQL_SUCCESS);
  ASSERT_EQ(reader.run("SELECT n FROM counter"), ZSQL_SUCCESS);
  ASSERT_EQ(reader.run("UPDATE counter SET n = n + 10"), ZSQL_SUCCESS);
  ASSERT_EQ(qcl_commit(reader.con), ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT n FROM counter"), (Rows{{"11"}}));
}

// A third session holding the write lock changes nothing of it: a snapshot
// another session's commit made stale fails the write at once, whether the
// schema is the session's own or one it names.
TEST_F(Locks, AStaleSnapshotFailsAtOnceWhileAThirdSessionHoldsTheLock) {
  exec("CREATE TABLE SALES.counter(n INTEGER); INSERT INTO SALES.counter VALUES (0)");
  for (const char *table : {"counter", "SALES.counter"}) {
    SCOPED_TRACE(table);
    const std::string read = std::string("SELECT n FROM ") + table;
    const std::string write = std::string("UPDATE ") + table + " SET n = n + 10";
    Other reader(true), writer(false), holder(true);
    ASSERT_EQ(reader.run(read.c_str()), ZSQL_SUCCESS);
    ASSERT_EQ(writer.run((std::string("UPDATE ") + table + " SET n = n + 1").c_str()), ZSQL_SUCCESS);  // committed
    ASSERT_EQ(holder.run((std::string("UPDATE ") + table + " SET n = n + 100").c_str()), ZSQL_SUCCESS);  // holds the lock
    auto started = clock_type::now();
    EXPECT_EQ(reader.run(write.c_str()), ZSQL_ERROR);
    EXPECT_LT(clock_type::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, reader.stmt), "40001");
    EXPECT_EQ(native_code(ZSQL_HANDLE_STMT, reader.stmt), -10517) << message(ZSQL_HANDLE_STMT, reader.stmt);
    ASSERT_EQ(qcl_rollback(holder.con), ZSQL_SUCCESS);
    // Run again, the transaction goes through.
    ASSERT_EQ(qcl_rollback(reader.con), ZSQL_SUCCESS);
    ASSERT_EQ(reader.run(read.c_str()), ZSQL_SUCCESS);
    ASSERT_EQ(reader.run(write.c_str()), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, reader.stmt);
    ASSERT_EQ(qcl_commit(reader.con), ZSQL_SUCCESS);
    EXPECT_EQ(query(read), (Rows{{"11"}}));
  }
}

// Only the snapshot of a schema the statement writes decides: a write to a
// schema whose snapshot is current waits for a third session's lock there,
// as SQLite does, though another schema the transaction read is stale. (A
// schema first named inside the transaction, whose names the client then
// writes into the names database, changes nothing of it.)
TEST_F(Locks, AStaleSchemaTheStatementDoesNotWriteLetsItWait) {
  exec("CREATE TABLE SALES.counter(n INTEGER); INSERT INTO SALES.counter VALUES (0)");
  const struct {
    const char *stale, *written;
    std::vector<const char *> reads;
  } cases[] = {
      {"SALES.counter", "counter", {"SELECT (SELECT n FROM counter) + (SELECT n FROM SALES.counter)"}},
      {"counter", "SALES.counter", {"SELECT (SELECT n FROM counter) + (SELECT n FROM SALES.counter)"}},
      {"SALES.counter", "counter", {"SELECT n FROM counter", "SELECT n FROM SALES.counter"}},
      {"counter", "SALES.counter", {"SELECT n FROM counter", "SELECT n FROM SALES.counter"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string("stale ") + c.stale + ", written " + c.written + ", reads " + c.reads.back());
    Other reader(true), writer(false), holder(true);
    for (const char *read : c.reads) ASSERT_EQ(reader.run(read), ZSQL_SUCCESS);
    ASSERT_EQ(writer.run((std::string("UPDATE ") + c.stale + " SET n = n + 1").c_str()), ZSQL_SUCCESS);  // committed
    ASSERT_EQ(holder.run((std::string("UPDATE ") + c.written + " SET n = n + 100").c_str()), ZSQL_SUCCESS);
    auto started = clock_type::now();
    auto update = std::async(std::launch::async, [&] {
      return reader.run((std::string("UPDATE ") + c.written + " SET n = n + 10").c_str());
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(qcl_rollback(holder.con), ZSQL_SUCCESS);
    EXPECT_EQ(update.get(), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, reader.stmt);
    EXPECT_GE(clock_type::now() - started, std::chrono::milliseconds(250));
    ASSERT_EQ(qcl_commit(reader.con), ZSQL_SUCCESS) << message(ZSQL_HANDLE_CON, reader.con);
    EXPECT_EQ(query(std::string("SELECT n FROM ") + c.written), (Rows{{"10"}}));
    exec("UPDATE counter SET n = 0; UPDATE SALES.counter SET n = 0");
  }
}

// In autocommit mode, a statement that writes while the session has another
// schema attached runs in a transaction of the client's own: whatever fails,
// the statement fails with its own error and that transaction ends with it.
// The next statement is committed when it returns, and holds no lock.
TEST_F(Locks, AStatementsOwnTransactionEndsWithItWhateverFails) {
  exec("CREATE TABLE parent(id INTEGER PRIMARY KEY); "
       "CREATE TABLE child(pid INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED, v INTEGER NOT NULL)");
  ASSERT_EQ(query("SELECT count(*) FROM SALES.sqlite_master WHERE name = 'child'"), (Rows{{"0"}}));  // attached
  const struct {
    const char *sql;
    int32_t native;  // SQLite's extended code, negated past -10000
  } failures[] = {
      {"INSERT INTO child VALUES (42, 1)", -10787},                    // refused by the COMMIT
      {"INSERT INTO child VALUES (NULL, NULL)", -11299},               // refused by the statement
      {"INSERT INTO parent VALUES (7); INSERT INTO child VALUES (43, 1)", -10787},  // the second of a text
  };
  Other other(false);
  int id = 100;
  for (const auto &f : failures) {
    SCOPED_TRACE(f.sql);
    EXPECT_EQ(qcl_exec_direct(stmt, f.sql), ZSQL_ERROR);
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "23000");
    EXPECT_EQ(native_code(ZSQL_HANDLE_STMT, stmt), f.native) << message(ZSQL_HANDLE_STMT, stmt);
    int32_t open = -1;
    EXPECT_EQ(qcl_get_con_attr(con, ZSQL_ATTR_IN_TRANSACTION, &open, 0, nullptr), ZSQL_SUCCESS);
    EXPECT_EQ(open, 0);
    ++id;
    exec("INSERT INTO parent VALUES (" + std::to_string(id) + ")");
    // Another session sees the row at once and writes beside it.
    ASSERT_EQ(other.run(("SELECT count(*) FROM parent WHERE id = " + std::to_string(id)).c_str()), ZSQL_SUCCESS);
    EXPECT_EQ(rows(other.stmt), (Rows{{"1"}}));
    EXPECT_EQ(other.run("UPDATE counter SET n = n + 1"), ZSQL_SUCCESS) << message(ZSQL_HANDLE_STMT, other.stmt);
  }
  EXPECT_EQ(query("SELECT count(*) FROM child"), (Rows{{"0"}}));
}

// Three sessions each read and then increment, 100 times, running a
// transaction again after a serialization failure: nothing is lost, and no
// failure says it waited in vain.
TEST_F(Locks, ReadThenWriteTransactionsOfSeveralSessionsAllLand) {
  constexpr int sessions = 3, rounds = 100;
  std::vector<std::future<std::string>> done;
  for (int i = 0; i < sessions; i++)
    done.push_back(std::async(std::launch::async, [] {
      Other s(true);
      for (int round = 0; round < rounds;) {
        bool ok = s.run("SELECT n FROM counter") == ZSQL_SUCCESS &&
                  s.run("UPDATE counter SET n = n + 1") == ZSQL_SUCCESS;
        qcl_handle failed = s.stmt;
        int16_t type = ZSQL_HANDLE_STMT;
        if (ok) {
          ok = qcl_commit(s.con) == ZSQL_SUCCESS;
          failed = s.con;
          type = ZSQL_HANDLE_CON;
        }
        if (ok) {
          round++;
          continue;
        }
        std::string state = sqlstate(type, failed);
        if (state != "40001") return state + " " + message(type, failed);
        qcl_rollback(s.con);
      }
      return std::string();
    }));
  for (auto &d : done) EXPECT_EQ(d.get(), "");
  EXPECT_EQ(query("SELECT n FROM counter"), (Rows{{std::to_string(sessions * rounds)}}));
}

}  // namespace
