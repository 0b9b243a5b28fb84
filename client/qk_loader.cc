// Binding of the database client library: loads libqkqcl.so once at module
// start-up and resolves its entry points into this module's table.
#include "qk_client.h"

#include <dlfcn.h>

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

}  // namespace

int qk_load_client_library(void) {
  void *library = dlopen("libqkqcl.so", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return -1;

  // Every look-up is made, found or not.
  for (const qcl_slot &slot : qcl_slots) {
    slot_at(slot.offset) = dlsym(library, slot.name);
    if (slot.offset == qcl_repeat_after)
      slot_at(qcl_repeated_slot) = dlsym(library, qcl_repeated_name);
  }
  for (const qcl_slot &slot : qcl_slots)
    if (slot_at(slot.offset) == nullptr) return -1;
  return 0;
}

void *qk_load_entry_point(const char *library_name, const char *entry_point) {
  void *library = dlopen(library_name, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  return dlsym(library, entry_point);
}

}  // extern "C"
