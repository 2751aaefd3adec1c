/* fontconfig keeps the configuration it reads on first use (its patterns, strings and the expat
   parser's buffers) for the life of the process: one match, every object given back. */
#include <fontconfig/fontconfig.h>

int main(void)
{
    FcPattern* pattern = FcNameParse((const FcChar8*)"sans");
    FcConfigSubstitute(0, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(0, pattern, &result);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return 0;
}
