// Queries about the selection, new empty text areas ready for typing, and the caret and
// selection moves by location code.
#include "editing/model/CEditAttributes.h"
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditBeep.h"
#include "editing/view/TPDFEditGeometry.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "editing/view/TPDFEditTextAlignment.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextArea.h"

#include <QTextOption>

using namespace TPDFEditGeometry;

namespace {

// Answers questions about the current text selection, makes new empty text areas and moves the
// caret or the selected range. A creation call shifts the wanted rectangle, creates the engine
// area, ends the running edit, finds the new area on the page again and then puts the caret at its
// first place. Moves look up a step in a table and store either a caret or a range, the two states
// that the queries and later moves read. Engine work mostly goes through this synchronous helper,
// whose tasks write to the caller's locals by reference, so it must not return before the task has
// run.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// Used when the caller gives no font. Its 10 points also become the text size when the attributes
// carry neither a font nor a size.
QFont defaultNewTextFont()
{
    QFont font(QStringLiteral("Helvetica-Oblique"));
    font.setPointSizeF(10);
    return font;
}

// The prepared rectangle: 5 points lower, 20 x 12 when it has no size at all.
QRectF preparedRect(const QRectF& rect)
{
    // Page space has y up, so subtracting 5 moves the rectangle down. An empty rectangle at (100,
    // 200) becomes (100, 195) with size 20 x 12.
    QRectF prepared = rect.translated(0, -5);
    // Both sides must be zero for the default size: a rectangle 0 wide and 30 high keeps its size.
    if (rect.width() == 0 && rect.height() == 0)
        prepared.setSize(QSizeF(20, 12));
    return prepared;
}

// Null stands both for no area and for an area that is not text, so callers need one test for the
// two cases.
VTQPDFEditTextArea* textOf(VTQPDFEditArea* area)
{
    VTQPDFEditTextArea* text = nullptr;
    if (area)
        onEngine([&] { text = area->IsTextArea() ? area->AsTextArea() : nullptr; });
    return text;
}

// The wrapper of a created engine area, found among the page's areas; none when it is not there.
std::shared_ptr<TPDFEditTextArea> findCreated(const std::shared_ptr<TPDFPage>& page, VTQPDFEditTextArea* created)
{
    // The pointer is only compared with the page's current list, not dereferenced, so an area that
    // has left the page gives null instead of a wrapper around a stale pointer.
    bool found = false;
    onEngine([&] {
        VTQPDFEditPage* edit = page->editPage();
        for (int i = 0; edit && i < edit->EditAreaCount() && !found; ++i)
            found = edit->GetEditArea(i) == created;
    });
    return found ? std::make_shared<TPDFEditTextArea>(page, created) : nullptr;
}

// Colour parts and alpha run from 0 to 1 here. The defaults give opaque black, which colourOf
// leaves in place when there is no colour.
struct NewTextStyle {
    QByteArray fontName;
    float size = 10;
    float red = 0, green = 0, blue = 0, alpha = 1;
    int bold = 0, italic = 0;
};

VTQPDFEditTextArea* createTextArea(const std::shared_ptr<TPDFPage>& page, const QRectF& rect, const NewTextStyle& style)
{
    // A rectangle that cannot be converted to an engine frame ends the call before anything is
    // created on the page.
    const auto frame = toEngine(rect);
    if (!frame)
        return nullptr;
    VTQPDFEditTextArea* created = nullptr;
    onEngine([&] {
        if (VTQPDFEditPage* edit = page->editPage()) {
            _VTQ_RECT r = *frame;
            // The engine call gets red, green and blue scaled to 0..255 but alpha still as 0..1: a
            // half red is passed as 127.5, a half alpha as 0.5.
            created = edit->CreateNewTextArea(r, style.fontName.constData(), style.size, style.red * 255, style.green * 255,
                                              style.blue * 255, style.alpha, style.bold, style.italic,
                                              VTQPDFEditTextSection::AlignLeft, 1);
        }
    });
    return created;
}

void colourOf(const std::optional<QColor>& color, NewTextStyle& style)
{
    if (!color)
        return;
    const QColor rgb = color->toRgb();
    style.red = float(rgb.redF()), style.green = float(rgb.greenF()), style.blue = float(rgb.blueF());
    style.alpha = float(rgb.alphaF());
}

}  // namespace

// --- queries ---

