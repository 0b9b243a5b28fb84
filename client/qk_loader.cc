// Binding of the database client library: loads libqkqcl.so once at module
// start-up and resolves its entry points into this module's table.
#include "qk_client.h"

#include <dlfcn.h>
#include <stdio.h>

extern "C" {

qcl_api qcl_api_table;

namespace {

struct qcl_slot {
  const char *name;
  size_t offset;
};

#define QCL_SLOT(name, params) {#name, offsetof(qcl_api, name)},
const qcl_slot qcl_slots[] = {QCL_ENTRY_POINTS(QCL_SLOT)};
#undef QCL_SLOT

static_assert(sizeof(qcl_slots) / sizeof(qcl_slots[0]) == QCL_ENTRY_POINT_COUNT,
              "one slot per entry point");

void *&slot_at(size_t offset) {
  return *reinterpret_cast<void **>(reinterpret_cast<char *>(&qcl_api_table) + offset);
}

// The client's documented binding sequence has 54 look-ups for its 53 entry
// points: qcl_fetch is looked up a second time, into its own slot, right
// after qcl_exec_direct. The repeat is kept so that a library that traces
// or counts the look-ups made of it sees that sequence; it finds the same
// address as the first.
constexpr size_t qcl_repeat_after = offsetof(qcl_api, qcl_exec_direct);
constexpr size_t qcl_repeated_slot = offsetof(qcl_api, qcl_fetch);
constexpr const char qcl_repeated_name[] = "qcl_fetch";

// Why the last load failed (modules start one at a time, before any thread
// of the engine runs a request).
char load_error[512];

// The system loader's reason names the library (and its path, when found).
void note_dl_failure(const char *library_name) {
  const char *reason = dlerror();
  if (reason != nullptr)
    snprintf(load_error, sizeof load_error, "%s", reason);
  else
    snprintf(load_error, sizeof load_error, "%s: cannot be loaded", library_name);
}

void note_missing_entry_point(const char *library_name, const char *entry_point) {
  snprintf(load_error, sizeof load_error, "%s: the entry point %s is missing", library_name,
           entry_point);
}

}  // namespace

int qk_load_client_library(void) {
  static const char name[] = "libqkqcl.so";
  void *library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    note_dl_failure(name);
    return -1;
  }

  // Every look-up is made, found or not.
  for (const qcl_slot &slot : qcl_slots) {
    slot_at(slot.offset) = dlsym(library, slot.name);
    if (slot.offset == qcl_repeat_after)
      slot_at(qcl_repeated_slot) = dlsym(library, qcl_repeated_name);
  }
  for (const qcl_slot &slot : qcl_slots) {
    if (slot_at(slot.offset) == nullptr) {
      note_missing_entry_point(name, slot.name);
      return -1;
    }
  }
  return 0;
}

void *qk_load_entry_point(const char *library_name, const char *entry_point) {
  void *library = dlopen(library_name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    note_dl_failure(library_name);
    return nullptr;
  }
  void *found = dlsym(library, entry_point);
  if (found == nullptr) note_missing_entry_point(library_name, entry_point);
  return found;
}

const char *qk_load_error(void) { return load_error; }

}  // extern "C"
