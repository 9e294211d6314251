/* Offsets and sizes of the records' fields as compiled in C. */
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct tiq_c_field {
    const char *record;
    const char *field; /* "" for the whole record */
    size_t offset;
    size_t size;
};

const struct tiq_c_field *tiq_c_layout(size_t *count);

#ifdef __cplusplus
}
#endif
