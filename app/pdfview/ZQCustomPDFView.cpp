#include "pdfview/ZQCustomPDFView.h"

#include <cstdio>

ZQCustomPDFView::~ZQCustomPDFView()
{
    std::fputs("Convert PDF View deinit\n", stdout);
}
