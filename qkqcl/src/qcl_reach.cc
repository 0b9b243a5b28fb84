// What a caller's statement may reach, checked once the client prepared it.
//
// SQLite looks a name written without a schema up in TEMP, then in the main
// database (the session's current schema), then in every schema attached to
// the session's connection. A session attaches the schemas its statements
// name and keeps them attached, so a later statement could reach them
// without naming them. The rule: a statement reaches the objects of another
// schema only where it names that schema (or a TEMP view or trigger it uses
// names it in its own text), and only through names that carry it.
//
// Decided from what SQLite resolved: while the client prepares a statement
// the authorizer notes each object SQLite found in another schema
// (qcl_guard.cc). An object of a schema that neither the statement nor a
// TEMP view or trigger it uses names was reached through a name without a
// schema: refused as unknown, as SQLite refuses any unknown name. SQLite
// reports some reads to its authorizer without the schema it found (a read
// of no column, a join's USING columns, the copy of a whole table by INSERT
// ... SELECT): every name the statement writes next to no dot that names a
// table of another schema (or a view of one the statement names, where
// both can meet) is probed. The probe puts in TEMP, which SQLite looks up
// before any schema and which a qualified name never reaches, a view of that
// name over a table of the client's own, and prepares the statement once
// more inside a savepoint: a statement that then reads that table, or no
// longer prepares, wrote the name without a schema.
#include "qcl_internal.h"

#include <algorithm>

