// Handle registry and the allocation and release of environments,
// connections and statements. Every entry point checks its handle here, so a
// null, freed or foreign pointer is answered with ZSQL_INVALID_HANDLE.
#include "qcl_internal.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <unordered_map>

namespace qcl {

namespace {

std::mutex registry_mu;
std::unordered_map<const void *, handle_kind> &registry() {
  static auto *map = new std::unordered_map<const void *, handle_kind>();
  return *map;
}

// Every entry point looks its handle up, most often the same one many times
// in a row (a fetch loop). Each thread remembers the handles it found last;
// a remembered handle counts only while no handle has been released since
// (the release count is unchanged), so a freed handle is always looked up
// in the registry again and answered as invalid.
std::atomic<uint64_t> releases{0};

struct found_handle {
  const void *h;
  handle_kind kind;
  uint64_t releases;
};

constexpr size_t found_slots = 4;
thread_local found_handle found[found_slots];

size_t found_slot(const void *h) { return ((uintptr_t)h >> 4) % found_slots; }

template <typename T>
T *find_kind(void *h, handle_kind kind) {
  if (h == nullptr) return nullptr;
  found_handle &f = found[found_slot(h)];
  if (f.h == h && f.kind == kind && f.releases == releases.load(std::memory_order_acquire))
    return static_cast<T *>(static_cast<handle_base *>(h));
  std::lock_guard<std::mutex> lock(registry_mu);
  auto it = registry().find(h);
  if (it == registry().end() || it->second != kind) return nullptr;
  f = found_handle{h, kind, releases.load(std::memory_order_relaxed)};
  return static_cast<T *>(static_cast<handle_base *>(h));
}

}  // namespace

void register_handle(handle_base *h) {
  std::lock_guard<std::mutex> lock(registry_mu);
  registry()[h] = h->kind;
}

void unregister_handle(handle_base *h) {
  std::lock_guard<std::mutex> lock(registry_mu);
  registry().erase(h);
  releases.fetch_add(1, std::memory_order_release);
}

env *find_env(void *h) { return find_kind<env>(h, handle_kind::env); }
con *find_con(void *h) { return find_kind<con>(h, handle_kind::con); }
stmt *find_stmt(void *h) { return find_kind<stmt>(h, handle_kind::stmt); }
desc *find_desc(void *h) { return find_kind<desc>(h, handle_kind::desc); }

handle_base *find_any(int16_t handle_type, void *h) {
  switch (handle_type) {
    case ZSQL_HANDLE_ENV: return find_env(h);
    case ZSQL_HANDLE_CON: return find_con(h);
    case ZSQL_HANDLE_STMT: return find_stmt(h);
    case ZSQL_HANDLE_DESC: return find_desc(h);
    default: return nullptr;
  }
}

void free_stmt_object(stmt *s) {
  unregister_handle(&s->ird);
  unregister_handle(&s->ipd);
  unregister_handle(s);
  finalize_sqlite(s);
  con *c = s->owner;
  c->stmts.erase(std::remove(c->stmts.begin(), c->stmts.end(), s), c->stmts.end());
  delete s;
}

std::mutex env_mu;

namespace {

void free_con_object(con *c) {
  {
    std::lock_guard<std::recursive_mutex> lock(c->mu);
    while (!c->stmts.empty()) free_stmt_object(c->stmts.back());
    close_session(c);
  }
  unregister_handle(c);
  env *e = c->owner;
  e->cons.erase(std::remove(e->cons.begin(), e->cons.end(), c), e->cons.end());
  delete c;
}

// A statement's descriptor: rows (IRD, columns) or not (IPD, parameters).
void init_desc(desc &d, stmt *owner, bool rows) {
  d.kind = handle_kind::desc;
  d.owner = owner;
  d.rows = rows;
}

}  // namespace

std::vector<con *> connections_of(env *e) {
  std::lock_guard<std::mutex> lock(env_mu);
  return e->cons;
}

}  // namespace qcl

using namespace qcl;

