/* Writes a workbook of one sheet whose column A holds the doubles below
 * and then doubles of random bits (every finite one as likely),
 * to the file "числа.xlsx" in the current folder (a Cyrillic name, given to
 * the library in UTF-8: on Windows the C library's argv would have it in the
 * ANSI code page), and prints each double's bits, one a line as sixteen
 * hexadecimal digits, in the order of the rows.
 * scripts/build-mingw-xlsxwriter.sh runs it under Wine and reads the
 * numbers of the sheet back. */
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include <xlsxwriter.h>

static const double numbers[] = {
    0.1 + 0.2,               /* 0.30000000000000004: 17 digits, 0.3 is another double */
    1.0 / 3.0,               /* 16 digits */
    5.9847030808230013,      /* 17 digits */
    1.0 + 0x1p-51,           /* 1.0000000000000004 */
    1.5 + 0x1p-51,           /* 1.5000000000000004 */
    4.0000000000000009,      /* the double after 4 */
    -6.0 + 0x1p-50,          /* near the other root, negative */
    0x1p-1074,               /* the least subnormal */
    2.2250738585072009e-308, /* the greatest subnormal */
    1.7976931348623157e308,  /* the greatest double */
    -2.5e-300,
    1e21,
    123456789012345680.0,
    0.0,
};
/* How many of random bits follow them. */
#define RANDOM_COUNT 20000

/* xorshift64*: the same sequence on every run. */
static uint64_t next_bits(uint64_t *state) {
    *state ^= *state >> 12;
    *state ^= *state << 25;
    *state ^= *state >> 27;
    return *state * UINT64_C(2685821657736338717);
}

static void write_number(lxw_worksheet *worksheet, lxw_row_t row, double number) {
    uint64_t bits;
    memcpy(&bits, &number, sizeof bits);
    worksheet_write_number(worksheet, row, 0, number, NULL);
    printf("%016" PRIx64 "\n", bits);
}

int main(void) {
    lxw_workbook *workbook;
    lxw_worksheet *worksheet;
    lxw_error error;
    size_t i;
    lxw_row_t row = 0;
    uint64_t state = UINT64_C(0x9e3779b97f4a7c15);

    workbook = workbook_new("\xd1\x87\xd0\xb8\xd1\x81\xd0\xbb\xd0\xb0.xlsx"); /* числа.xlsx */
    if (workbook == NULL) {
        fprintf(stderr, "workbook_new failed\n");
        return 1;
    }
    worksheet = workbook_add_worksheet(workbook, NULL);
    for (i = 0; i < sizeof numbers / sizeof numbers[0]; ++i)
        write_number(worksheet, row++, numbers[i]);
    while (row < sizeof numbers / sizeof numbers[0] + RANDOM_COUNT) {
        uint64_t bits = next_bits(&state);
        double number;
        memcpy(&number, &bits, sizeof number);
        /* Not infinities and NaNs, which a cell cannot hold. */
        if (((bits >> 52) & 0x7ff) != 0x7ff)
            write_number(worksheet, row++, number);
    }
    error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        fprintf(stderr, "workbook_close: %s\n", lxw_strerror(error));
        return 1;
    }
    return 0;
}
