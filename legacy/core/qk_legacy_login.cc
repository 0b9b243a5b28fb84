// Connect arguments, link keys and limits, and the checks and splitting of
// the texts a link is opened with.
#include "qk_legacy_core.h"

#include <stdio.h>
#include <string.h>

#include "qk_client.h"

// Maps an argument count to the index of each argument, with -1 for one not passed. A count below
// zero or above five returns false and leaves the plan untouched. For example, argc 4 with
// persistent set gives host 0, user 1, password 2, client_flags 3 and new_link -1.
bool qk_legacy_connect_plan_for(int argc, int persistent, qk_legacy_connect_plan *plan) {
  if (argc < 0 || argc > 5) return false;
  plan->host = argc >= 1 ? 0 : -1;
  plan->user = argc >= 2 ? 1 : -1;
  plan->password = argc >= 3 ? 2 : -1;
  plan->new_link = -1;
  plan->client_flags = -1;
  if (argc == 4) {
    // qk_pconnect's fourth argument is its client flags.
    if (persistent) plan->client_flags = 3;
    else plan->new_link = 3;
  } else if (argc == 5) {
    plan->new_link = 3;
    plan->client_flags = 4;
  }
  return true;
}

// A maximum of -1 means no limit. The persistent count is checked only for a persistent link,
// after the overall link limit, so a call over both limits reports QK_LEGACY_LIMIT_LINKS. For
// example, (5, 1, 1, 1) gives PERSISTENT when persistent and OK otherwise.
qk_legacy_limit qk_legacy_check_limits(int64_t max_links, int64_t link_count, int64_t max_persistent,
                                       int64_t persistent_count, bool persistent) {
  if (max_links != -1 && link_count >= max_links) return QK_LEGACY_LIMIT_LINKS;
  if (persistent && max_persistent != -1 && persistent_count >= max_persistent)
    return QK_LEGACY_LIMIT_PERSISTENT;
  return QK_LEGACY_LIMIT_OK;
}

// Returns the reference changes for the caller to apply, with -1 in drop or add meaning none.
// Making the current default the default again changes nothing, so its reference is neither
// dropped nor taken again.
qk_legacy_link_refs qk_legacy_make_default(long default_link, long id) {
  qk_legacy_link_refs refs = {{-1, -1}, -1, default_link};
  if (default_link == id) return refs;
  refs.drop[0] = default_link;  // the old default link's reference
  refs.add = id;
  refs.default_link = id;
  return refs;
}

// Without an argument, the default link is closed: both of its references go and no default
// remains. With an argument, only that link's reference goes, plus the default's when it is the
// same link.
qk_legacy_link_refs qk_legacy_close_refs(bool with_argument, long id, long default_link) {
  qk_legacy_link_refs refs = {{-1, -1}, -1, default_link};
  if (!with_argument) {
    // The script's reference and the default link's.
    refs.drop[0] = refs.drop[1] = default_link;
    refs.default_link = -1;
    return refs;
  }
  refs.drop[0] = id;
  if (id == default_link) {
    refs.drop[1] = default_link;
    refs.default_link = -1;
  }
  return refs;
}

size_t qk_legacy_link_key(char *buf, size_t size, const char *host, const char *user,
                          const char *password, int32_t client_flags) {
  // Each text after its length: the key is read back one way only, so
  // logins that differ never meet under one key.
  size_t host_len = strlen(host), user_len = strlen(user), password_len = strlen(password);
  // For "h:1:S", "u", "p" and flags 5 this gives "QK_PHP_Win32_5:h:1:S_1:u_1:p_5". snprintf
  // reports the full length even when it truncates, so ("h", "u", "p", 0) returns 26 into an
  // 8-byte buffer or a NULL one, and callers size the buffer from that.
  int n = snprintf(buf, size, "QK_PHP_%s_%zu:%s_%zu:%s_%zu:%s_%d", "Win32", host_len, host,
                   user_len, user, password_len, password, (int)client_flags);
  return n < 0 ? 0 : (size_t)n;
}

// Clamps instead of wrapping: 65 seconds gives 65000, while 66 would be 66000 and so becomes
// 65535. Zero or a negative value means 0.
uint16_t qk_legacy_timeout_ms(int64_t seconds) {
  if (seconds <= 0) return 0;
  if (seconds > UINT16_MAX / 1000) return UINT16_MAX;
  return (uint16_t)(seconds * 1000);
}

// An empty or over-long name is refused before qk_check_identifier sees it.
bool qk_legacy_schema_usable(const char *name, size_t len) {
  return len >= 1 && len <= QK_LEGACY_MAX_NAME && qk_check_identifier(name, len);
}

namespace {

// dst needs len plus one bytes. Every caller checks len against QK_LEGACY_MAX_NAME before copying.
void copy_text(char *dst, const char *src, size_t len) {
  memcpy(dst, src, len);
  dst[len] = '\0';
}

// The port field as the C library's atoi reads it (blanks, a sign, digits,
// anything after ignored); false when the number is outside 0 to 65535.
bool parse_port(const char *text, size_t len, uint16_t *port) {
  // Text after the digits is ignored, so " 12x" gives 12 and an empty field gives 0.
  size_t i = 0;
  while (i < len && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) i++;
  bool negative = false;
  if (i < len && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < len && text[i] >= '0' && text[i] <= '9'; i++) {
    value = value * 10 + (text[i] - '0');
    // Fails at the first digit that passes 65535, so a run of twenty nines is refused before
    // int64_t could overflow.
    if (value > UINT16_MAX) return false;
  }
  // "-0" reads as 0 and is kept, while any other negative value is refused.
  if (negative && value != 0) return false;
  *port = (uint16_t)value;
  return true;
}

}  // namespace

