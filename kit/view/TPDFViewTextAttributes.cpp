// The view's text attributes in content editing: each call finds the visible editing cell of
// the area's page and hands it to that cell's page editing view.
#include "view/TPDFView.h"

#include "document/TPDFDocument.h"
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditBeep.h"
#include "queues/CTaskQueueManager.h"

#include "edit/VTQPDFEditPage.h"

#include <QFontDatabase>

#include <algorithm>

namespace {

using Area = std::shared_ptr<TPDFEditArea>;

// Casting an empty pointer gives an empty pointer, so a missing area counts as no text area and
// callers need no null check of their own.
bool isTextArea(const Area& area) { return std::dynamic_pointer_cast<TPDFEditTextArea>(area) != nullptr; }

std::optional<TPDFFont> fontOfName(const std::optional<QString>& name)
{
    return name ? std::optional<TPDFFont>(TPDFFont::mappingFontWithFontString(name)) : std::nullopt;
}

}  // namespace

// What the page editing view of the area's cell answers; `none` without area or visible cell.
template <class T, class Call>
static T askTextView(TPDFView* view, const Area& area, T none, Call call)
{
    // Goes from area to cell to text view and stops at the first missing link. `call` therefore
    // runs with a non-null view, and otherwise `none` comes back silently, so a setter that should
    // be heard has to beep before it gets here.
    TPDFEditPageView* cell = area ? view->currentEditPageViewWithEditingArea(area) : nullptr;
    TPDFEditPageTextView* text = cell ? cell->pageTextView() : nullptr;
    return text ? call(text) : none;
}

// --- queries ---

double TPDFView::editingSelectionFontSizeWithTextArea(const Area& area)
{
    // -1 means there was no view to ask. T is given as double because a bare -1 would make it int
    // and cut a size such as 10.5 to 10.
    return askTextView<double>(this, area, -1, [&](auto* t) { return t->currentSelectionFontSizeWithTextArea(area); });
}

double TPDFView::editingSelectionFontSizeByRangeEditArea(const Area& area)
{
    return askTextView<double>(this, area, -1, [&](auto* t) { return t->currentSelectionFontSizeByRangeEditArea(area); });
}

std::optional<QColor> TPDFView::editingSelectionFontColorWithTextArea(const Area& area)
{
    // The type is spelled out because std::nullopt alone would be deduced as nullopt_t, which
    // cannot hold a colour.
    return askTextView<std::optional<QColor>>(this, area, std::nullopt,
                                              [&](auto* t) { return t->currentSelectionFontColorWithTextArea(area); });
}

std::optional<QColor> TPDFView::editingSelectionFontColorByRangeEditArea(const Area& area)
{
    return askTextView<std::optional<QColor>>(this, area, std::nullopt,
                                              [&](auto* t) { return t->currentSelectionFontColorByRangeEditArea(area); });
}

std::optional<QString> TPDFView::editingSelectionFontNameWithTextArea(const Area& area)
{
    return askTextView<std::optional<QString>>(this, area, std::nullopt,
                                               [&](auto* t) { return t->currentSelectionFontNameWithTextArea(area); });
}

std::optional<QString> TPDFView::editingSelectionFontNameByRangeEditArea(const Area& area)
{
    return askTextView<std::optional<QString>>(this, area, std::nullopt,
                                               [&](auto* t) { return t->currentSelectionFontNameByRangeEditArea(area); });
}

std::optional<TPDFFont> TPDFView::editingSelectionCFontWithTextArea(const Area& area)
{
    // Built on the name query, so it is empty both when no cell is visible and when the view gives
    // no name.
    return fontOfName(editingSelectionFontNameWithTextArea(area));
}

std::optional<TPDFFont> TPDFView::editingSelectionCFontByRangeEditArea(const Area& area)
{
    return fontOfName(editingSelectionFontNameByRangeEditArea(area));
}