extern "C" qcl_return_code qcl_alloc_env(qcl_env_handle *out) {
  QCL_HOOK("qcl_alloc_env", 0, nullptr);
  if (out == nullptr) return ZSQL_ERROR;
  env *e = new (std::nothrow) env();
  if (e == nullptr) return ZSQL_ERROR;
  e->kind = handle_kind::env;
  try {
    register_handle(e);
  } catch (...) {
    delete e;
    return ZSQL_ERROR;
  }
  *out = static_cast<handle_base *>(e);
  return ZSQL_SUCCESS;
}

extern "C" qcl_return_code qcl_free_env(qcl_env_handle h) {
  QCL_HOOK("qcl_free_env", ZSQL_HANDLE_ENV, h);
  env *e = find_env(h);
  if (e == nullptr) return ZSQL_INVALID_HANDLE;
  std::vector<con *> cons;
  {
    std::lock_guard<std::mutex> lock(env_mu);
    cons = e->cons;
  }
  // Connections still allocated are released with their environment.
  for (con *c : cons) {
    std::lock_guard<std::mutex> lock(env_mu);
    free_con_object(c);
  }
  unregister_handle(e);
  delete e;
  return ZSQL_SUCCESS;
}

extern "C" qcl_return_code qcl_alloc_con(qcl_env_handle h, qcl_con_handle *out) {
  QCL_HOOK("qcl_alloc_con", ZSQL_HANDLE_ENV, h);
  env *e = find_env(h);
  if (e == nullptr) return ZSQL_INVALID_HANDLE;
  // Threads sharing the environment each clear its records: no write when
  // there is nothing to clear.
  if (!e->diags.empty()) e->diags.clear();
  if (out == nullptr) return set_error(e, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  QCL_TRY
  std::unique_ptr<con> holder(new con());
  con *c = holder.get();
  c->kind = handle_kind::con;
  c->owner = e;
  {
    std::lock_guard<std::mutex> lock(env_mu);
    e->cons.push_back(c);
  }
  holder.release();  // from here on released with its environment
  register_handle(c);
  *out = static_cast<handle_base *>(c);
  return ZSQL_SUCCESS;
  QCL_CATCH(e)
}

extern "C" qcl_return_code qcl_free_con(qcl_con_handle h) {
  QCL_HOOK("qcl_free_con", ZSQL_HANDLE_CON, h);
  con *c = find_con(h);
  if (c == nullptr) return ZSQL_INVALID_HANDLE;
  std::lock_guard<std::mutex> lock(env_mu);
  free_con_object(c);
  return ZSQL_SUCCESS;
}

extern "C" qcl_return_code qcl_alloc_stmt(qcl_con_handle h, qcl_stmt_handle *out) {
  QCL_CON_ENTRY("qcl_alloc_stmt", h);
  if (out == nullptr) return set_error(c, "HY009", E_INVALID_ARGUMENT, "Invalid use of null pointer");
  QCL_TRY
  qcl_return_code rc = check_live(c, c);
  if (rc != ZSQL_SUCCESS) return rc;
  std::unique_ptr<stmt> holder(new stmt());
  stmt *s = holder.get();
  s->kind = handle_kind::stmt;
  s->owner = c;
  init_desc(s->ird, s, true);
  init_desc(s->ipd, s, false);
  s->cursor_name = "SQL_CUR" + std::to_string(++c->cursor_counter);
  c->stmts.push_back(s);
  holder.release();  // from here on released with its connection
  register_handle(s);
  register_handle(&s->ird);
  register_handle(&s->ipd);
  *out = static_cast<handle_base *>(s);
  return ZSQL_SUCCESS;
  QCL_CATCH(c)
}

extern "C" qcl_return_code qcl_free_stmt(qcl_stmt_handle h) {
  QCL_HOOK("qcl_free_stmt", ZSQL_HANDLE_STMT, h);
  stmt *s = find_stmt(h);
  if (s == nullptr) return ZSQL_INVALID_HANDLE;
  con *c = s->owner;
  std::lock_guard<std::recursive_mutex> lock(c->mu);
  free_stmt_object(s);
  return ZSQL_SUCCESS;
}