bool TPDFEditPageTextWidget::isSelecteditAreaWithPoint(const QPointF& point) const
{
    // The area must be selected but not open for typing, and an image area does not count. The hit
    // box is the bounds grown by the edit offset, with the left and top edges inside and the right
    // and bottom edges outside. With bounds from 10 to 50 and an offset of 5, x = 5 hits and x =
    // 55 misses.
    if (!isEditingPage(page()))
        return false;
    const auto area = firstEditingArea();
    if (!area || area->IsImageArea() || m_editable)
        return false;
    const double m = editAreaOffset();
    const QRectF grown = area->bounds().adjusted(-m, -m, m, m);
    return point.x() >= grown.left() && point.x() < grown.right() && point.y() >= grown.top() && point.y() < grown.bottom();
}

// A stored range alone is not enough: once the page is no longer being edited the answer is false,
// even if the range is still set.
bool TPDFEditPageTextWidget::isSelectEditCharRange() const { return isEditingPage(page()) && m_selectCharRange.has_value(); }

bool TPDFEditPageTextWidget::isSelecteditAreaNotEdit() const
{
    const auto area = firstEditingArea();
    if (!isEditingPage(page()) || !area)
        return false;
    // An image area counts as selected without being edited whatever m_editable says; for the
    // others that flag decides.
    return area->IsImageArea() || !m_editable;
}

// Returns the text of the stored range or, when there is none, the whole text of the first editing
// area. The result is empty without an editing page, an area or text in it.
QString TPDFEditPageTextWidget::editingSelectionString() const
{
    const auto area = firstEditingArea();
    if (!isEditingPage(page()) || !area)
        return {};
    VTQPDFEditTextArea* text = textOf(area->editArea());
    if (!text)
        return {};
    std::string utf8;
    // Copied before the engine task starts, so the task works on a local value and not on the
    // widget's member.
    const std::optional<VTQPDFEditCharRange> selected = m_selectCharRange;
    onEngine([&] {
        VTQPDFEditCharRange range = selected ? *selected : VTQPDFEditCharRange(text->GetBeginCharPlace().place,
                                                                               text->GetEndCharPlace().place);
        if (!selected)
            range.Normalize();
        // The emptiness test guards just the whole-text range; a stored range is passed on as it
        // is.
        if (selected || !range.isEmpty())
            utf8 = text->GetTextByRange(range);
    });
    return QString::fromStdString(utf8);
}

// --- new text areas ---

std::shared_ptr<TPDFEditTextArea> TPDFEditPageTextWidget::addEditTextWithRect(const QRectF& rect, const QFont& font,
                                                                              const std::optional<QColor>& color)
{
    // Bit 1 of the loading type must be set, since it stands for text areas. Failures up to the
    // creation beep and leave the running edit alone, because endEditing comes after the engine
    // has made the area.
    const auto shown = page();
    TPDFView* view = pdfView();
    if (!isEditingPage(shown) || !view || !(view->editingLoadType() & 1) || rect == QRectF()) {
        TPDFEditBeep::beep();
        return nullptr;
    }
    NewTextStyle style;
    style.fontName = font.family().toUtf8();
    style.size = float(font.pointSizeF());
    colourOf(color, style);
    VTQPDFEditTextArea* created = createTextArea(shown, rect, style);
    if (!created) {
        TPDFEditBeep::beep();
        return nullptr;
    }
    endEditing();
    // Looked up after endEditing, so the search sees the page's areas as they are once the
    // previous edit is closed.
    auto area = findCreated(shown, created);
    changeDocuemnt();
    if (area) {
        area->setBounds(rect);
        view->updateEditingAreas({area});
    } else {
        // Without a wrapper there is nothing to select, so the view's editing areas are emptied
        // and the caller gets null.
        view->updateEditingAreas({});
    }
    return area;
}

// Unlike the overload with a font, this one fails without a beep and does not call changeDocuemnt
// itself; createStringBounds reaches that call through finishNewTextArea.
std::shared_ptr<TPDFEditTextArea> TPDFEditPageTextWidget::addEditTextWithRect(const QRectF& rect,
                                                                              const CEditAttributes& attributes)
{
    const auto shown = page();
    TPDFView* view = pdfView();
    if (!isEditingPage(shown) || !view || rect == QRectF())
        return nullptr;
    const QFont font = attributes.font().value_or(defaultNewTextFont());
    NewTextStyle style;
    // A PDF font in the attributes wins over the family of the plain font and goes through the
    // name mapping first.
    style.fontName = (attributes.cFont() ? TPDFFont::getMappingStringWithPDFFont(*attributes.cFont()) : font.family()).toUtf8();
    // A size of 0 means that none was set, so the font's own size is taken, 10 with the default
    // font.
    style.size = float(attributes.fontSize() != 0 ? attributes.fontSize() : font.pointSizeF());
    colourOf(attributes.fontColor(), style);
    style.bold = attributes.isBold();
    style.italic = attributes.isItalic();
    VTQPDFEditTextArea* created = createTextArea(shown, rect, style);
    if (!created)
        return nullptr;
    endEditing();
    view->updateEditingArea(nullptr);
    auto area = findCreated(shown, created);
    if (area) {
        area->setBounds(rect);
        view->updateEditingArea(area);
    }
    return area;
}

