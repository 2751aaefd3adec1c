// Keys on the page view: the form field that has the keyboard; turning pages in a presentation
// (arrows, Space, Page Up and Down); deleting, editing and cancelling with Delete, Return and
// Escape; scrolling with the arrows and by a screenful; the pen's width with Shift and = or -;
// moving and resizing the selected annotation by an arrow's step.
#include "pdfview/TPDFListView.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/defaults/CAnnotationType.h"
#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "pdfview/TPDFAnnotationGestureRules.h"
#include "pdfview/TPDFListViewPressDispatch.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQInteractionModeProtocol.h"
#include "view/TPDFScrollView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <cmath>

namespace rules = TPDFAnnotationGestureRules;

namespace {

// AltGr counts as a modifier too, so pressing it takes the flagsChanged path and is not treated as
// a typed key.
bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

// Any key other than the four arrows gives nullopt, on which the move and resize methods return
// before they touch the annotation.
std::optional<rules::ArrowKey> arrowOf(int key)
{
    switch (key) {
    case Qt::Key_Up: return rules::ArrowKey::Up;
    case Qt::Key_Down: return rules::ArrowKey::Down;
    case Qt::Key_Left: return rules::ArrowKey::Left;
    case Qt::Key_Right: return rules::ArrowKey::Right;
    default: return std::nullopt;
    }
}

// std::round takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
double roundedHalfAway(double v) { return std::round(v); }

}  // namespace

// The order of the tests decides who gets a key: modifiers first, then the presentation, then the
// form field with the keyboard, then the edit commands, and last normalKeyDown. Moving a test
// changes which handler wins; with the field after normalKeyDown, for instance, the arrows would
// scroll the view instead of moving through a radio group.
void TPDFListView::keyPressEvent(QKeyEvent* event)
{
    // Modifier presses are handled before the mode is looked at, so flagsChanged hears of them
    // during a presentation as well.
    if (isModifierKey(event->key())) {
        TPDFView::keyPressEvent(event);
        flagsChanged(event->modifiers());
        return;
    }
    if (ZQInteractionModeProtocol::viewInteractionMode(this) == ZQInteractionMode::presentation) {
        presentationKeyDown(event);
        return;
    }
    // The field that has the keyboard takes its keys first: Space on a check box or radio
    // button, the arrows in a radio group or on a combo box.
    if (keyboardFieldKeyPress(event))
        return;
    // Accepted before the dispatch below, so a key that normalKeyDown has no use for does not by
    // that alone travel on to the parent widget.
    event->accept();
    // Edit commands reach the view as keys while no menu item takes their shortcut.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    // Select All as a key is the kit's, the whole document's text.
    if (event->matches(QKeySequence::SelectAll)) {
        TPDFView::keyPressEvent(event);
        return;
    }
    normalKeyDown(event);
}

void TPDFListView::keyReleaseEvent(QKeyEvent* event)
{
    TPDFView::keyReleaseEvent(event);
    if (isModifierKey(event->key()))
        flagsChanged(event->modifiers());
}

