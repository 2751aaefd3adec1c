// The page's context menu and its commands. The view prepares a right click (a measure being
// drawn ends, the annotation under the pointer is selected, a picture under it becomes the
// selection) and hands it to its owner, which shows the menu; the commands the menu sends back
// work on the selected annotations or on the annotation and page the item carries.
#include "pdfview/TPDFListView.h"

#include "annotations/defaults/TPDFAnnotationModelSeams.h"

#include "annotations/TPDFCaptionedAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/MenuValidation.h"
#include "text/TPDFSelection.h"
#include "widgets/ZQSharedPanels.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using AnnotationList = TPDFListView::AnnotationList;

// Gives a null pointer when the annotation is null or of another kind, so the result serves both
// as the type test and as the typed pointer. Ownership is shared with the argument.
template <class Kind>
std::shared_ptr<Kind> as(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    return std::dynamic_pointer_cast<Kind>(annotation);
}

// The page and annotation a stacking item carries.
std::pair<std::shared_ptr<TPDFPage>, std::shared_ptr<TPDFAnnotation>> stackingTarget(const QAction* item)
{
    // No item gives two null pointers, so callers can unpack the pair first and test it
    // afterwards.
    if (!item)
        return {};
    // Data that is not a map turns into an empty one, and a missing key or a value of another type
    // turns into a null pointer. The item must therefore store both values under exactly these
    // keys and as these shared pointer types.
    const QVariantMap carried = item->data().toMap();
    return {carried.value(QStringLiteral("page")).value<std::shared_ptr<TPDFPage>>(),
            carried.value(QStringLiteral("annotation")).value<std::shared_ptr<TPDFAnnotation>>()};
}

// The annotation a style item carries, if any.
std::shared_ptr<TPDFAnnotation> carriedAnnotation(const QAction* item)
{
    // Here the annotation is the item's data itself, not an entry in a map as for the stacking
    // items. Data of another type gives null.
    return item ? item->data().value<std::shared_ptr<TPDFAnnotation>>() : nullptr;
}

bool pasteboardHasTextOrPicture()
{
    // The clipboard may have no data object at all, hence the null test before its formats are
    // asked for.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasImage());
}

// Tells whether the annotation can go no further in the chosen direction. The back of the page's
// list is the top of the stack and the front is the bottom: in a list A, B, C, C is last upwards
// and A downwards. A missing page or an empty list counts as last, which leaves the stacking
// command disabled.
bool isLastOnPage(const std::shared_ptr<TPDFPage>& page, const std::shared_ptr<TPDFAnnotation>& a, bool top)
{
    if (!page || !page->annotations() || page->annotations()->empty())
        return true;
    return (top ? page->annotations()->back() : page->annotations()->front()) == a;
}

// Font size in points, measured at 72 dots an inch.
QRectF measureText(const QFont& font, const QString& text, double width, int alignment)
{
    // The one-pixel image is never drawn on; it only gives the metrics a resolution. 2835 dots a
    // metre times 0.0254 is about 72 dots an inch, so a font of 12 points measures as 12 units on
    // the page, whatever the screen's own resolution.
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    const QFontMetricsF metrics(font, &device);
    // 1 aligns right, 2 centres, and every other value falls back to left.
    const int align = alignment == 1 ? Qt::AlignRight : (alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    // The text wraps at the given width, while the height is practically unlimited so that a long
    // text is measured whole.
    return metrics.boundingRect(QRectF(0, 0, width, std::numeric_limits<float>::max()), Qt::TextWordWrap | align, text);
}

}  // namespace

const QStringList& TPDFListView::fontSizes()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList sizes = {"6",  "7",  "8",  "9",  "10", "11", "12", "13",  "14",  "15",
                                      "16", "17", "18", "24", "36", "48", "72", "96", "144", "288"};
    return sizes;
}

// --- the right click ---

void TPDFListView::contextMenuEvent(QContextMenuEvent* event)
{
    // menuForEvent works on mouse events, so the request is restated as a right button press with
    // the same positions and modifiers.
    QMouseEvent press(QEvent::MouseButtonPress, event->pos(), event->globalPos(), Qt::RightButton, Qt::RightButton,
                      event->modifiers());
    menuForEvent(&press);
    // Accepted even when no menu came up, so the request does not travel on to the parent widget.
    event->accept();
}

