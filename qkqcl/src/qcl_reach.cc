// What a caller's statement may reach, checked once the client prepared it.
//
// The rule: a statement reaches the objects of another schema than TEMP and
// the current one only where it names that schema (or a TEMP view or
// trigger it uses names it in its own text), through names that carry it or
// through objects of that schema (its views, and its tables' triggers and
// foreign keys, which SQLite keeps within the schema).
//
// A name written without a schema never goes on into another schema: SQLite
// finds its stand-in in the names database first (qcl_names.cc), which
// fails the statement as it is prepared, and the authorizer refuses every
// other use of it as it notes what SQLite resolved (qcl_guard.cc). What is
// left to check here is decided from that record: an object SQLite found
// in a schema that nothing names; a table read for no column, which SQLite
// reports without the schema it found it in (the program SQLite compiled
// says whether it opens a table of the names database); a table of SQLite's
// own the statement found in the names database; the describing PRAGMAs
// given no schema.
#include "qcl_internal.h"

#include <algorithm>

namespace qcl {

namespace {

qcl_return_code refuse_unknown(handle_base *target, int action, const std::string &name) {
  set_record(target, unknown_object(action, name));
  return ZSQL_ERROR;
}

// The describing PRAGMAs given no schema (PRAGMA table_info(T), ...): SQLite
// looks their object up in every database of the connection; one that TEMP
// and the current schema lack but another holds is unknown.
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

void temp_qualifiers(con *c, const std::vector<std::string> *holders, std::vector<std::string> &qualifiers) {
  std::string sql = "SELECT sql FROM temp.sqlite_master WHERE type IN ('view', 'trigger')";
  if (holders != nullptr) sql += " AND lower(name) IN " + placeholders(holders->size());
  query_internal(c, sql, holders != nullptr ? *holders : std::vector<std::string>(),
                 [&](sqlite3_stmt *st) { statement_qualifiers(column_text(st, 0), qualifiers); });
}

diag_record unknown_object(int action, const std::string &name) {
  switch (action) {
    case SQLITE_DROP_VIEW: return make_record("42S02", E_SQLITE_BASE - SQLITE_ERROR, "no such view: " + name);
    case SQLITE_DROP_TRIGGER: return make_record("42S02", E_SQLITE_BASE - SQLITE_ERROR, "no such trigger: " + name);
    case SQLITE_DROP_INDEX:
    case SQLITE_REINDEX: return make_record("42S12", E_SQLITE_BASE - SQLITE_ERROR, "no such index: " + name);
    default: return make_record("42S02", E_SQLITE_BASE - SQLITE_ERROR, "no such table: " + name);
  }
}

std::string program_uses(con *c, const std::string &text, const std::string &db) {
  std::string found;
  int index = -1;
  for (int i = 0; sqlite3_db_name(c->db, i) != nullptr; i++)
    if (sqlite3_stricmp(sqlite3_db_name(c->db, i), db.c_str()) == 0) index = i;
  if (index < 0) return found;
  std::vector<int64_t> roots;
  // EXPLAIN lists the program, trigger programs included: opcode (column
  // 1), then its operands p1, p2, p3. Transaction begins a database's
  // transaction (p1: the database); OpenRead and OpenWrite open a table or
  // index (p2: its root page, p3: the database).
  query_internal(c, "EXPLAIN " + text, {}, [&](sqlite3_stmt *st) {
    std::string op = column_text(st, 1);
    if (op == "Transaction" && sqlite3_column_int(st, 2) == index) {
      if (found.empty()) found = "?";
    } else if ((op == "OpenRead" || op == "OpenWrite") && sqlite3_column_int(st, 4) == index) {
      if (found.empty()) found = "?";
      roots.push_back(sqlite3_column_int64(st, 3));
    }
  });
  // The object of the first root page it opens, by that database's catalog.
  for (int64_t root : roots) {
    std::string name;
    query_internal(c, "SELECT tbl_name FROM " + quote_ident(db) + ".sqlite_master WHERE rootpage = ?1",
               {std::to_string(root)}, [&](sqlite3_stmt *st) { name = column_text(st, 0); });
    if (!name.empty()) return name;
  }
  return found;
}

bool is_local_table(con *c, const std::string &name) {
  return holds_table(c->db, "temp", name) || holds_table(c->db, c->main_name.c_str(), name);
}

void know_objects(con *c) {
  c->local_objects.clear();
  c->other_objects.clear();
  auto add_to = [](std::vector<std::string> &names) {
    return [&names](sqlite3_stmt *st) { names.emplace_back(column_text(st, 0)); };
  };
  query_internal(c, "SELECT lower(name) FROM temp.sqlite_master UNION SELECT lower(name) FROM " +
                    quote_ident(c->main_name) + ".sqlite_master",
             {}, add_to(c->local_objects));
  std::vector<std::string> others = c->attached;
  if (c->names_open) others.push_back(names_db);
  for (const std::string &a : others)
    query_internal(c, "SELECT lower(name) FROM " + quote_ident(a) + ".sqlite_master", {}, add_to(c->other_objects));
}

qcl_return_code check_reach(con *c, sub_statement &sub, handle_base *target) {
  const statement_reach &r = c->reach;
  sub.allowed.clear();
  sub.schema_changes.clear();
  sub.pragma_function = r.pragma_function;
  // Nothing but TEMP and the current schema is attached: nothing else is reached.
  if (c->attached.empty() && !c->names_open) return ZSQL_SUCCESS;
  if (!r.own_table.empty()) return refuse_unknown(target, SQLITE_READ, r.own_table);
  // The schemas the statement names, and those a TEMP view or trigger it uses names.
  std::vector<std::string> qualifiers = sub.qualifiers;
  if (!r.holders.empty()) temp_qualifiers(c, &r.holders, qualifiers);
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
  // Tables read for no column, which SQLite reports without the schema it
  // found them in: the program it compiled says whether one of them is a
  // name the names database stopped.
  // So does an INSERT that copies a whole table without compiling a query
  // (SQLite then reports no read at all).
  // Only a name the names database holds (or one of SQLite's own tables)
  // that TEMP and the current schema lack can have stopped there.
  bool unreported = sub.verb == verb_kind::insert && sub.has_select && !r.saw_select;
  for (const std::string &name : r.bare_reads)
    if (!unreported && (sqlite3_strnicmp(name.c_str(), "sqlite_", 7) == 0 || is_stopped_name(c, name)))
      unreported = !is_local_table(c, name);
  std::string stopped = unreported && c->names_open ? program_uses(c, sub.text, names_db) : std::string();
  if (!stopped.empty()) {
    for (const std::string &name : r.bare_reads)
      if (iequals(name, stopped)) return refuse_unknown(target, SQLITE_READ, name);
    return refuse_unknown(target, SQLITE_READ, stopped != "?" ? stopped : r.bare_reads.front());
  }
  if (!r.described.empty() && check_described(c, r, target) != ZSQL_SUCCESS) return ZSQL_ERROR;
  for (const std::string &s : r.schema_changes)
    if (has_name(sub.allowed, s)) sub.schema_changes.push_back(s);
  return ZSQL_SUCCESS;
}

}  // namespace qcl