// Turns and frames the new text, then sets the caret at its begin. A null area gives false, so
// callers can pass on a creation result untested. With turnAtZero false, a page at rotation 0
// keeps the frame from the creation.
bool TPDFEditPageTextWidget::prepareNewTextArea(const std::shared_ptr<TPDFEditTextArea>& area, const QRectF& rect,
                                                bool turnAtZero)
{
    VTQPDFEditTextArea* text = area ? textOf(area->editArea()) : nullptr;
    if (!text)
        return false;
    const int rotation = page()->rotation();
    const bool handled = rotation == 90 || rotation == 180 || rotation == 270 || (rotation == 0 && turnAtZero);
    const auto frame = toEngine(rect);
    VTQPDFEditCharItem begin;
    onEngine([&] {
        if (handled && frame) {
            // RotateBy takes a difference: on a page at 90 a text at 0 turns by 90, and one
            // already at 90 by 0. The frame is set after the turn.
            text->RotateBy(int16_t(rotation - text->GetRotation()), true, _VTQ_POINT{-1, -1});
            _VTQ_RECT r = *frame;
            text->SetBlockFrame(r, true, false);
        }
        begin = text->GetBeginCharPlace();
    });
    setSelectCharItem(begin);
    return true;
}

// Needs a non-null text area; both callers get here only after prepareNewTextArea has returned
// true. No alignment leaves the block as it was created, aligned left.
void TPDFEditPageTextWidget::finishNewTextArea(const std::shared_ptr<TPDFEditTextArea>& area,
                                               std::optional<int64_t> alignment)
{
    VTQPDFEditTextArea* text = area->editArea()->AsTextArea();
    QRectF frame;
    VTQPDFEditCharItem begin;
    onEngine([&] {
        if (alignment)
            text->SetAligningBlock(TPDFEditTextAlignment::toEngine(*alignment), false);
        // Read after the alignment, so the bounds given to the wrapper match the frame the engine
        // ends up with.
        frame = fromEngine(text->GetFrame());
    });
    area->setBounds(frame);
    update();
    // The begin is fetched again because the caret set by prepareNewTextArea dates from before the
    // alignment and the new bounds.
    onEngine([&] { begin = text->GetBeginCharPlace(); });
    setSelectCharItem(begin);
    changeDocuemnt();
}

bool TPDFEditPageTextWidget::createEmptyStringBounds(const QRectF& rect)
{
    const QRectF prepared = preparedRect(rect);
    const auto area = addEditTextWithRect(prepared, defaultNewTextFont(), QColor(Qt::black));
    // Nothing was made: the answer says so and the document is left as it was.
    if (!area)
        return false;
    prepareNewTextArea(area, prepared, true);
    changeDocuemnt();
    return true;
}

bool TPDFEditPageTextWidget::createEmptyStringBounds(const QRectF& rect, const QVariantMap& attributes)
{
    const QRectF prepared = preparedRect(rect);
    // A missing key gives an invalid variant that does not convert, so the default font or black
    // steps in.
    const QVariant font = attributes.value(QStringLiteral("NSFont"));
    const QVariant color = attributes.value(QStringLiteral("NSColor"));
    const auto area = addEditTextWithRect(prepared, font.canConvert<QFont>() ? font.value<QFont>() : defaultNewTextFont(),
                                          color.canConvert<QColor>() ? color.value<QColor>() : QColor(Qt::black));
    // False here: on an unrotated page the text is neither turned nor framed again, unlike in the
    // two sibling methods.
    if (!prepareNewTextArea(area, prepared, false))
        return false;
    const QVariant paragraph = attributes.value(QStringLiteral("NSParagraphStyle"));
    finishNewTextArea(area, paragraph.isValid() ? std::optional<int64_t>(paragraph.toLongLong()) : std::nullopt);
    return true;
}

bool TPDFEditPageTextWidget::createStringBounds(const QRectF& rect, const CEditAttributes& attributes)
{
    const QRectF prepared = preparedRect(rect);
    const auto area = addEditTextWithRect(prepared, attributes);
    if (!prepareNewTextArea(area, prepared, true))
        return false;
    finishNewTextArea(area, attributes.alignment());
    return true;
}

// --- moves by location code ---