// Returns null on every path, because the menu is a local object that ends with this call. The
// owner has to finish with it inside PDFListViewMenuForEvent and must not keep the pointer.
QMenu* TPDFListView::menuForEvent(QMouseEvent* event)
{
    const auto owner = pdfListViewDelegate();
    // The owner can refuse before anything has changed: the running measure and the selection are
    // still untouched here. Without an owner the click goes on.
    if (owner && !owner->PDFListViewIsSupportSelecton(event, 2))
        return nullptr;
    if (m_isCustomStampType == QLatin1String("1"))
        return nullptr;
    QMenu menu;
    endMeasureModeAddAnnotation(false);
    const auto [page, point] = pageAndPointForViewPoint(event->position(), true);
    // These two types stop here, after the measure has been ended but before the selection is
    // changed.
    if (m_annotationType == 14 || m_annotationType == 16)
        return nullptr;

    const bool selectingMode = m_toolMode == 0 || m_toolMode == 4 || m_toolMode == 6 || m_toolMode == 9;
    if (page && selectingMode && !m_hideNotes) {
        if (auto hit = rightClickedAnnotation(page, point)) {
            const AnnotationList active = activeAnnotations();
            // A click on an annotation that is already selected keeps the whole selection, so a
            // command can still work on several. With A and B selected, a click on B keeps both,
            // while a click on C leaves C alone.
            if (std::find(active.begin(), active.end(), hit) == active.end()) {
                updateIsRightActiveAnnotations({hit});
                setNeedsDisplayAnnotation(hit);
            }
        }
    }
    // The active annotations are read again because the block above may just have changed them.
    // Only a selection of type 1 replaces the current one; any other result leaves it as it was.
    if (!activeAnnotations().empty() && m_toolMode != 9) {
        const auto picture = creatImageCurrentSelectionForPoint(event->position());
        if (picture && picture->selectionType() == 1)
            setCurrentSelection(picture);
    }
    // Worked out after the selection has settled, so the flag describes the annotations the menu
    // will act on. It is false when the click is on no page.
    const bool moving = page && selectionMultipleBoundsWithAnnotations(activeAnnotations()).contains(point);
    insertTableMenuItems(&menu, page, point);
    if (owner)
        owner->PDFListViewMenuForEvent(this, event, &menu, moving);
    return nullptr;
}

std::shared_ptr<TPDFAnnotation> TPDFListView::rightClickedAnnotation(const std::shared_ptr<TPDFPage>& page,
                                                                     const QPointF& point) const
{
    if (!page || !page->annotations())
        return nullptr;
    std::shared_ptr<TPDFAnnotation> hit;
    for (const auto& a : *page->annotations())
        if (a && TPDFAnnotationExtension::extensionFor(*a).hitTest(*a, point)) {
            hit = a;
            break;
        }
    // Links are never picked by a right click, and form fields only in tool mode 6.
    if (!hit || as<TPDFLinkAnnotation>(hit))
        return nullptr;
    if (as<TPDFWidgetAnnotation>(hit) && m_toolMode != 6)
        return nullptr;
    const bool redaction = as<TPDFRedactAnnotation>(hit) != nullptr;
    // Redactions and mode 9 go together: in mode 9 only a redaction passes, in the other modes
    // only something else. A redaction clicked in mode 0 gives null, and so does a highlight
    // clicked in mode 9.
    if (redaction != (m_toolMode == 9))
        return nullptr;
    return hit;
}

// --- validation ---

