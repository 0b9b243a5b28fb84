// The trace file and its process-wide switch.
#include "qk_legacy_core.h"

#include <atomic>

#include <fcntl.h>
#include <string.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {
// Relaxed ordering suffices because the switch is a lone value and no other data is published
// through it.
std::atomic<int32_t> trace_switch{QK_LEGACY_TRACE_OFF};
}

void qk_legacy_trace_set(int32_t value) { trace_switch.store(value, std::memory_order_relaxed); }

int32_t qk_legacy_trace_get(void) { return trace_switch.load(std::memory_order_relaxed); }

// Reopens the file on each call. Modes 2 and 3 truncate it and others append. O_NOFOLLOW makes
// open fail on a symbolic link, and then nothing is written.
void qk_legacy_trace_write(const char *text, size_t len, int64_t mode) {
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
  flags |= (mode == 2 || mode == 3) ? O_TRUNC : O_APPEND;
  int fd = open(QK_LEGACY_TRACE_FILE, flags, 0600);
  if (fd < 0) return;
  const char *end = (const char *)memchr(text, '\0', len);
  if (end != NULL) len = (size_t)(end - text);
  struct iovec line[2] = {{(void *)text, len}, {(void *)"\r\n", 2}};
  ssize_t written = writev(fd, line, 2);
  (void)written;  // a trace line that cannot be written is skipped
  close(fd);
}
