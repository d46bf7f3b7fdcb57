#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of GetFIOPadegFSAS. */
#define PADEG_OK 0
#define PADEG_BAD_CASE (-1)       /* case number outside 1..6 */
#define PADEG_BAD_GENDER (-2)     /* kept for the contract; the gender is always found from the name */
#define PADEG_BUFFER_SMALL (-3)   /* the result does not fit; nothing was written */
#define PADEG_NO_RULES (-4)       /* rules.json beside the library could not be read */

/* Declines a Russian full name (surname, first name, patronymic, in that order; initials
 * allowed) into the case `padeg`: 1 nominative, 2 genitive, 3 dative, 4 accusative,
 * 5 instrumental, 6 prepositional. `fio` is zero-terminated Windows-1251 text. On entry
 * `*length` is the capacity of `result` in characters; on success it receives the number of
 * characters written (a terminating zero follows when there is room for it). */
int32_t GetFIOPadegFSAS(const char *fio, int32_t padeg, char *result, int32_t *length);

#ifdef __cplusplus
}
#endif
