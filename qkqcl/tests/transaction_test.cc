// What a session's transaction holds. In manual-commit mode the transaction
// is open for every statement, savepoints included: a RELEASE commits
// nothing, a rollback undoes everything since the last commit. A statement
// that fails leaves nothing of its own, in every mode, also when the client
// stopped it after SQLite had run its changes (a RETURNING statement whose
// rows the session's results cannot hold, or one the interrupt check stops).
#include "qkqcl_fixture.h"

#include <cstdlib>

using namespace qkt;

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Transactions : Session {
  void SetUp() override {
    Session::SetUp();
    exec("CREATE TABLE mine(v INTEGER); CREATE TABLE SALES.theirs(v INTEGER)");
  }
  Rows counts() { return query("SELECT (SELECT count(*) FROM mine), (SELECT count(*) FROM SALES.theirs)"); }
};

// Whatever a script's first statement is, SAVEPOINT or RELEASE among them,
// the transaction of manual-commit mode holds it: only the commit stores.
TEST_F(Transactions, ManualCommitModeHoldsItsSavepoints) {
  const struct {
    std::vector<const char *> steps;
    int16_t end;
    Rows after;
  } cases[] = {
      {{"SAVEPOINT a", "INSERT INTO mine VALUES (1)", "RELEASE a"}, ZSQL_ROLLBACK, {{"0", "0"}}},
      {{"SAVEPOINT a", "INSERT INTO mine VALUES (1)", "INSERT INTO SALES.theirs VALUES (1)", "RELEASE SAVEPOINT A"},
       ZSQL_ROLLBACK,
       {{"0", "0"}}},
      {{"SAVEPOINT a; INSERT INTO SALES.theirs VALUES (1); RELEASE a"}, ZSQL_ROLLBACK, {{"0", "0"}}},
      {{"SAVEPOINT a", "INSERT INTO mine VALUES (1)", "ROLLBACK TO a", "INSERT INTO SALES.theirs VALUES (2)",
        "RELEASE a"},
       ZSQL_ROLLBACK,
       {{"0", "0"}}},
      {{"SAVEPOINT \"a\"", "SAVEPOINT b", "INSERT INTO mine VALUES (1)", "RELEASE a",
        "INSERT INTO SALES.theirs VALUES (1)"},
       ZSQL_ROLLBACK,
       {{"0", "0"}}},
      {{"SAVEPOINT a", "INSERT INTO mine VALUES (1)", "INSERT INTO SALES.theirs VALUES (1)", "RELEASE a"},
       ZSQL_COMMIT,
       {{"1", "1"}}},
  };
  set_autocommit(con, false);
  for (const auto &c : cases) {
    std::string trace;
    for (const char *step : c.steps) trace += std::string(step) + " / ";
    SCOPED_TRACE(trace + (c.end == ZSQL_COMMIT ? "commit" : "rollback"));
    for (const char *step : c.steps) {
      exec(step);
      EXPECT_EQ(in_transaction(con), 1) << step;
    }
    ASSERT_EQ(qcl_end_tran(ZSQL_HANDLE_CON, con, c.end), ZSQL_SUCCESS) << message(ZSQL_HANDLE_CON, con);
    EXPECT_EQ(in_transaction(con), 0);
    EXPECT_EQ(counts(), c.after);
    exec("DELETE FROM mine; DELETE FROM SALES.theirs");
    ASSERT_EQ(qcl_commit(con), ZSQL_SUCCESS);
  }
  // A script's own BEGIN, COMMIT and ROLLBACK still end and open it.
  exec("BEGIN; INSERT INTO mine VALUES (1); COMMIT");
  exec("INSERT INTO mine VALUES (2); ROLLBACK");
  ASSERT_EQ(qcl_rollback(con), ZSQL_SUCCESS);
  EXPECT_EQ(query("SELECT v FROM mine"), (Rows{{"1"}}));
}

int interrupt_asks = 0;
int interrupt_after_asks = 0;
int interrupt_when_asked_enough() { return ++interrupt_asks > interrupt_after_asks; }

