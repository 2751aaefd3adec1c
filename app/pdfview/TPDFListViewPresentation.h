#pragma once

#include <QColor>

class SKTransitionController;
class TPDFListView;
class ZQDrawView;

// What the page view does in a slide show: the pen canvas laid over it, page turns with the
// chosen transition, and the pointer that hides while the pages turn.

// --- the pen canvas ---
// The canvas over the whole view (none until it is made); it follows the view's size.
ZQDrawView* presentationDrawView(const TPDFListView& view);
// Makes it on first use: hidden, a black pen of radius 50, strokes marking their own undo.
ZQDrawView* CreatePresentationDrawView(TPDFListView& view);
// Pen mode is on while the canvas exists and shows. Entering shows an empty canvas with no undo
// history; leaving hides it and keeps the strokes until the next enter or reset. Without a
// canvas these do nothing.
void enterPresentationDrawMode(TPDFListView& view);
bool isEnterPresentationDrawMode(const TPDFListView& view);
void changePresentationDrawModelColor(TPDFListView& view, const QColor& color);
void resetPresentationDrawMode(TPDFListView& view);
void exitPresentationDrawMode(TPDFListView& view);

// --- page turns ---
// The view's transition settings and player, made on first use and kept with the view.
SKTransitionController& transitionController(TPDFListView& view);
// In a presentation with a transition the turn is animated; otherwise the kit's plain turn.
void presentationGoToNextPage(TPDFListView& view);
void presentationGoToPreviousPage(TPDFListView& view);
void animateTransitionForNextPage(TPDFListView& view, bool forward);

// --- the pointer ---
inline constexpr int kPresentationAutohideMs = 3000;
// Cancels a pending hide; with `flag`, hides the pointer 3 s from now (in a presentation only)
// until the mouse moves.
void doAutohide(TPDFListView& view, bool flag);
void doAutohideDelayed(TPDFListView& view);
bool isAutohidePending(const TPDFListView& view);
bool isPointerHidden();