bool TPDFListView::validateMenuItem(QAction* item)
{
    if (!item)
        return false;
    // Without a document, or with a locked one, every command is off, and the owner is not even
    // asked.
    const auto document = this->document();
    if (!document || document->isLocked())
        return false;
    if (const auto owner = pdfListViewDelegate()) {
        // The flag tells a refusal from having no opinion: the answer counts only if the owner
        // sets it, otherwise the rules below decide.
        bool decides = false;
        const bool answer = owner->PDFListViewMenuValidate(this, item, &decides);
        if (decides)
            return answer;
    }
    const orlo::MenuItemRef ref = orlo::MenuValidation::itemOf(*item);
    const QString& action = ref.action;
    const AnnotationList active = activeAnnotations();
    if (action == QLatin1String("menuItemClick_ZoomIn:"))
        return canZoomIn();
    if (action == QLatin1String("menuItemClick_ZoomOut:"))
        return canZoomOut();
    if (action == QLatin1String("copy:")) {
        // Copy needs either a text selection with at least one character or a selected annotation.
        // A missing string counts as empty.
        const auto selection = currentSelection();
        if (selection && selection->selectionType() == 0 && !selection->string().value_or(QString()).isEmpty())
            return true;
        return !active.empty();
    }
    if (action == QLatin1String("paste:"))
        return !m_aCopyAnnotations.empty() || pasteboardHasTextOrPicture();
    // A single annotation that cannot be moved disables cutting for the whole selection. The test
    // for an empty list is needed because all_of is true when there is nothing to check.
    if (action == QLatin1String("cut:"))
        return !active.empty() && std::all_of(active.begin(), active.end(), [](const auto& a) {
                   return a && TPDFAnnotationExtension::extensionFor(*a).isMovable(*a);
               });
    if (action == QLatin1String("delete:"))
        return !active.empty();
    if (action == QLatin1String("PreviousPageAction:"))
        return canGoToPreviousPage();
    if (action == QLatin1String("NextPageAction:"))
        return canGoToNextPage();
    const bool up = action == QLatin1String("menuItemClick_BringForward:") || action == QLatin1String("menuItemClick_BringFront:");
    const bool down = action == QLatin1String("menuItemClick_SendBackward:") || action == QLatin1String("menuItemClick_SendBack:");
    if (up || down) {
        const auto [page, annotation] = stackingTarget(item);
        // An item without a page or annotation is disabled, and so is one whose annotation already
        // lies at that end of the stack. One step and all the way share this rule, since both have
        // nothing to do there.
        return page && annotation && !isLastOnPage(page, annotation, up);
    }
    if (action == QLatin1String("zoomToPhysicalSize:")) {
        // Validation also sets the tick here. With automatic scaling off, a physical scale of
        // 1.005 is ticked and 1.02 is not; the command stays enabled either way.
        item->setCheckable(true);
        item->setChecked(!autoScales() && std::abs(physicalScaleFactor() - 1) <= 0.01);
        return true;
    }
    if (action == QLatin1String("autoSelectContent:"))
        return m_toolMode == 3;
    return TPDFView::validateMenuItem(ref);
}

// --- stacking, notes and styles ---

void TPDFListView::menuItemClick_BringForward(QAction* sender)
{
    // The target comes from the item and not from the selection, here and in the three methods
    // that follow, so the command acts on the annotation the menu was built for.
    const auto [page, annotation] = stackingTarget(sender);
    bringAnnotationForward(annotation, page);
    setNeedsDisplayAnnotationViewForPage(page);
}

void TPDFListView::menuItemClick_SendBackward(QAction* sender)
{
    const auto [page, annotation] = stackingTarget(sender);
    sendAnnotationBackward(annotation, page);
    setNeedsDisplayAnnotationViewForPage(page);
}

void TPDFListView::menuItemClick_BringFront(QAction* sender)
{
    const auto [page, annotation] = stackingTarget(sender);
    bringAnnotationFront(annotation, page);
    setNeedsDisplayAnnotationViewForPage(page);
}

void TPDFListView::menuItemClick_SendBack(QAction* sender)
{
    const auto [page, annotation] = stackingTarget(sender);
    sendAnnotationBack(annotation, page);
    setNeedsDisplayAnnotationViewForPage(page);
}

void TPDFListView::menuItemClick_EditNote()
{
    if (const auto active = activeAnnotation())
        editAnnotation(active);
}

void TPDFListView::selectOnlyCarried(const QAction* sender)
{
    // The carried annotation replaces the whole selection, and an item that carries none leaves it
    // alone. The list holds weak pointers, so being selected does not keep an annotation alive.
    if (const auto carried = carriedAnnotation(sender))
        m_activeAnnotations = {std::weak_ptr<TPDFAnnotation>(carried)};
}

void TPDFListView::menuItemClick_LineStyle(QAction* sender) { selectOnlyCarried(sender); }

