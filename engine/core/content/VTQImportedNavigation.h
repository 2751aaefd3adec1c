#pragma once

#include <map>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// Source page object number -> that page's copy in the destination (borrowed).
using VTQCopiedPages = std::map<int, pdf_obj*>;

// Brings the outline items and named destinations of `source` that lead to copied pages into
// `destination`, pointing at the copies: outline items are appended to the destination's
// outline (an item leading elsewhere stays only as the parent of one that is kept), named
// destinations the destination does not have yet go into its /Dests. False when MuPDF failed;
// the pages are copied either way.
bool VTQCarryImportedNavigation(pdf_document* destination, pdf_document* source, const VTQCopiedPages& copied);