namespace qcl {

namespace {

void add_name(std::vector<std::string> &names, const std::string &name) {
  if (!has_name(names, name)) names.push_back(name);
}

// Runs an internal query with the texts `binds` bound in order, and hands
// each row's first column to `row`.
template <typename Row>
void query_names(con *c, const std::string &sql, const std::vector<std::string> &binds, Row row) {
  internal_scope internal(c);
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(c->db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return;
  for (size_t i = 0; i < binds.size(); i++)
    sqlite3_bind_text(st, (int)i + 1, binds[i].c_str(), (int)binds[i].size(), SQLITE_STATIC);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char *text = sqlite3_column_text(st, 0);
    row(text != nullptr ? reinterpret_cast<const char *>(text) : "", st);
  }
  sqlite3_finalize(st);
}

// " IN (?1, ..., ?n)"
std::string placeholders(size_t n) {
  std::string out = " IN (";
  for (size_t i = 1; i <= n; i++) out += (i > 1 ? ", ?" : "?") + std::to_string(i);
  return out + ")";
}

// The TEMP views and triggers among the views, triggers and common tables
// an access came from: the names their texts write.
void temp_holder_names(con *c, const std::vector<std::string> &holders, std::vector<std::string> &qualifiers,
                       std::vector<std::string> &bare) {
  query_names(c, "SELECT sql FROM temp.sqlite_master WHERE type IN ('view', 'trigger') AND lower(name)" +
                     placeholders(holders.size()),
              holders, [&](const char *sql, sqlite3_stmt *) { statement_names(sql, qualifiers, bare); });
}

bool is_table(con *c, const std::string &db, const std::string &name) {
  return sqlite3_table_column_metadata(c->db, db.c_str(), name.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr) == SQLITE_OK;
}

// The names among `names` (folded) of views of the database `db`.
std::vector<std::string> views_of(con *c, const std::string &db, const std::vector<std::string> &names) {
  std::vector<std::string> out;
  query_names(c, "SELECT lower(name) FROM " + quote_ident(db) + ".sqlite_master WHERE type = 'view' AND lower(name)" +
                     placeholders(names.size()),
              names, [&](const char *name, sqlite3_stmt *) { out.emplace_back(name); });
  return out;
}

// TEMP and the current schema: the names found there first.
bool is_local(con *c, const std::string &name, const std::vector<std::string> &local_views) {
  return is_table(c, "temp", name) || is_table(c, c->main_name, name) || has_name(local_views, name);
}

std::string unknown_text(int action, const std::string &name, const char *&state) {
  state = "42S02";
  switch (action) {
    case SQLITE_DROP_VIEW: return "no such view: " + name;
    case SQLITE_DROP_TRIGGER: return "no such trigger: " + name;
    case SQLITE_DROP_INDEX:
    case SQLITE_REINDEX:
      state = "42S12";
      return "no such index: " + name;
    default: return "no such table: " + name;
  }
}

qcl_return_code refuse_unknown(handle_base *target, int action, const std::string &name) {
  const char *state = nullptr;
  std::string msg = unknown_text(action, name, state);
  return set_error(target, state, E_SQLITE_BASE - SQLITE_ERROR, msg);
}

// Prepares the statement with a TEMP view of each of `names` in place, each
// over the client's table "QK$PROBE"; takes them away again. Returns the
// name the statement writes without a schema, or "" when it writes none.
std::string probe(con *c, const sub_statement &sub, const std::vector<std::string> &names) {
  settle_streams(c);
  if (exec_internal(c, "SAVEPOINT \"QK$PROBE\"") != SQLITE_OK) return names.front();
  std::vector<std::string> placed;
  if (exec_internal(c, "CREATE TEMP TABLE \"QK$PROBE\"(\"QK$PROBE\")") == SQLITE_OK)
    for (const std::string &name : names)
      if (exec_internal(c, "CREATE TEMP VIEW " + quote_ident(name) + " AS SELECT * FROM temp.\"QK$PROBE\"") ==
          SQLITE_OK)
        placed.push_back(name);
  c->probe = &placed;
  c->probe_hit.clear();
  sqlite3_stmt *st = nullptr;
  int rc = sqlite3_prepare_v2(c->db, sub.text.c_str(), (int)sub.text.size(), &st, nullptr);
  sqlite3_finalize(st);
  c->probe = nullptr;
  std::string hit = c->probe_hit;
  diag_record ignored;
  take_refusal(c->db, ignored);
  exec_internal(c, "ROLLBACK TO \"QK$PROBE\"");
  exec_internal(c, "RELEASE \"QK$PROBE\"");
  if (!hit.empty() && hit != "?") return hit;
  if (hit.empty() && rc == SQLITE_OK) return std::string();
  // The statement met a shadow (or failed with them in place): which one?
  if (placed.size() > 1)
    for (const std::string &name : placed)
      if (!probe(c, sub, {name}).empty()) return name;
  return placed.empty() ? names.front() : placed.front();
}

// The describing PRAGMAs given no schema (PRAGMA table_info(T), ...): SQLite
// looks their object up in every schema attached; one that TEMP and the
// current schema lack but another schema holds is unknown.
qcl_return_code check_described(con *c, const statement_reach &r, handle_base *target) {
  know_objects(c);
  for (const auto &d : r.described) {
    if (has_name(c->local_objects, d.second) || !has_name(c->other_objects, d.second)) continue;
    bool index = d.first == "index_info" || d.first == "index_xinfo";
    return refuse_unknown(target, index ? SQLITE_DROP_INDEX : SQLITE_READ, d.second);
  }
  return ZSQL_SUCCESS;
}

}  // namespace

void know_objects(con *c) {
  c->local_objects.clear();
  c->other_objects.clear();
  auto add_to = [](std::vector<std::string> &names) {
    return [&names](const char *name, sqlite3_stmt *) { names.emplace_back(name); };
  };
  query_names(c, "SELECT lower(name) FROM temp.sqlite_master UNION SELECT lower(name) FROM " +
                     quote_ident(c->main_name) + ".sqlite_master",
              {}, add_to(c->local_objects));
  for (const std::string &a : c->attached)
    query_names(c, "SELECT lower(name) FROM " + quote_ident(a) + ".sqlite_master", {}, add_to(c->other_objects));
}

qcl_return_code check_reach(con *c, sub_statement &sub, handle_base *target, bool &probed) {
  probed = false;
  const statement_reach &r = c->reach;
  sub.allowed.clear();
  sub.pragma_function = r.pragma_function;
  // Nothing but TEMP and the current schema is attached: nothing else is reached.
  if (c->attached.empty()) return ZSQL_SUCCESS;
  // The schemas the statement names, and those a TEMP view or trigger it uses names.
  std::vector<std::string> qualifiers = sub.qualifiers, bare = sub.bare_names;
  if (!r.holders.empty()) temp_holder_names(c, r.holders, qualifiers, bare);
  for (const std::string &a : c->attached)
    if (has_name(qualifiers, a)) sub.allowed.push_back(a);
  // An object SQLite found in a schema that nothing names: the one the
  // statement itself names is the unknown one (SQLite's own tables that a
  // DROP or ALTER writes, or the tables a view reads, come with it).
  auto rank = [](const reached_object &o) {
    return o.held ? 2 : sqlite3_strnicmp(o.name.c_str(), "sqlite_", 7) == 0 ? 1 : 0;
  };
  const reached_object *unnamed = nullptr;
  for (const reached_object &o : r.others)
    if (!has_name(sub.allowed, o.db) && (unnamed == nullptr || rank(o) < rank(*unnamed))) unnamed = &o;
  if (unnamed != nullptr) return refuse_unknown(target, unnamed->action, unnamed->name);
  // Names written without a schema that name a table of another schema, or
  // a view of one the statement names.
  // A table read for no column is reported without the schema SQLite found
  // it in: such a name, also one a view of another schema reads, counts too.
  std::vector<std::string> candidates;
  for (const std::string &a : c->attached) {
    bool named = has_name(sub.allowed, a);
    for (const std::string &name : bare)
      if (is_table(c, a, name)) add_name(candidates, name);
    for (const std::string &name : r.bare_reads)
      if (is_table(c, a, name)) add_name(candidates, name);
    const std::vector<std::string> &view_names = named ? bare : r.bare_reads;
    if (!view_names.empty())
      for (const std::string &name : views_of(c, a, view_names)) add_name(candidates, name);
  }
  for (const std::string &name : r.created)  // a name the statement makes is no name it reaches
    candidates.erase(std::remove(candidates.begin(), candidates.end(), name), candidates.end());
  if (!candidates.empty()) {
    std::vector<std::string> local_views = views_of(c, "temp", candidates);
    for (const std::string &v : views_of(c, c->main_name, candidates)) local_views.push_back(v);
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](const std::string &n) { return is_local(c, n, local_views); }),
                     candidates.end());
  }
  if (!candidates.empty()) {
    probed = true;
    std::string name = probe(c, sub, candidates);
    if (!name.empty()) return refuse_unknown(target, SQLITE_READ, name);
  }
  if (!r.described.empty()) return check_described(c, r, target);
  return ZSQL_SUCCESS;
}

}  // namespace qcl