// Keys that match none of the branches go to the base class and return before the accept at the
// end, so the base class decides whether they are accepted.
void TPDFListView::presentationKeyDown(QKeyEvent* event)
{
    const uint64_t modifiers = standardPDFListViewModifierFlags(event->modifiers());
    // Plain means that none of the standard modifiers is held; bits outside the mask do not count.
    const bool plain = (modifiers & kPDFListViewStandardModifierMask) == 0;
    const bool command = isHeld(modifiers, kPDFListViewCommandKeyMask);
    const int key = event->key();
    const bool shift = isHeld(modifiers, kPDFListViewShiftKeyMask);
    // Shift is taken out of the mask here because Space uses it for direction. Shift+Space gives
    // plain false but plainOrShift true, and so turns back; Ctrl+Space gives both false and turns
    // nothing.
    const bool plainOrShift = (modifiers & kPDFListViewStandardModifierMask & ~kPDFListViewShiftKeyMask) == 0;
    // Lower-cased so that the letters still match with Caps Lock on; with Shift held they fail the
    // plain test instead.
    const QString text = event->text().toLower();
    // The arrows and Page keys need plain, which leaves Right and Left with the command key free
    // for the jumps to the last and first page further down.
    const bool forward = (key == Qt::Key_Space && plainOrShift && !shift) ||
                         ((key == Qt::Key_Right || key == Qt::Key_PageDown) && plain);
    const bool back = (key == Qt::Key_Space && shift && plainOrShift) ||
                      ((key == Qt::Key_Left || key == Qt::Key_PageUp) && plain);
    if (forward) {
        presentationGoToNextPage(*this);
    } else if (back) {
        presentationGoToPreviousPage(*this);
    } else if ((text == QLatin1String("a") || text == QLatin1String("p")) && plain) {
        // Kept for the presentation's own keys.
    } else if (text == QLatin1String("b") && plain) {
        // A blank screen, and back.
        if (auto* content = documentView())
            content->setVisible(!content->isVisible());
    } else if (key == Qt::Key_Right && command) {
        // The key is used up even when there is no last page to go to, so it does not reach the
        // base class.
        if (canGoToLastPage())
            goToLastPage();
    } else if (key == Qt::Key_Left && command) {
        if (canGoToFirstPage())
            goToFirstPage();
    } else {
        TPDFView::keyPressEvent(event);
        return;
    }
    event->accept();
}

