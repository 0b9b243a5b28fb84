// Failure labels that name the same site differently in the two trees: the
// pdo8 tree speaks of the client's calls in the ODBC manner, the pdo7 tree
// names the qcl_* entry points.
#include "php_pdo_qk_int.h"

namespace {

//                                      pdo8                                  pdo7
const char *const pdo_qk_label_table[PDO_QK_LABEL_SITES][2] = {
  /* PDO_QK_LABEL_PREPARE_ALLOC */      {"SQLAllocStmt",                        "qcl_alloc_stmt"},
  /* PDO_QK_LABEL_PREPARE_SCROLL */     {"SQLSetStmtAttr: SQL_ATTR_CURSOR_SCROLLABLE",
                                     "qcl_set_stmt_attr: ZSQL_ATTR_CURSOR_SCROLLABLE"},
  /* PDO_QK_LABEL_PREPARE */            {"SQLPrepare",                          "qcl_prepare"},
  /* PDO_QK_LABEL_DOER_ALLOC */         {"SQLAllocHandle: STMT",                "qcl_alloc_stmt: STMT"},
  /* PDO_QK_LABEL_DOER_EXEC */          {"SQLExecDirect",                       "qcl_exec_direct"},
  /* PDO_QK_LABEL_DOER_ROW_COUNT */     {"SQLRowCount",                         "qcl_row_count"},
  /* PDO_QK_LABEL_BEGIN */              {"SQLSetConnectAttr AUTOCOMMIT = OFF",  "qcl_set_con_attr AUTOCOMMIT = OFF"},
  /* PDO_QK_LABEL_COMMIT */             {"SQLEndTran: Commit",                  "qcl_commit"},
  /* PDO_QK_LABEL_ROLLBACK */           {"SQLEndTran: Rollback",                "qcl_rollback"},
  /* PDO_QK_LABEL_AUTOCOMMIT_ON */      {"SQLSetConnectAttr AUTOCOMMIT = ON",   "qcl_set_con_attr AUTOCOMMIT = ON"},
  /* PDO_QK_LABEL_FETCH */              {"SQLFetchScroll",                      "qcl_fetch_scroll"},
  /* PDO_QK_LABEL_DESCRIBE */           {"SQLDescribeCol",                      "qcl_desc_column"},
  /* PDO_QK_LABEL_COL_ATTR */           {"SQLColAttribute",                     "qcl_col_attr"},
  /* PDO_QK_LABEL_BIND_CHAR */          {"SQLBindCol",                          "qcl_bind_col"},
  /* PDO_QK_LABEL_GET_DATA */           {"qcl_get_data",                        "qcl_get_data"},
  /* PDO_QK_LABEL_SET_CURSOR_NAME */    {"SQLSetCursorName",                    "qcl_set_cursor_name"},
  /* PDO_QK_LABEL_GET_CURSOR_NAME */    {"SQLGetCursorName",                    "qcl_get_cursor_name"},
};

}  // namespace

const char *pdo_qk_label(enum pdo_qk_label_site site) { return pdo_qk_label_table[site][pdo_qk_this_tree]; }