void TPDFListView::menuItemClick_ChangeColor()
{
    // The panel is shared, so it is pointed at this view before it is shown. Each pick is applied
    // to the annotation active at that moment, which may differ from the one active when the
    // command was chosen.
    ZQSharedColorPanel& panel = ZQSharedColorPanel::shared();
    panel.setTarget(this, [this](const QColor& color) { colorPanelAction(color); });
    panel.orderFront();
}

void TPDFListView::colorPanelAction(const QColor& picked)
{
    const auto active = activeAnnotation();
    if (!active)
        return;
    // The alpha is split off: the colour is stored fully opaque and the alpha becomes the opacity.
    // Red at alpha 0.5 is stored as plain red with opacity 0.5, so transparency is not held in two
    // places.
    const QColor color = picked.toRgb();
    QColor opaque = color;
    opaque.setAlphaF(1);
    // A fill-and-sign mark draws with its line colour and opacity.
    if (auto* mark = dynamic_cast<TPDFSelfSignMark*>(active.get())) {
        mark->setLineColor(opaque);
        mark->setLineOpacity(color.alphaF());
        active->updateAppearanceStream();
        setNeedsDisplayAnnotation(active);
        return;
    }
    // For a free text box the pick colours the letters, and the box's own colour stays as it is.
    if (auto box = as<TPDFFreeTextAnnotation>(active))
        box->setFontColor(opaque);
    else
        active->setColor(opaque);
    active->setOpacity(color.alphaF());
    setNeedsDisplayAnnotation(active);
}

void TPDFListView::fontColorPanelAction(const QColor& picked)
{
    const auto active = activeAnnotation();
    if (!active)
        return;
    // Only lines, polylines and polygons take the pick; another kind is merely redrawn. The colour
    // goes to the caption's font, but the opacity applies to the whole annotation.
    if (as<TPDFLineAnnotation>(active) || as<TPDFPolylineAnnotation>(active) || as<TPDFPolygonAnnotation>(active)) {
        const QColor color = picked.toRgb();
        QColor opaque = color;
        opaque.setAlphaF(1);
        if (auto captioned = as<TPDFCaptionedAnnotation>(active))
            captioned->setFontColor(opaque);
        active->setOpacity(color.alphaF());
    }
    setNeedsDisplayAnnotation(active);
}

// Turns the line about its start and keeps its length, pointing the way it already leaned on the
// chosen axis. From (0,0) to (3,4) the length is 5, so the end becomes (5,0) when horizontal and
// (0,5) when vertical. From (10,0) to (7,4) it runs left and ends at (5,0).
QLineF TPDFListView::straightenedLine(const QLineF& line, bool horizontal)
{
    const double length = line.length();
    const QPointF start = line.p1(), end = line.p2();
    if (horizontal)
        return {start, QPointF(start.x() <= end.x() ? start.x() + length : start.x() - length, start.y())};
    return {start, QPointF(start.x(), start.y() <= end.y() ? start.y() + length : start.y() - length)};
}

void TPDFListView::straightenActiveLine(bool horizontal)
{
    const auto active = activeAnnotation();
    if (!active)
        return;
    if (auto line = as<TPDFLineAnnotation>(active)) {
        const QLineF straight = straightenedLine(QLineF(line->startPoint(), line->endPoint()), horizontal);
        // Setting the end is enough, as the start never moves.
        line->setEndPoint(straight.p2());
    }
    setNeedsDisplayAnnotation(active);
}

void TPDFListView::menuItemClick_LineHorizontal() { straightenActiveLine(true); }
void TPDFListView::menuItemClick_LineVertical() { straightenActiveLine(false); }

void TPDFListView::menuItemClick_Alignment(QAction* sender)
{
    const auto active = activeAnnotation();
    if (!active || !sender)
        return;
    // The item's tag is the alignment itself. For a free text box the same number later chooses
    // the alignment in measureText, so the menu's tags and that function must agree.
    const int64_t alignment = orlo::MenuValidation::itemOf(*sender).tag;
    if (auto box = as<TPDFFreeTextAnnotation>(active))
        box->setAlignment(alignment);
    else if (auto field = as<TPDFTextWidgetAnnotation>(active))
        field->setAlignment(alignment);
    else
        return;
    setNeedsDisplayAnnotation(active);
}

