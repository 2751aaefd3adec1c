#pragma once

// The bytes a MuPDF context family (the engine's, the platform's) keeps in its store: fonts,
// images and their decoded pixels, shadings, kept from one drawing of a page to the next.
// Nothing leaves the store until it needs room, so MuPDF's default of 256 MB lets a long reading
// session keep what every page visited loaded, in each family. This holds the pages around the
// one read (a page's tiles, preview and thumbnail are drawn close together and share what they
// load), a scanned page's picture decoded whole among them: an A4 page at 300 dpi is about 26 MB.
// Not more: both families fill theirs as pages are read (the platform's draws the tiles and the
// pictures of the side pane, the engine's the dark and edited pages), and what leaves the store
// is read again from the file when a page that needs it is drawn anew.

#include <cstddef>

namespace orlo::mupdf {

inline constexpr size_t kStoreBytes = size_t(32) << 20;

}  // namespace orlo::mupdf