bool TPDFView::isBoldCurrentSelectionWithTextArea(const Area& area)
{
    // false means either not bold or no visible cell to ask, and the caller cannot tell which. The
    // other style queries below answer likewise.
    return askTextView(this, area, false, [&](auto* t) { return t->isBoldCurrentSelectionWithTextArea(area); });
}

bool TPDFView::isBoldCurrentSelectionByRangeEditArea(const Area& area)
{
    return askTextView(this, area, false, [&](auto* t) { return t->isBoldCurrentSelectionByRangeTextArea(area); });
}

bool TPDFView::isItalicCurrentSelectionWithTextArea(const Area& area)
{
    return askTextView(this, area, false, [&](auto* t) { return t->isItalicCurrentSelectionWithTextArea(area); });
}

bool TPDFView::isItalicCurrentSelectionByRangeEditArea(const Area& area)
{
    return askTextView(this, area, false, [&](auto* t) { return t->isItalicCurrentSelectionByRangeArea(area); });
}

bool TPDFView::isUnderlineCurrentSelectionByRangeEditArea(const Area& area)
{
    return askTextView(this, area, false, [&](auto* t) { return t->isUnderlineCurrentSelectionByRangeEditArea(area); });
}

bool TPDFView::isStrikeoutCurrentSelectionByRangeEditArea(const Area& area)
{
    return askTextView(this, area, false, [&](auto* t) { return t->isStrikeoutCurrentSelectionByRangeEditArea(area); });
}

int64_t TPDFView::editingSelectionAlignmentWithTextArea(const Area& area)
{
    // T is given because a bare 0 would make it int and narrow the 64-bit answer.
    return askTextView<int64_t>(this, area, 0, [&](auto* t) { return t->currentSelectionAlignmentWithTextArea(area); });
}

int64_t TPDFView::currentSelectionAlignmentByRangeEditArea(const Area& area)
{
    return askTextView<int64_t>(this, area, 0, [&](auto* t) { return t->currentSelectionAlignmentByRangeEditArea(area); });
}

// --- changes ---

void TPDFView::setEditingSelectionFontSize(double size, const Area& area, bool isAutoSize)
{
    // A missing area beeps, but an area without a visible cell passes this check and the change is
    // then dropped silently.
    if (!area)
        return TPDFEditBeep::beep();
    // The comma expression makes the lambda return 0, an int like `none`; askTextView needs a
    // value to return even when the setter has none.
    askTextView(this, area, 0, [&](auto* t) { return t->setCurrentSelectionFontSize(size, area, isAutoSize), 0; });
}

void TPDFView::setEditingSelectionFontColor(const std::optional<QColor>& color, const Area& area)
{
    if (!area)
        return TPDFEditBeep::beep();
    askTextView(this, area, 0, [&](auto* t) { return t->setCurrentSelectionFontColor(color, area), 0; });
}

bool TPDFView::setEditSelectionCFont(const std::optional<TPDFFont>& font, const Area& given)
{
    // Without a given area this falls back to the first selected one, whatever its kind, where the
    // size and colour setters beep.
    const Area area = given ? given : editingArea();
    if (!area)
        return false;
    // Tested after the area, so a call with neither area nor font returns false without a beep.
    if (!font) {
        TPDFEditBeep::beep();
        return false;
    }
    return askTextView(this, area, false, [&](auto* t) { return t->setEditSelectionCFont(font, area); });
}

void TPDFView::setEditingSelectionFontName(const std::optional<QString>& name, const Area& area)
{
    // A missing name is refused like a missing area, so the optional handed on below holds a
    // value.
    if (!area || !name)
        return TPDFEditBeep::beep();
    askTextView(this, area, 0, [&](auto* t) { return t->setCurrentSelectionFontName(name, area), 0; });
}

bool TPDFView::setCurrentSelectionIsBold(bool bold, const Area& area)
{
    if (!area) {
        TPDFEditBeep::beep();
        return false;
    }
    return askTextView(this, area, false, [&](auto* t) { return t->setCurrentSelectionIsBold(bold, area); });
}

