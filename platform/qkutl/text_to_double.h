// The text-to-double conversion of the client's number routines, compiled
// into libqkutl.so and libqkcalc.so (each exports it under its own name).
#ifndef QK_TEXT_TO_DOUBLE_H
#define QK_TEXT_TO_DOUBLE_H

#include <cstdint>

// Converts the first length bytes of text. *value receives the number (0
// when the text holds none). Returns 0, 1 when the number lay outside the
// range of a double, or -1 for a text without a number.
int qk_parse_double(const char *text, int32_t length, double *value);

#endif
