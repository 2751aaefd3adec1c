#pragma once

#include "view/TPDFView.h"

class TPDFListView;

// Whether the given content-editing areas disagree on a value, so that a panel shows "mixed".
// Each is false for fewer than two areas and, where it takes the view, without one. Tests over
// the areas compare each with the first (skipping the first itself); tests over value lists
// compare each entry with the first entry, an area without a value not taking part.
bool editAreasDifferInWidth(const TPDFEditAreaList& areas);
bool editAreasDifferInHeight(const TPDFEditAreaList& areas);
// Kit angles more than 0.01 degree apart.
bool imageAreasDifferInRotation(const TPDFEditAreaList& areas, TPDFListView* pdfView);
// Opacities more than 0.01 apart.
bool editAreasDifferInOpacity(const TPDFEditAreaList& areas, TPDFListView* pdfView);
bool textAreasDifferInFontFamily(const TPDFEditAreaList& areas, TPDFListView* pdfView);
bool textAreasDifferInFontStyle(const TPDFEditAreaList& areas, TPDFListView* pdfView);
bool textAreasDifferInFontSize(const TPDFEditAreaList& areas, TPDFListView* pdfView);
bool textAreasDifferInBold(const TPDFEditAreaList& areas, TPDFListView* pdfView);
bool textAreasDifferInItalic(const TPDFEditAreaList& areas, TPDFListView* pdfView);
bool textAreasDifferInAlignment(const TPDFEditAreaList& areas, TPDFListView* pdfView);
// Colours compared as hex text with alpha; an area without colour is skipped.
bool textAreasDifferInFontColor(const TPDFEditAreaList& areas, TPDFListView* pdfView);
