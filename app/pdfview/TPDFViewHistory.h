#pragma once

#include "platform/UndoManager.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TPDFAnnotation;
class TPDFPage;
class TPDFView;

// What the app adds to every kit page view: back and forward through the visited pages, the
// layout questions, the pages on show.

// The view's own history, apart from any document's undo: made on first use (from any thread,
// one per view) and kept as long as the view.
orlo::UndoManager& fbUndoManager(TPDFView& view);
// Records the page being left: going back returns to it.
void recordForwardBackWithPageIndex(TPDFView& view, int64_t pageIndex);
// Back (an undo of the history) and forward (its redo); each return records the page it leaves
// on the other side, so the two walk back and forth.
bool zq_canGoForward(TPDFView& view);
void zq_goForward(TPDFView& view);
bool zq_canGoBack(TPDFView& view);
void zq_goBack(TPDFView& view);

bool isSinglePageMode(const TPDFView& view);
bool isTwoPageMode(const TPDFView& view);
// Location and length of the page indexes on show: every page in the continuous layouts, the
// current one or its spread otherwise.
std::pair<uint64_t, uint64_t> displayedPageIndexRange(TPDFView& view);
std::vector<std::shared_ptr<TPDFPage>> displayedPages(TPDFView& view);
void scrollAnnotationToVisible(TPDFView& view, const std::shared_ptr<TPDFAnnotation>& annotation);
// The image interpolation for "SKImageInterpolation" (0 default, 2 and 3 chosen qualities): 2
// for 3, 1 for 2, 2 for the default when the view smooths its drawing, else 0.
int64_t defaultInterpolationQuality(int64_t setting, bool antiAliases);
