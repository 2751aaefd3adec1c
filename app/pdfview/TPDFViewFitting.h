#pragma once

class TPDFView;

namespace TPDFViewFitting {
// Scales the view so that the current page's height (its rotation counted) fills the room
// between the page-break margins; nothing without a page or room.
void fitCurrentPageScale(TPDFView& view);
}
