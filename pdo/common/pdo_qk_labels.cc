// Failure labels that name the same site differently in the trees: the pdo8
// tree speaks of the client's calls in the ODBC manner, the pdo7 and pdo5
// trees name the qcl_* entry points, and pdo5 names the port attribute.
#include "php_pdo_qk_int.h"

namespace {

//                                      pdo8, pdo7, pdo5
const char *const pdo_qk_label_table[PDO_QK_LABEL_SITES][PDO_QK_TREES] = {
  /* PDO_QK_LABEL_PREPARE_ALLOC */      {"SQLAllocStmt", "qcl_alloc_stmt", "qcl_alloc_stmt"},
  /* PDO_QK_LABEL_PREPARE_SCROLL */     {"SQLSetStmtAttr: SQL_ATTR_CURSOR_SCROLLABLE",
                                         "qcl_set_stmt_attr: ZSQL_ATTR_CURSOR_SCROLLABLE",
                                         "qcl_set_stmt_attr: ZSQL_ATTR_CURSOR_SCROLLABLE"},
  /* PDO_QK_LABEL_PREPARE */            {"SQLPrepare", "qcl_prepare", "qcl_prepare"},
  /* PDO_QK_LABEL_DOER_ALLOC */         {"SQLAllocHandle: STMT", "qcl_alloc_stmt: STMT", "qcl_alloc_stmt: STMT"},
  /* PDO_QK_LABEL_DOER_EXEC */          {"SQLExecDirect", "qcl_exec_direct", "qcl_exec_direct"},
  /* PDO_QK_LABEL_DOER_ROW_COUNT */     {"SQLRowCount", "qcl_row_count", "qcl_row_count"},
  /* PDO_QK_LABEL_BEGIN */              {"SQLSetConnectAttr AUTOCOMMIT = OFF", "qcl_set_con_attr AUTOCOMMIT = OFF",
                                         "qcl_set_con_attr AUTOCOMMIT = OFF"},
  /* PDO_QK_LABEL_COMMIT */             {"SQLEndTran: Commit", "qcl_commit", "qcl_commit"},
  /* PDO_QK_LABEL_ROLLBACK */           {"SQLEndTran: Rollback", "qcl_rollback", "qcl_rollback"},
  /* PDO_QK_LABEL_AUTOCOMMIT_ON */      {"SQLSetConnectAttr AUTOCOMMIT = ON", "qcl_set_con_attr AUTOCOMMIT = ON",
                                         "qcl_set_con_attr AUTOCOMMIT = ON"},
  /* PDO_QK_LABEL_FETCH */              {"SQLFetchScroll", "qcl_fetch_scroll", "qcl_fetch_scroll"},
  /* PDO_QK_LABEL_DESCRIBE */           {"SQLDescribeCol", "qcl_desc_column", "qcl_desc_column"},
  /* PDO_QK_LABEL_COL_ATTR */           {"SQLColAttribute", "qcl_col_attr", "qcl_col_attr"},
  /* PDO_QK_LABEL_BIND_CHAR */          {"SQLBindCol", "qcl_bind_col", "qcl_bind_col"},
  /* PDO_QK_LABEL_GET_DATA */           {"qcl_get_data", "qcl_get_data", "qcl_get_data"},
  /* PDO_QK_LABEL_SET_CURSOR_NAME */    {"SQLSetCursorName", "qcl_set_cursor_name", "qcl_set_cursor_name"},
  /* PDO_QK_LABEL_GET_CURSOR_NAME */    {"SQLGetCursorName", "qcl_get_cursor_name", "qcl_get_cursor_name"},
  /* PDO_QK_LABEL_PORT */               {"qcl_set_con_attr", "qcl_set_con_attr",
                                         "qcl_set_con_attr ZSQL_ATTR_LOGIN_PORT"},
};

}  // namespace

const char *pdo_qk_label(enum pdo_qk_label_site site) { return pdo_qk_label_table[site][pdo_qk_this_tree]; }