void TPDFListView::menuItemClick_ChangeFontName()
{
    const auto active = activeAnnotation();
    if (!active || !(as<TPDFFreeTextAnnotation>(active) || as<TPDFTextWidgetAnnotation>(active)))
        return;
    if (as<TPDFFreeTextAnnotation>(active) && isEditWithCurrentFreeText(active))
        commitEditAnnotationFreeText(active);
    setNeedsDisplayAnnotation(active);
}

void TPDFListView::menuItemClick_ChangeFont(QAction* sender)
{
    // Done before the panel opens because changeFontPanel changes every selected free text box,
    // not just the active one.
    selectOnlyCarried(sender);
    ZQSharedFontPanel& panel = ZQSharedFontPanel::shared();
    panel.setTarget(this, [this] { changeFontPanel(ZQSharedFontPanel::shared()); });
    panel.orderFront();
}

void TPDFListView::changeFontPanel(const ZQSharedFontPanel& panel)
{
    for (const auto& a : activeAnnotations()) {
        auto box = as<TPDFFreeTextAnnotation>(a);
        if (!box)
            continue;
        QFont font = box->font();
        // The box keeps its size apart from its font, so the size is put into the font before the
        // panel converts it. A size of zero or less means the font's own size is used.
        font.setPointSizeF(box->fontSize() > 0 ? box->fontSize() : font.pointSizeF());
        const QFont converted = panel.convertFont(font);
        if (!converted.family().isEmpty()) {
            box->setFont(converted);
            // A font sized in pixels reports a point size of -1; the box then keeps its former
            // size.
            if (converted.pointSizeF() > 0)
                box->setFontSize(converted.pointSizeF());
        }
    }
    // An open edit is committed first, before adjustFreeText measures the boxes from their
    // contents.
    updateAnnotation();
    adjustFreeText();
}

void TPDFListView::updateAnnotation()
{
    const auto active = activeAnnotation();
    if (active && as<TPDFFreeTextAnnotation>(active) && isEditWithCurrentFreeText(active)) {
        commitEditAnnotationFreeText(active);
        setNeedsDisplayAnnotation(active);
    }
    for (const auto& a : activeAnnotations()) {
        // An annotation that is gone or no longer on a page has nothing to redraw and is skipped.
        const auto page = a ? a->page() : nullptr;
        if (!page)
            continue;
        if (dynamic_cast<TPDFSelfSignMark*>(a.get()))
            a->updateAppearanceStream();
        // Markup annotations have the page itself redrawn, the others only the page's annotation
        // view.
        if (as<TPDFMarkupAnnotation>(a))
            setNeedsDisplayForPage(page);
        else
            setNeedsDisplayAnnotationViewForPage(page);
    }
}

QRectF TPDFListView::fittedFreeTextBounds(const QRectF& bounds, const QFont& font, const QString& text, int64_t alignment)
{
    // Measured at the present width, so the height is that of the text as it wraps in the box.
    const QRectF measured = measureText(font, text, bounds.width(), int(alignment));
    QRectF fitted = bounds;
    if (measured.height() != bounds.height()) {
        // The top edge stays: the bottom moves by the difference (page space is y up).
        fitted.setY(bounds.y() + bounds.height() - measured.height());
        fitted.setHeight(measured.height());
    }
    // The width only shrinks, with the left edge fixed: text 120 wide in a box of 200 gives 120,
    // while wider text leaves the box at 200. For the height, a box at y 100 and 50 high with text
    // 20 high moves to y 130, and its top stays at 150.
    if (measured.width() < bounds.width())
        fitted.setWidth(measured.width());
    return fitted;
}

void TPDFListView::adjustFreeText()
{
    for (const auto& a : activeAnnotations()) {
        auto box = as<TPDFFreeTextAnnotation>(a);
        if (!box)
            continue;
        QFont font = box->font();
        // The same rule as in changeFontPanel: a positive size on the box wins over the size
        // inside its font.
        if (box->fontSize() > 0)
            font.setPointSizeF(box->fontSize());
        const QRectF fitted = fittedFreeTextBounds(box->bounds(), font, box->contents(), box->alignment());
        box->setBounds(fitted);
    }
}