qk_legacy_login_fault qk_legacy_prepare_login(const char *host, size_t host_len, const char *user,
                                              size_t user_len, const char *password,
                                              size_t password_len, const char *default_db,
                                              int64_t default_port, int64_t timeout_seconds,
                                              qk_legacy_login *login) {
  // Zeroing leaves schema empty when none is sent, and leaves every text terminated when a fault
  // returns early.
  memset(login, 0, sizeof(*login));

  // host[:port[:schema]]: the server text ends at the second colon.
  size_t server_len = host_len;
  const char *schema = NULL;
  size_t schema_len = 0;
  bool port_given = false;
  // For "db:7000:SALES", the port text is "7000", the server is "db:7000" (it keeps the port) and
  // the schema is "SALES". With a single colon, the whole host text stays the server.
  const char *first = (const char *)memchr(host, ':', host_len);
  if (first != NULL) {
    const char *port_text = first + 1;
    size_t rest = host_len - (size_t)(port_text - host);
    const char *second = (const char *)memchr(port_text, ':', rest);
    size_t port_len = second != NULL ? (size_t)(second - port_text) : rest;
    // The port is checked before any length, so a bad port is reported ahead of an over-long host.
    if (!parse_port(port_text, port_len, &login->port)) return QK_LEGACY_LOGIN_PORT;
    port_given = true;
    if (second != NULL) {
      server_len = (size_t)(second - host);
      schema = second + 1;
      schema_len = host_len - server_len - 1;
    }
  }
  if (!port_given) {
    // The default applies only to a host with no colon; an empty field after a colon is port 0.
    if (default_port < 0 || default_port > UINT16_MAX) return QK_LEGACY_LOGIN_PORT;
    login->port = (uint16_t)default_port;
  }
  login->timeout_ms = qk_legacy_timeout_ms(timeout_seconds);

  // Checks run in the order host, user, password, schema, default_db, and the first failure
  // returns. Fields not yet copied stay empty from the memset.
  if (server_len > QK_LEGACY_MAX_NAME) return QK_LEGACY_LOGIN_HOST_LENGTH;
  copy_text(login->server, host, server_len);
  if (user_len > QK_LEGACY_MAX_NAME) return QK_LEGACY_LOGIN_USER_LENGTH;
  copy_text(login->user, user, user_len);
  if (password_len > QK_LEGACY_MAX_NAME) return QK_LEGACY_LOGIN_PASSWORD_LENGTH;
  if (schema != NULL) {
    // A schema equal to the user name is never sent (see below), so it skips the identifier check.
    bool same_as_user = schema_len == user_len && memcmp(schema, user, user_len) == 0;
    if (schema_len == 0 || schema_len > QK_LEGACY_MAX_NAME ||
        (!same_as_user && !qk_check_identifier(schema, schema_len)))
      return QK_LEGACY_LOGIN_SCHEMA;
  }
  copy_text(login->password, password, password_len);

  // A schema of exactly QK_LEGACY_MAX_NAME characters is still sent, but the schema field falls
  // back to default_db.
  if (schema != NULL && schema_len < QK_LEGACY_MAX_NAME) {
    copy_text(login->schema_field, schema, schema_len);
  } else {
    size_t db_len = default_db != NULL ? strlen(default_db) : 0;
    if (db_len > QK_LEGACY_MAX_NAME) return QK_LEGACY_LOGIN_DEFAULT_DB_LENGTH;
    copy_text(login->schema_field, default_db != NULL ? default_db : "", db_len);
  }

  // A schema equal to the user name is the user's own: not sent.
  if (schema != NULL && !(schema_len == user_len && memcmp(schema, user, user_len) == 0))
    copy_text(login->schema, schema, schema_len);
  return QK_LEGACY_LOGIN_OK;
}

// Returns NULL for QK_LEGACY_LOGIN_OK and for any value the switch does not name.
const char *qk_legacy_login_message(qk_legacy_login_fault fault) {
  switch (fault) {
    case QK_LEGACY_LOGIN_HOST_LENGTH: return "Invaild host length";
    case QK_LEGACY_LOGIN_USER_LENGTH: return "Invaild user name length";
    case QK_LEGACY_LOGIN_PASSWORD_LENGTH: return "Invaild password length";
    case QK_LEGACY_LOGIN_SCHEMA: return "Invaild schema length";
    case QK_LEGACY_LOGIN_DEFAULT_DB_LENGTH: return "Invaild qk.default_db length in the php.ini";
    case QK_LEGACY_LOGIN_PORT: return "Invalid port: must be between 0 and 65535";
    case QK_LEGACY_LOGIN_OK: break;
  }
  return NULL;
}