bool TPDFView::setCurrentSelectionIsItalic(bool italic, const Area& area)
{
    if (!area) {
        TPDFEditBeep::beep();
        return false;
    }
    return askTextView(this, area, false, [&](auto* t) { return t->setCurrentSelectionIsItalic(italic, area); });
}

bool TPDFView::setCurrentSelectionShowUnderline(bool underline, const Area& area)
{
    // A null area or one of another kind gets false and no beep, unlike bold and italic, which
    // take any non-null area.
    if (!isTextArea(area))
        return false;
    // The view's answer is dropped: the true below says that the area is a text area, even when no
    // cell is visible.
    askTextView(this, area, false, [&](auto* t) { return t->setCurrentSelectionShowUnderline(underline, area); });
    return true;
}

bool TPDFView::setCurrentSelectionShowStrikeout(bool strikeout, const Area& area)
{
    if (!isTextArea(area))
        return false;
    askTextView(this, area, false, [&](auto* t) { return t->setCurrentSelectionIsShowStrikeout(strikeout, area); });
    return true;
}

void TPDFView::setCurrentSelectionAlignment(int64_t alignment, const Area& area)
{
    if (!area)
        return TPDFEditBeep::beep();
    askTextView(this, area, 0, [&](auto* t) { return t->setCurrentSelectionAlignment(alignment, area), 0; });
}

// --- caret and new text ---

void TPDFView::jumpEditingLoction(int64_t location, const Area& area, bool isSelectRanage)
{
    // The area picks the cell but is not passed on; the view gets the location and the flag.
    // Anything but a text area is ignored silently.
    if (isTextArea(area))
        askTextView(this, area, 0, [&](auto* t) { return t->jumpLoction(location, isSelectRanage), 0; });
}

bool TPDFView::createStringBounds(const QRectF& rect, const CEditAttributes& attributes, const std::shared_ptr<TPDFPage>& page)
{
    // New text has no area yet, so the cell is looked up by page instead of through askTextView.
    TPDFEditPageView* cell = editPageViewShowingPage(page);
    TPDFEditPageTextView* text = cell ? cell->pageTextView() : nullptr;
    // The && guards against a null view: without a cell showing the page nothing is created and
    // the result is false.
    return text && text->createStringBounds(rect, attributes);
}

bool TPDFView::createEmptyStringBounds(const QRectF& rect, const std::shared_ptr<TPDFPage>& page)
{
    TPDFEditPageView* cell = editPageViewShowingPage(page);
    TPDFEditPageTextView* text = cell ? cell->pageTextView() : nullptr;
    return text && text->createEmptyStringBounds(rect);
}

bool TPDFView::createEmptyStringBounds(const QRectF& rect, const QVariantMap& attributes, const std::shared_ptr<TPDFPage>& page)
{
    TPDFEditPageView* cell = editPageViewShowingPage(page);
    TPDFEditPageTextView* text = cell ? cell->pageTextView() : nullptr;
    return text && text->createEmptyStringBounds(rect, attributes);
}

