/* The SyncTeX parser keeps the file names it tries when it looks for a document's data that is
   not there; the scanner is freed. */
#include <synctex/synctex_parser.h>

int main(void)
{
    synctex_scanner_p scanner = synctex_scanner_new_with_output_file("/nonexistent/none.pdf", "/nonexistent", 1);
    synctex_scanner_free(scanner);
    return 0;
}
