/*
 * Holds the destructor's definition; the view adds no behaviour here.
 */
#include "pdfview/ZQCustomPDFView.h"

ZQCustomPDFView::~ZQCustomPDFView() = default;
