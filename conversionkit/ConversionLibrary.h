#pragma once

// Inside the framework: the conversion library's entry points. The library and what it needs
// (OpenCV's photo module, Leptonica, the office writers, the document-AI library) are loaded at
// the first call that needs them, not with the program: a reader that never converts never
// maps them.

#include "conversion/entry_table.h"

namespace conversionkit {

// The library's entry table, loading the library on the first call; null, with a warning the
// first time, when it cannot be loaded. Safe from any thread.
const nimbra::EntryTable* conversionLibrary();
// The table when the library is already loaded, else null; loads nothing (a cancel with no
// conversion ever started has nothing to stop).
const nimbra::EntryTable* loadedConversionLibrary();

}  // namespace conversionkit