// Takes the font names from the current page's edit object, filters them against the installed
// families, sorts them and keeps the result. A failure is not kept, so a later call tries again.
std::optional<QStringList> TPDFView::getEditFontList()
{
    // Comes before the editing check, so a list once built is also returned outside editing. An
    // empty list counts as built too, since the test is on the optional and not on its contents.
    if (m_editFontLists)
        return m_editFontLists;
    const auto current = m_isEditing ? currentPage() : nullptr;
    if (!current)
        return std::nullopt;
    bool editing = false;
    std::vector<std::string> names;
    // The task writes to locals by reference, so it must have finished before the lines below read
    // them; an asynchronous submit would leave it with dangling references.
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        if (VTQPDFEditPage* edit = current->editPage()) {
            editing = true;
            names = edit->GetNativeTrueTypeFont();
        }
    });
    // Tells a page without an edit object from one that reports no fonts, as `names` is empty in
    // both cases.
    if (!editing)
        return std::nullopt;
    QStringList list;
    const QStringList families = QFontDatabase::families();
    for (const std::string& name : names) {
        const QString font = QString::fromStdString(name);
        // Kept only when a font of that name can be made here.
        const QString family = TPDFFont::mappingFontWithFontString(font).familyName().value_or(QString());
        // A name that is no family itself can still pass through its mapped family: "Arial-BoldMT"
        // stays if it maps to "Arial" and that is installed. The list gets the reported name, not
        // the family.
        if (!font.isEmpty() && (families.contains(font) || families.contains(family)))
            list.push_back(font);
    }
    // QString's < compares code units, so capitals sort before small letters: "Times" comes before
    // "arial".
    std::sort(list.begin(), list.end());
    m_editFontLists = list;
    return m_editFontLists;
}

// --- the older members, on the first selected area ---

namespace {

// The first selected area when it is a text area.
Area firstTextArea(const TPDFView& view) { return isTextArea(view.editingArea()) ? view.editingArea() : nullptr; }

}  // namespace

// When the first selected area is of another kind the helper gives null, and the query answers -1
// as if nothing were selected.
double TPDFView::editingSelectionFontSize() { return editingSelectionFontSizeWithTextArea(firstTextArea(*this)); }

void TPDFView::setEditingSelectionFontSize(double size)
{
    // Nothing selected beeps, while a selected area that is not text is skipped silently. The
    // older setters below keep the same split.
    if (!editingArea())
        return TPDFEditBeep::beep();
    if (const Area area = firstTextArea(*this))
        setEditingSelectionFontSize(size, area, false);
}

std::optional<QColor> TPDFView::editingSelectionFontColor()
{
    return editingSelectionFontColorWithTextArea(firstTextArea(*this));
}

void TPDFView::setEditingSelectionFontColor(const std::optional<QColor>& color)
{
    if (!editingArea())
        return TPDFEditBeep::beep();
    if (const Area area = firstTextArea(*this))
        setEditingSelectionFontColor(color, area);
}

std::optional<QString> TPDFView::editingSelectionFontName()
{
    return editingSelectionFontNameWithTextArea(firstTextArea(*this));
}

void TPDFView::setEditingSelectionFontName(const std::optional<QString>& name)
{
    // The name is tested before the area's kind, so a missing name beeps even when the selected
    // area is not a text area.
    if (!editingArea() || !name)
        return TPDFEditBeep::beep();
    if (const Area area = firstTextArea(*this))
        setEditingSelectionFontName(name, area);
}

void TPDFView::setCurrentSelectionIsBold(bool bold)
{
    if (!editingArea())
        return TPDFEditBeep::beep();
    if (const Area area = firstTextArea(*this))
        setCurrentSelectionIsBold(bold, area);
}

bool TPDFView::isBoldCurrentSelection() { return isBoldCurrentSelectionWithTextArea(firstTextArea(*this)); }

void TPDFView::setCurrentSelectionIsItalic(bool italic)
{
    if (!editingArea())
        return TPDFEditBeep::beep();
    // Two arguments pick the overload that takes an area, so this is no recursion; its bool result
    // is dropped.
    if (const Area area = firstTextArea(*this))
        setCurrentSelectionIsItalic(italic, area);
}

bool TPDFView::isItalicCurrentSelection() { return isItalicCurrentSelectionWithTextArea(firstTextArea(*this)); }

// 0 is also the answer when the first selected area is not a text area.
int64_t TPDFView::editingSelectionAlignment() { return editingSelectionAlignmentWithTextArea(firstTextArea(*this)); }

void TPDFView::setCurrentSelectionAlignment(int64_t alignment)
{
    if (!editingArea())
        return TPDFEditBeep::beep();
    if (const Area area = firstTextArea(*this))
        setCurrentSelectionAlignment(alignment, area);
}