// Sessions whose results hold at most 64 KiB of rows. `mine` holds 3,000
// rows: a statement returning them all with 100 bytes each cannot be held.
struct StoppedStatements : Transactions {
  void SetUp() override {
    setenv("QKQCL_RESULT_MEMORY", "64K", 1);
    Transactions::SetUp();
  }
  void TearDown() override {
    Transactions::TearDown();
    unsetenv("QKQCL_RESULT_MEMORY");
  }
  // A new session of the account (nothing attached, autocommit on), with
  // `mine` filled again.
  void log_in_again() {
    qcl_free_stmt(stmt);
    ASSERT_EQ(qcl_logout(con), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_login(con, "localhost", "QKTEST", password), ZSQL_SUCCESS);
    ASSERT_EQ(qcl_alloc_stmt(con, &stmt), ZSQL_SUCCESS);
    set_autocommit(con, true);
    exec("DELETE FROM mine");
    exec("INSERT INTO mine WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
         "SELECT x FROM n");
  }
  Rows mine() { return query("SELECT count(*), sum(v) FROM mine"); }
};

// The statement fails with the limit's error, and what it changed is undone
// before it returns: the rows of `mine` are the same, and the work of the
// transaction around it stays, committed with it.
TEST_F(StoppedStatements, AStatementStoppedForItsRowsLeavesNothing) {
  const char *const statements[] = {
      "INSERT INTO mine SELECT v + 3000 FROM mine RETURNING v, printf('%.*c', 100, 'r')",
      "UPDATE mine SET v = v * 2 RETURNING v, printf('%.*c', 100, 'r')",
      "DELETE FROM mine RETURNING v, printf('%.*c', 100, 'r')",
  };
  const Rows before{{"3000", "4501500"}};
  enum mode { autocommit_alone, autocommit_attached, manual, script_begin, savepoint };
  for (mode m : {autocommit_alone, autocommit_attached, manual, script_begin, savepoint}) {
    for (const char *sql : statements) {
      SCOPED_TRACE(std::string("mode ") + std::to_string(m) + ": " + sql);
      log_in_again();
      if (m == autocommit_attached) exec("SELECT count(*) FROM SALES.theirs");
      if (m == manual) set_autocommit(con, false);
      if (m == script_begin) exec("BEGIN");
      if (m == savepoint) exec("SAVEPOINT outer_one");
      bool open = m == manual || m == script_begin || m == savepoint;
      if (open) exec("INSERT INTO SALES.theirs VALUES (1)");
      EXPECT_EQ(qcl_exec_direct(stmt, sql), ZSQL_ERROR);
      EXPECT_EQ(native_code(ZSQL_HANDLE_STMT, stmt), -1011);
      EXPECT_EQ(message(ZSQL_HANDLE_STMT, stmt),
                "Memory allocation error: the session's results would hold more than 65536 bytes of rows "
                "(QKQCL_RESULT_MEMORY)");
      EXPECT_EQ(in_transaction(con), open ? 1 : 0);
      EXPECT_EQ(mine(), before);
      if (m == script_begin) exec("COMMIT");
      if (m == savepoint) exec("RELEASE outer_one");
      ASSERT_EQ(qcl_commit(con), ZSQL_SUCCESS);
      EXPECT_EQ(mine(), before);
      EXPECT_EQ(query("SELECT count(*) FROM SALES.theirs"), (Rows{{open ? "1" : "0"}}));
      exec("DELETE FROM SALES.theirs");
      ASSERT_EQ(qcl_commit(con), ZSQL_SUCCESS);
    }
  }
}

// The interrupt check stops a statement that writes and returns rows while
// its rows are read: nothing of it stays in autocommit mode either.
TEST_F(StoppedStatements, AStatementTheInterruptCheckStopsLeavesNothing) {
  const char *sql = "UPDATE mine SET v = v * 2 RETURNING v, (SELECT count(*) FROM mine AS m WHERE m.v <= mine.v)";
  for (bool attached : {false, true}) {
    SCOPED_TRACE(attached ? "another schema attached" : "nothing attached");
    log_in_again();
    if (attached) exec("SELECT count(*) FROM SALES.theirs");
    qcl_interrupt_check_fn check = interrupt_when_asked_enough;
    interrupt_asks = 0;
    interrupt_after_asks = 40;
    ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_INTERRUPT_CHECK, &check, sizeof check), ZSQL_SUCCESS);
    EXPECT_EQ(qcl_exec_direct(stmt, sql), ZSQL_ERROR);
    EXPECT_EQ(sqlstate(ZSQL_HANDLE_STMT, stmt), "HY008");
    ASSERT_EQ(qcl_set_con_attr(con, ZSQL_ATTR_INTERRUPT_CHECK, nullptr, 0), ZSQL_SUCCESS);
    EXPECT_EQ(in_transaction(con), 0);
    EXPECT_EQ(mine(), (Rows{{"3000", "4501500"}}));
  }
}

}  // namespace
