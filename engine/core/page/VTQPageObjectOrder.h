#pragma once

#include "core/page/VTQPDFTypes.h"

#include <vector>

class VTQPageObject;
class VTQPDFPage;

// The index of the page in its own document's page tree; -1 when there is none.
int GetPageIndex(VTQPDFPage* page);

// The page's objects painted before the one at `index` (positions 0 .. min(index, count) - 1),
// appended in paint order. False for a negative index or no page.
bool GetObjectsUnderIndex(std::vector<VTQPageObject*>& list, VTQPDFPage* page, int index);
// The object at `index` and every object painted after it, appended in paint order.
bool GetObjectsOverIndex(std::vector<VTQPageObject*>& list, VTQPDFPage* page, int index);

// The rectangles overlap or touch: on each axis the centres are at most half the sizes apart.
bool IsInlineRect(const _VTQ_RECT& first, const _VTQ_RECT& second);
// The rectangles intersect or touch.
bool XRect(_VTQ_RECT first, _VTQ_RECT second);
// The gap between two rectangles: 0 when they meet, else the distance between their nearest
// sides or corners.
float GetDistances(_VTQ_RECT a, _VTQ_RECT b);
// Puts a square annotation over the intersection of the two rectangles, coloured by the code
// (0 cyan, 1 red, 2 green, 3 blue, 4 yellow; other codes leave the colour unset).
void PageSetAnnot(_VTQ_RECT rect, _VTQ_RECT second, VTQPDFPage* page, int colorCode);