// A chain of early returns in which one press does one thing. Escape works through the layers in
// order: area selection, free text being edited, a shape being clicked out, the active
// annotations, the chosen tool, and finally the delegate's cancel calls. A new Escape case has to
// be placed by what it should take precedence over.
void TPDFListView::normalKeyDown(QKeyEvent* event)
{
    // The delegate sees the key before anything else and ends the handling by returning false;
    // without a delegate the handling goes on.
    const auto owner = pdfListViewDelegate();
    if (owner && !owner->PDFListViewKeyDownIsContinue(this, event))
        return;
    const int key = event->key();
    const uint64_t modifiers = standardPDFListViewModifierFlags(event->modifiers());
    const bool plain = (modifiers & kPDFListViewStandardModifierMask) == 0;
    const bool escape = key == Qt::Key_Escape;
    // Held as a shared pointer of its own, so the annotation outlives its removal in the Escape
    // branch below.
    const auto active = activeAnnotation();

    if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && plain) {
        deleteActiveAnnotations();
        return;
    }
    // An annotation whose text is already being edited is left out, so Return does not start the
    // editor a second time.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain && (m_toolMode == 0 || m_toolMode == 4) && active &&
        !isEditWithCurrentFreeText(active)) {
        editAnnotation(active);
        return;
    }
    // Both a non-empty rectangle and a page are required; without them Escape falls through to the
    // cases below.
    if (escape && (m_toolMode == 3 || m_toolMode == 13) && !selectionRect().isEmpty() &&
        selectionPageIndex() != kNotFound) {
        setAreaSelection(QRectF(), kNotFound);
        setNeedsDisplayAnnotationViewForVisiblePages();
        return;
    }
    // The edit is committed before the contents are read, because an empty result removes the
    // annotation altogether. With text in it the annotation stays, and this press does nothing
    // more than end the edit and bring the focus back to the view.
    if (escape && active && isEditWithCurrentFreeText(active)) {
        commitEditAnnotationFreeText(active);
        setFocus();
        if (active->contents().isEmpty()) {
            // The page is fetched before the removal, so the repaint does not depend on what a
            // removed annotation still reports.
            const auto page = active->page();
            removeAnnotation(active);
            updateActiveAnnotations({});
            if (page)
                setNeedsDisplayAnnotationViewForPage(page);
        }
        return;
    }
    // The line counts here only while the double-click creation flag is set; the other three
    // shapes count as soon as they exist.
    if (escape && (m_clickPolylineAnnotation || m_clickPolygonAnnotation || m_clickSquareFronPolygonAnnotation ||
                   (m_clickLineAnnotation && m_isClickDoubleCreatLine))) {
        endMeasureModeAddAnnotation(true);
        setNeedsDisplayAnnotationViewForVisiblePages();
        if (owner)
            owner->PDFListViewMeasureCancel(this);
        return;
    }
    if (escape && !activeAnnotations().empty()) {
        updateActiveAnnotations({});
        setNeedsDisplayAnnotationViewForVisiblePages();
        return;
    }
    // In tool mode 7 the annotation type is kept, yet the press is still used up and the
    // delegate's cancel calls below are not reached.
    if (escape && m_annotationType != 0) {
        if (m_toolMode != 7)
            setAnnotationType(0);
        return;
    }

    auto* content = documentView();
    switch (key) {
    case Qt::Key_F4:
        if (owner)
            owner->PDFListViewKeyDowClosePanel(event->modifiers() & Qt::ShiftModifier, event);
        return;
    // Modifiers are not looked at for the arrows. The step is 10 scroll bar units held at the ends
    // of the range: from 4, Up goes to 0, not -6.
    case Qt::Key_Up:
        if (content)
            content->verticalScrollBar()->setValue(std::max(0, content->verticalScrollBar()->value() - 10));
        return;
    case Qt::Key_Down:
        if (content) {
            QScrollBar* bar = content->verticalScrollBar();
            bar->setValue(std::min(bar->maximum(), bar->value() + 10));
        }
        return;
    // Reached only when none of the Escape cases above took the press.
    case Qt::Key_Escape:
        if (owner) {
            owner->PDFListViewMeasureCancel(this);
            owner->PDFListViewCancelKeyDownContinue(this);
        }
        return;
    // A screenful, as in any scrolled view.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (content)
            content->scrollWithKey(event);
        return;
    default: break;
    }
    if (m_annotationType == kCAnnotationTypeInk) {
        // Shift changes what the key reports on many keyboard layouts, = becoming + and - becoming
        // _, so both forms of each key are accepted.
        if (isHeld(modifiers, kPDFListViewShiftKeyMask) && (key == Qt::Key_Equal || key == Qt::Key_Plus ||
                                                             key == Qt::Key_Minus || key == Qt::Key_Underscore)) {
            const bool wider = key == Qt::Key_Equal || key == Qt::Key_Plus;
            const double now =
                TPDFAnnotationDefaults::read(kCAnnotationTypeInk, QStringLiteral("lineWidth"), TPDFDefaultReader::Kind).toDouble();
            // Steps of 1 kept within 1 to 18: 17.5 widens to 18 and 1.5 narrows to 1. The width is
            // read from the stored default and written back there.
            const double width = wider ? std::min(now + 1, 18.0) : std::max(now - 1, 1.0);
            TPDFAnnotationDefaults::write(kCAnnotationTypeInk, QStringLiteral("lineWidth"), width);
        }
        if (owner)
            owner->PDFListViewInkAnnotationInfoChanged(this);
    }
}

// arrowMovedRect works out the new rectangle from the arrow, the page's rotation and the page box;
// when it gives none, nothing is written or repainted.
void TPDFListView::doMoveActiveAnnotationForKey(int key, double amount)
{
    const auto active = activeAnnotation();
    const auto arrow = arrowOf(key);
    const auto page = active ? active->page() : nullptr;
    if (!arrow || !page)
        return;
    const QRectF box = page->boundsForBox(displayBox());
    const QRectF bounds = active->bounds();
    const auto moved = rules::arrowMovedRect(bounds, *arrow, page->rotation(), amount, box);
    if (!moved)
        return;
    if (auto* line = dynamic_cast<TPDFLineAnnotation*>(active.get())) {
        const QPointF offset = moved->topLeft() - bounds.topLeft();
        // A line's ends are stored apart from its bounds and must shift by the same offset. Bounds
        // going from (100, 200) to (101, 200) move both ends by (1, 0). The ends are computed
        // before setBounds, so nothing that call does to them can be added twice.
        const QPointF start = line->startPoint() + offset, end = line->endPoint() + offset;
        line->setBounds(*moved);
        line->setStartPoint(start);
        line->setEndPoint(end);
    } else if (*moved != bounds) {
        active->setBounds(*moved);
    }
    setNeedsDisplayAnnotation(active);
}

