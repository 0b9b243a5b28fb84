// Diagnostic records: how failures are recorded on a handle, how SQLite's
// errors map to SQLSTATEs and native codes, and the two diagnostic readers.
#include "qcl_internal.h"

#include <algorithm>
#include <cstdio>

namespace qcl {

diag_record make_record(const char *state, int32_t native, const std::string &msg) {
  diag_record r;
  // %.5s keeps at most five characters of the state, and snprintf always terminates it within
  // r.state.
  std::snprintf(r.state, sizeof r.state, "%.5s", state);
  r.native = native;
  r.message = msg;
  return r;
}

// Replaces every earlier record on the handle with this one; a null handle is ignored.
void set_record(handle_base *h, const diag_record &r) {
  if (h == nullptr) return;
  h->diags.clear();
  h->diags.push_back(r);
}

// An exception while building the record is swallowed, so ZSQL_ERROR is returned even when the
// record is lost.
qcl_return_code set_error(handle_base *h, const char *state, int32_t native, const std::string &msg) {
  try {
    set_record(h, make_record(state, native, msg));
  } catch (...) {
  }
  return ZSQL_ERROR;
}

// Appends rather than replaces; a state already recorded is not added again, so two truncations
// leave a single 01004 record.
void add_warning(handle_base *h, const char *state, int32_t native, const std::string &msg) {
  if (h == nullptr) return;
  for (const diag_record &r : h->diags)
    if (std::strcmp(r.state, state) == 0) return;  // one record per kind of warning
  h->diags.push_back(make_record(state, native, msg));
}

qcl_return_code warn_truncated(handle_base *h) {
  add_warning(h, "01004", W_TRUNCATED, "String data, right truncated");
  return ZSQL_SUCCESS_WITH_INFO;
}

namespace {

bool starts_with(const std::string &s, const char *prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

diag_record sqlite_error_record(sqlite3 *db, int rc) {
  // A stale snapshot the client found itself, before SQLite would.
  int ext = db && rc != SQLITE_BUSY_SNAPSHOT ? sqlite3_extended_errcode(db) : rc;
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // A statement the authorizer refused: SQLITE_AUTH, or for a function
  // "not authorized to use function".
  diag_record refused;
  // A refusal that take_refusal hands back replaces the whole mapping below.
  if (((rc & 0xff) == SQLITE_AUTH || starts_with(msg, "not authorized")) && take_refusal(db, refused))
    return refused;
  const char *state = "HY000";
  // The native code is E_SQLITE_BASE minus the extended code, so each extended code gets its own
  // native value.
  int32_t native = E_SQLITE_BASE - ext;
  // The switch uses the primary code (the low 8 bits); a plain SQLITE_ERROR is told apart by the
  // text of its message.
  switch (rc & 0xff) {
    case SQLITE_ERROR:
      if (starts_with(msg, "no such table") || starts_with(msg, "no such view")) {
        state = "42S02";
      } else if (starts_with(msg, "no such column")) {
        state = "42S22";
      } else if (msg.find("already exists") != std::string::npos) {
        // An "already exists" message mentioning an index maps to 42S11; any other maps to 42S01.
        state = msg.find("index") != std::string::npos ? "42S11" : "42S01";
      } else if (starts_with(msg, "no such index")) {
        state = "42S12";
      } else if (msg.find("syntax error") != std::string::npos || starts_with(msg, "near ") ||
                 starts_with(msg, "incomplete input") || starts_with(msg, "unrecognized token") ||
                 starts_with(msg, "no such function") || starts_with(msg, "wrong number of arguments")) {
        state = "42000";
      } else if (starts_with(msg, "unsafe use of")) {
        // a view, trigger or default of a schema calling a function that is
        // not harmless (schemas are not trusted)
        state = "42000";
        native = E_ACCESS;
        msg = "Access rule violation: " + msg + " in a view, trigger or column definition";
      } else if (msg.find("values for") != std::string::npos && msg.find("columns") != std::string::npos) {
        // Matches messages such as "3 values for 2 columns".
        state = "21S01";
      }
      break;
    case SQLITE_CONSTRAINT: {
      state = "23000";
      // Constraints this library adds for declared lengths and ranges.
      size_t p = msg.find("QK$LEN$");
      if (p != std::string::npos) {
        state = "22001";
        native = E_TOO_LONG;
        msg = "Value too long for column " + msg.substr(p + 7);
      } else if ((p = msg.find("QK$RANGE$")) != std::string::npos) {
        state = "22003";
        native = E_RANGE;
        msg = "Value out of range or of the wrong type for column " + msg.substr(p + 9);
      }
      break;
    }
    case SQLITE_BUSY:
      if (ext == SQLITE_BUSY_SNAPSHOT) {
        // A transaction that read, then wrote after another session
        // committed: its snapshot is stale, and no waiting helps.
        state = "40001";
        msg = "Serialization failure: another session committed a change after this transaction first read; "
              "roll the transaction back and run it again";
        break;
      }
      // Any other busy condition maps to the timeout state.
      state = "HYT00";
      break;
    case SQLITE_LOCKED: state = "HYT00"; break;
    case SQLITE_INTERRUPT:
      // the session's interrupt check asked the statement to stop
      state = "HY008";
      msg = "Operation canceled: the statement was interrupted";
      break;
    case SQLITE_TOOBIG: state = "22001"; break;
    case SQLITE_MISMATCH: state = "22018"; break;
    case SQLITE_RANGE: state = "07009"; break;
    case SQLITE_NOMEM: state = "HY001"; break;
    case SQLITE_READONLY: state = "25006"; break;
    case SQLITE_AUTH: state = "42000"; break;
    default: break;
  }
  return make_record(state, native, msg);
}

}  // namespace qcl

using namespace qcl;

extern "C" qcl_return_code qcl_get_diag_rec(int16_t handle_type, qcl_handle handle, int16_t record,
                                            int32_t *native_code, char *message,
                                            int16_t buffer_length, int16_t *message_length) {
  QCL_HOOK("qcl_get_diag_rec", 0, nullptr);
  handle_base *h = find_any(handle_type, handle);
  if (h == nullptr) return ZSQL_INVALID_HANDLE;
  // A record below 1 or a negative buffer length fails with no diagnostic, since diagnostics are
  // what is being read.
  if (record < 1 || buffer_length < 0) return ZSQL_ERROR;
  // Past the last record, every output is zeroed and NO_DATA returned.
  if ((size_t)record > h->diags.size()) {
    if (native_code) *native_code = 0;
    if (message && buffer_length > 0) message[0] = '\0';
    if (message_length) *message_length = 0;
    return ZSQL_NO_DATA;
  }
  const diag_record &r = h->diags[record - 1];
  if (native_code) *native_code = r.native;
  bool cut = false;
  if (message) cut = copy_text_out(r.message, message, buffer_length);
  if (message_length) *message_length = (int16_t)std::min<size_t>(r.message.size(), 32767);
  // Truncation shows only in the return code; no record is added.
  return cut ? ZSQL_SUCCESS_WITH_INFO : ZSQL_SUCCESS;
}

extern "C" qcl_return_code qcl_get_diag_field(int16_t handle_type, qcl_handle handle, int16_t record,
                                              int16_t field, void *buffer, qcl_length buffer_length,
                                              qcl_length *out_length) {
  QCL_HOOK("qcl_get_diag_field", 0, nullptr);
  handle_base *h = find_any(handle_type, handle);
  if (h == nullptr) return ZSQL_INVALID_HANDLE;
  if (buffer == nullptr) return ZSQL_ERROR;
  switch (field) {
    case ZSQL_DIAG_INSERT_ID: {
      // a statement's last generated identity; a connection's: the session's
      int64_t v = h->insert_id;
      if (h->kind == handle_kind::con) {
        con *c = static_cast<con *>(h);
        std::lock_guard<std::recursive_mutex> lock(c->mu);
        v = c->has_identity ? c->last_identity : 0;
      }
      std::memcpy(buffer, &v, sizeof v);
      if (out_length) *out_length = sizeof v;
      return ZSQL_SUCCESS;
    }
    case ZSQL_DIAG_CONNECTION_STATUS: {
      if (h->kind != handle_kind::con) return ZSQL_ERROR;
      con *c = static_cast<con *>(h);
      std::string text;
      {
        std::lock_guard<std::recursive_mutex> lock(c->mu);
        if (c->dead)
          text = "Connection to " + c->host + " lost";
        else if (c->logged_in)
          text = "Connected to " + c->host + ":" + std::to_string(c->server_port) + " as " + c->user +
                 ", schema " + c->schema;
        else
          text = "Not connected";
      }
      bool cut = copy_text_out(text, static_cast<char *>(buffer), buffer_length);
      if (out_length) *out_length = (qcl_length)text.size();
      return cut ? ZSQL_SUCCESS_WITH_INFO : ZSQL_SUCCESS;
    }
    case ZSQL_DIAG_TEXT:
    case ZSQL_DIAG_VALUE: {
      // Both fields read the 1-based record: TEXT returns its five-character SQLSTATE, VALUE
      // returns its native code.
      if (record < 1 || (size_t)record > h->diags.size()) return ZSQL_NO_DATA;
      const diag_record &r = h->diags[record - 1];
      if (field == ZSQL_DIAG_VALUE) {
        std::memcpy(buffer, &r.native, sizeof r.native);
        if (out_length) *out_length = sizeof r.native;
        return ZSQL_SUCCESS;
      }
      bool cut = copy_text_out(r.state, static_cast<char *>(buffer), buffer_length);
      // The length is that of the state itself, whatever was copied.
      if (out_length) *out_length = (qcl_length)std::strlen(r.state);
      return cut ? ZSQL_SUCCESS_WITH_INFO : ZSQL_SUCCESS;
    }
    default:
      return ZSQL_ERROR;
  }
}
