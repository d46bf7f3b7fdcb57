#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of GetFIOPadegFSAS. */
#define PADEG_OK 0
#define PADEG_BAD_CASE (-1)       /* case number outside 1..6 */
#define PADEG_BAD_GENDER (-2)     /* a sex other than the three below */
#define PADEG_BUFFER_SMALL (-3)   /* the result does not fit; nothing was written, and *length
                                     receives the capacity that holds it */
#define PADEG_NO_RULES (-4)       /* rules.json beside the library could not be read */

/* Declines a Russian full name (surname, first name, patronymic, in that order; initials
 * allowed) into the case `padeg`: 1 nominative, 2 genitive, 3 dative, 4 accusative,
 * 5 instrumental, 6 prepositional. `fio` is zero-terminated Windows-1251 text. On entry
 * `*length` is the capacity of `result` in characters; on success it receives the number of
 * characters written (a terminating zero follows when there is room for it). The sex is
 * found from the name. */
int32_t GetFIOPadegFSAS(const char *fio, int32_t padeg, char *result, int32_t *length);

/* The sex of the person named, for GetFIOPadegFSASSex. */
#define PADEG_SEX_FROM_NAME (-1)
#define PADEG_SEX_FEMALE 0
#define PADEG_SEX_MALE 1

/* The same with the sex given by the caller: a name whose sex its endings do not tell (a
 * foreign man's name in -а or with a woman's surname ending) is declined as the person's. */
int32_t GetFIOPadegFSASSex(const char *fio, int32_t sex, int32_t padeg, char *result, int32_t *length);

#ifdef __cplusplus
}
#endif