// For a line the arrow moves the end point while the start stays where it is, apart from rounding;
// any other annotation has its rectangle resized by arrowResizedRect.
void TPDFListView::doResizeActiveAnnotationForKey(int key, double amount)
{
    const auto active = activeAnnotation();
    const auto arrow = arrowOf(key);
    const auto page = active ? active->page() : nullptr;
    if (!arrow || !page)
        return;
    const QRectF box = page->boundsForBox(displayBox());
    if (auto* line = dynamic_cast<TPDFLineAnnotation*>(active.get())) {
        const auto step = rules::arrowStep(*arrow, page->rotation(), amount);
        if (!step)
            return;
        // Both ends are first brought to whole points. An end at (50.4, 80.6) becomes (50, 81),
        // and a step of (1, 0) takes it to (51, 81).
        const QPointF start(roundedHalfAway(line->startPoint().x()), roundedHalfAway(line->startPoint().y()));
        const QPointF oldEnd(roundedHalfAway(line->endPoint().x()), roundedHalfAway(line->endPoint().y()));
        const QPointF moved = oldEnd + *step;
        // Held inside the page box, then rounded down: with the right edge at 612.5, an x of 613
        // is clamped to 612.5 and ends at 612.
        const QPointF end(std::floor(std::clamp(moved.x(), box.left(), box.right())),
                          std::floor(std::clamp(moved.y(), box.top(), box.bottom())));
        // An end that the page edge holds in place leaves the line as it was, its unrounded points
        // included.
        if (end == oldEnd)
            return;
        const double x0 = std::floor(std::min(start.x(), end.x())), y0 = std::floor(std::min(start.y(), end.y()));
        const double x1 = std::ceil(std::max(start.x(), end.x())), y1 = std::ceil(std::max(start.y(), end.y()));
        QRectF bounds(x0, y0, x1 - x0, y1 - y0);
        // A level or upright line would have bounds without height or width, so each side is at
        // least 8 points, centred on the line. From (10, 50) to (60, 50) the height is 0 and the
        // middle y is 50, which gives y 46 and height 8.
        const QPointF middle = (start + end) / 2;
        if (bounds.width() < 8)
            bounds = QRectF(std::floor(middle.x() - 4), bounds.y(), 8, bounds.height());
        if (bounds.height() < 8)
            bounds = QRectF(bounds.x(), std::floor(middle.y() - 4), bounds.width(), 8);
        line->setBounds(bounds);
        line->setStartPoint(start);
        line->setEndPoint(end);
        setNeedsDisplayAnnotation(active);
        return;
    }
    const auto resized = rules::arrowResizedRect(active->bounds(), *arrow, page->rotation(), amount, box);
    if (!resized)
        return;
    active->setBounds(*resized);
    setNeedsDisplayAnnotation(active);
}

// Works on a copy of the active list, since the removals may change the view's own list while the
// loop runs.
void TPDFListView::deleteActiveAnnotations()
{
    const AnnotationList active = activeAnnotations();
    if (active.empty()) {
        QApplication::beep();
        return;
    }
    for (const auto& annotation : active) {
        // The hover reference is dropped first, so it does not go on naming an annotation that is
        // no longer on the page.
        if (hoverAnnotation() == annotation)
            setHoverAnnotation(nullptr);
        // Asked before the removal and acted on after it, so the answer is the state the
        // annotation had while it was still on its page.
        const bool editing = isEditWithCurrentFreeText(annotation);
        removeAnnotation(annotation);
        undoManager().setActionName(appLocalizedString(QStringLiteral("Remove Note"), QStringLiteral("Undo action name")));
        if (editing)
            commitEditAnnotationFreeText(annotation);
    }
    removeActiveAnnotations(active);
}