namespace {

using PlaceStep = VTQPDFEditCharItem (*)(const VTQPDFEditTextArea*, const VTQPDFEditCharPlace&);

// One row of the move table. The two flags matter only when a range is set without a caret; with a
// caret, its place is both start and anchor.
struct Location {
    PlaceStep step;
    bool startAtEnd;  // a range without caret grows from its end, else from its begin
    bool otherIsEnd;  // the end of the range that stays
};

#define VTQ_STEP(call) [](const VTQPDFEditTextArea* a, const VTQPDFEditCharPlace& p) { return a->call(p); }
// Codes 0 to 9; any other code is 0. After them the ends of the whole text, which no code
// names (Ctrl+Home and Ctrl+End).
constexpr size_t kCodes = 10, kTextBegin = 10, kTextEnd = 11;
// The index is the location code, so the row order must not change. Rows 10 and 11 ignore the
// place they are given.
const Location kLocations[] = {
    {VTQ_STEP(GetLineBeginCharPlace), false, true},     // 0 line begin
    {VTQ_STEP(GetLineEndCharPlace), false, false},      // 1 line end
    {VTQ_STEP(GetSectionBeginCharPlace), false, true},  // 2 paragraph begin
    {VTQ_STEP(GetSectionEndCharPlace), false, false},   // 3 paragraph end
    {VTQ_STEP(GetPreWordCharPlace), false, true},       // 4 previous word
    {VTQ_STEP(GetNextWordCharPlace), true, false},      // 5 next word
    {VTQ_STEP(GetPrevCharPlace), false, true},          // 6 previous character
    {VTQ_STEP(GetNextCharPlace), true, false},          // 7 next character
    {VTQ_STEP(GetUpCharPlace), false, true},            // 8 line above
    {VTQ_STEP(GetDownCharPlace), true, false},          // 9 line below
    {[](const VTQPDFEditTextArea* a, const VTQPDFEditCharPlace&) { return a->GetBeginCharPlace(); }, false, true},
    {[](const VTQPDFEditTextArea* a, const VTQPDFEditCharPlace&) { return a->GetEndCharPlace(); }, false, false},
};
#undef VTQ_STEP

}  // namespace

void TPDFEditPageTextWidget::jumpLoction(int64_t location, bool isSelectRanage)
{
    // Negative codes and those from 10 up fall back to line begin, so a caller's code cannot reach
    // the two whole-text rows.
    jumpBy(location >= 0 && location < (int64_t)kCodes ? (size_t)location : 0, isSelectRanage);
}

void TPDFEditPageTextWidget::jumpToTextEnd(bool end, bool extend)
{
    jumpBy(end ? kTextEnd : kTextBegin, extend);
}

// The index is not checked here and must be below 12; jumpLoction and jumpToTextEnd see to that.
void TPDFEditPageTextWidget::jumpBy(size_t location, bool isSelectRanage)
{
    const auto area = firstEditingArea();
    VTQPDFEditTextArea* text = isEditingPage(page()) && area ? textOf(area->editArea()) : nullptr;
    if (!text) {
        TPDFEditBeep::beep();
        return;
    }
    const Location& jump = kLocations[location];
    VTQPDFEditCharItem target;
    VTQPDFEditCharPlace anchor;
    // The caret takes precedence over the range. With neither, the call ends without a beep or a
    // change.
    if (m_selectCharItem) {
        anchor = m_selectCharItem->place;
        onEngine([&] { target = jump.step(text, anchor); });
    } else if (m_selectCharRange) {
        const VTQPDFEditCharRange range = *m_selectCharRange;
        onEngine([&] {
            const VTQPDFEditCharItem begin = text->CharItemFromCharPlace(range.begin_pos);
            const VTQPDFEditCharItem end = text->CharItemFromCharPlace(range.end_pos);
            // For a range from 3 to 8, next character starts at 8, reaches 9 and keeps 3, giving 3
            // to 9 when extended. Previous character starts at 3, reaches 2 and keeps 8, giving 2
            // to 8.
            target = jump.step(text, jump.startAtEnd ? end.place : begin.place);
            anchor = jump.otherIsEnd ? end.place : begin.place;
        });
    } else {
        return;
    }
    if (!isSelectRanage) {
        setSelectCharItem(target);
        clearSelectCharRange();
        return;
    }
    // The target may lie on either side of the anchor. From a caret at 5 a step to 9 gives (9, 5),
    // which Normalize turns into (5, 9).
    VTQPDFEditCharRange range(target.place, anchor);
    range.Normalize();
    // A step that goes nowhere, such as back from the start of the text, keeps the caret instead
    // of replacing it with an empty range.
    if (range.isEmpty())
        return;
    setSelectCharRange(range);
    // Caret and range exclude each other. With the caret gone, the next extending move starts from
    // an end of this range, picked by the table's flags.
    clearSelectCharItem();
    update();
}
