/* glibc's newlocale() builds its search path from LOCPATH and never frees it: 20-odd bytes each
   call, from __argz_add_sep, whether the locale is found or not. */
#define _GNU_SOURCE
#include <locale.h>
#include <stdlib.h>

int main(void)
{
    setenv("LOCPATH", "/nonexistent", 1);
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", (locale_t)0);
    if (numeric)
        freelocale(numeric);
    return 0;
}
