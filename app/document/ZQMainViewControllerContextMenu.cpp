// The page view's right-click menus: which commands apply where the click landed (beside the
// pages, in a slide show, on annotations, on a selection, on empty page space, while editing
// page content), written as identifier lists for the menu builder and shown in the tab's one
// pop-up list, hung below the click point.
#include "document/ZQMainPageViewAnswers.h"
#include "document/ZQMainViewController.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "annotations/extensions/TPDFRedactAnnotationExtension.h"
#include "contentedit/ZQContentEditCallbacks.h"
#include "document/TPDFDocument.h"
#include "view/ZQDrawView.h"
#include "editing/model/TPDFEditArea.h"
#include "menus/ComponentGroup.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "text/TPDFSelection.h"
#include "toolbar/ZQPDFMenuConfig.h"
#include "widgets/ZQToolbarImages.h"
#include "widgets/ZQShortcutText.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace {

using Annotation = std::shared_ptr<TPDFAnnotation>;

// A null pointer answers false, since casting an empty shared pointer gives an empty one. Derived
// kinds match as well, so where several tests follow one another, their order can decide the menu.
template <class Kind>
bool is(const Annotation& annotation)
{
    return std::dynamic_pointer_cast<Kind>(annotation) != nullptr;
}

// Keys are the identifiers without their prefix: a key without a group is of the group Normal,
// but for the four page turns, which have none; "—" is the divider.
QStringList identifiers(std::initializer_list<const char*> keys)
{
    // The underscore marks a key as having a group: "Copy" becomes the prefix plus "Normal_Copy",
    // while "Redact_Apply" and "PageNext" get the prefix alone. A new key with neither an
    // underscore nor an entry in this list lands in Normal.
    static const QStringList pageTurns = {"PageNext", "PagePrevious", "PageFirst", "PageLast"};
    QStringList list;
    for (const char* key : keys) {
        const QString text = QString::fromUtf8(key);
        if (text == QStringLiteral("—"))
            list.append(ZQPDFMenuConfig::kSpace);
        else if (text.contains(QLatin1Char('_')) || pageTurns.contains(text))
            list.append(ZQMainViewController::kMenuPrefix + text);
        else
            list.append(ZQMainViewController::kMenuPrefix + QStringLiteral("Normal_") + text);
    }
    return list;
}

// When the condition fails the list stays as it was, so a caller that wants a divider only
// together with its entry passes both in one call.
void appendIf(QStringList& list, bool condition, std::initializer_list<const char*> keys)
{
    if (condition)
        list.append(identifiers(keys));
}

// A fill-and-sign mark is a stamp of the fill-and-sign tools; none exists before they do.
bool isFillAndSignMark(const Annotation&)
{
    return false;
}

bool isSignatureOrPlainStamp(const Annotation& a)
{
    return is<TPDFSignatureAnnotation>(a) || (is<TPDFStampAnnotation>(a) && !isFillAndSignMark(a));
}

// A signature field that holds a signature with a signer, as the kit reads it.
bool isSignedSignatureField(const Annotation& a)
{
    const auto field = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(a);
    return field && field->signature();
}

// Needs at least one annotation, and a first one that is set, because its type is read at once;
// the caller passes two or more. Null entries later in the list are tolerated and count as a
// different type.
QStringList severalAnnotationsList(const std::vector<Annotation>& annotations)
{
    const Annotation& first = annotations.front();
    const QString type = first->type();
    const bool sameType = std::all_of(annotations.begin(), annotations.end(), [&](const Annotation& a) { return a && a->type() == type; });
    // One markup annotation in a mixed selection is enough to trade Copy and Cut for CopyText: a
    // markup and a link together give CopyText, Delete and SortAnnotation.
    const bool anyMarkup = std::any_of(annotations.begin(), annotations.end(), [](const Annotation& a) { return is<TPDFMarkupAnnotation>(a); });
    const bool firstIsField = is<TPDFWidgetAnnotation>(first);
    QStringList list;
    if (sameType) {
        if (is<TPDFMarkupAnnotation>(first))
            return identifiers({"CopyText", "Delete", "—", "ShowPopUI", "—", "SortAnnotation"});
        if (is<TPDFRedactAnnotation>(first))
            return identifiers({"Delete", "—", "Redact_Apply", "Redact_Multipage"});
        if (is<TPDFLinkAnnotation>(first) || is<TPDFTextAnnotation>(first) || isSignatureOrPlainStamp(first)) {
            list = identifiers({"Copy", "Cut", "Delete", "—", "SortAnnotation"});
            appendIf(list, is<TPDFLinkAnnotation>(first), {"—", "Aligning"});
            return list;
        }
        list = identifiers({"Copy", "Cut", "Delete", "—", "ShowPopUI", "—", "SortAnnotation"});
        appendIf(list, firstIsField, {"—", "Aligning"});
        return list;
    }
    list = anyMarkup ? identifiers({"CopyText", "Delete", "—", "SortAnnotation"}) : identifiers({"Copy", "Cut", "Delete", "—", "SortAnnotation"});
    appendIf(list, firstIsField, {"Aligning"});
    return list;
}

// The first test that matches decides, and the last line serves the kinds not named before it. An
// empty list is an answer too: the caller then shows no menu.
QStringList oneAnnotationList(const Annotation& a)
{
    if (!a)
        return {};
    if (is<TPDFMarkupAnnotation>(a))
        return identifiers({"CopyText", "Delete", "—", "Content", "—", "ShowPopUI", "—", "SortAnnotation"});
    if (is<TPDFRedactAnnotation>(a)) {
        QStringList list = identifiers({"Delete", "—", "Redact_Apply", "Redact_Multipage", "—", "RedactProperties"});
        appendIf(list, TPDFRedactAnnotationExtension::isWhiteType(*a) != QStringLiteral("1"), {"Redact_Default"});
        return list;
    }
    if (is<TPDFLinkAnnotation>(a))
        return identifiers({"Copy", "Cut", "Delete", "—", "ShowPopUI"});
    // A signed field gets no menu, so Copy, Cut and Delete are not offered for it; an unsigned one
    // goes on to the tests below. This test has to stay ahead of the one for fields in general.
    if (is<TPDFSignatureWidgetAnnotation>(a) && isSignedSignatureField(a))
        return {};
    if (is<TPDFTextAnnotation>(a))
        return identifiers({"Copy", "Cut", "Delete", "—", "SortAnnotation"});
    if (is<TPDFFreeTextAnnotation>(a) || is<TPDFWidgetAnnotation>(a))
        return identifiers({"Copy", "Cut", "Delete", "—", "ShowPopUI", "—", "SortAnnotation"});
    if (isSignatureOrPlainStamp(a))
        return identifiers({"Copy", "Cut", "Delete", "—", "Content", "—", "Apply_ToPages", "—", "SortAnnotation"});
    return identifiers({"Copy", "Cut", "Delete", "—", "Content", "—", "ShowPopUI", "—", "SortAnnotation"});
}

QStringList besideThePagesList(const TPDFListView& view)
{
    // A split view gets its own commands in front and loses ReadMode; noSelectionList makes the
    // same trade.
    if (view.viewSplitMode() != 0)
        return identifiers({"Split_ViewMode", "Split_Sync", "Split_ShowBar", "—", "PageView", "—", "Scale", "—", "HightLink", "HightForm", "RestForm"});
    return identifiers({"PageView", "ReadMode", "—", "Scale", "—", "HightLink", "HightForm", "RestForm"});
}

QStringList noSelectionList(TPDFListView& view)
{
    const bool paste = view.canPaste();
    QStringList list;
    if (view.toolMode() == 6) {
        appendIf(list, paste, {"Past"});
        list.append(identifiers({"—", "SelectAllForm", "—", "HightForm", "ShowFormName", "RestForm", "—", "AddBook", "—", "ViewTools", "—",
                                 "PageView", "—", "Scale", "—", "PageRotate", "—", "PageNum", "—", "Search", "Print", "Properties"}));
        return list;
    }
    // The empty list makes PDFListViewMenuForEvent return before it shows anything, so this tool
    // mode has no menu on empty page space.
    if (view.toolMode() == 9)
        return {};
    const bool split = view.viewSplitMode() != 0;
    if (split) {
        list = identifiers({"Split_ViewMode", "Split_Sync", "Split_ShowBar", "—"});
    } else {
        appendIf(list, paste, {"Past"});
        list.append(identifiers({"SelectAllText", "SelectAllAnnotation", "—", "ShowAnnotation", "—", "AddBook", "—"}));
    }
    list.append(identifiers({"ViewTools", "—", "PageView"}));
    appendIf(list, !split, {"ReadMode"});
    list.append(identifiers({"—", "Scale", "—", "PageRotate", "—", "PageNum", "—", "AutoScroll", "—", "HightLink", "HightForm", "RestForm", "—",
                             "Search", "Print", "Properties"}));
    return list;
}

}  // namespace

ComponentGroup* ZQMainViewController::groupListMenuGroup() const
{
    return m_groupListMenuGroup;
}

// Builds the slide show's menu by hand instead of through ZQPDFMenuConfig::menuItemPropertys, so
// the height is added up here: 8 to start with, 36 for each command and 8 for each divider. The
// rows below give 8 + 7 × 36 + 2 × 8 = 276.
std::pair<MenuItems, double> ZQMainViewController::presentationMenuItems() const
{
    struct Row {
        const char* title;
        const char* key;
        const char16_t* shortcut;
    };
    static const Row rows[] = {
        {"Next Page", "PageNext", u"▶"},
        {"Previous Page", "PagePrevious", u"◀"},
        {"First", "PageFirst", u"⌘◀"},
        {"Last", "PageLast", u"⌘▶"},
        {nullptr, nullptr, nullptr},
        {"Laser Pointer", "Presentation_LaserPoint", nullptr},
        {"Pen", "Presentation_Brush", nullptr},
        {nullptr, nullptr, nullptr},
        {"Exit Presentation", "Presentation_Exit", u"ESC"},
    };
    TPDFListView* view = listView();
    // Without a list view or a drawing view the pen counts as not shown, and the laser pointer
    // gets the tick.
    const ZQDrawView* pen = view ? presentationDrawView(*view) : nullptr;
    const bool penShown = pen && pen->isVisible();
    MenuItems items;
    double height = 8;
    for (const Row& row : rows) {
        if (!row.key) {
            items.append(ComponentMenuitemProperty::divider());
            height += 8;
            continue;
        }
        std::optional<QString> shortcut;
        if (row.shortcut)
            shortcut = ZQShortcutText::nativeText(QString::fromUtf16(row.shortcut));
        auto item = std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt, std::nullopt, shortcut,
            appLocalizedString(QString::fromUtf8(row.title)), kMenuPrefix + QString::fromUtf8(row.key),
            view ? QVariant::fromValue(view) : QVariant());
        const bool checked = (QLatin1String(row.key) == QLatin1String("Presentation_LaserPoint") && !penShown) ||
                             (QLatin1String(row.key) == QLatin1String("Presentation_Brush") && penShown);
        if (checked)
            item->righticon = ZQToolbarImages::named(ZQPDFMenuConfig::kSelectedImageName);
        items.append(item);
        height += 36;
    }
    return {items, height};
}

// Refills the tab's single pop-up list, so a new menu replaces the contents of the last. Size and
// contents are set at once; only the showing can wait. The height must be that of the items
// passed, as it sets both the list's geometry and where its lower corner goes.
void ZQMainViewController::showGroupListMenu(const MenuItems& items, double height, const QPointF& pagePoint,
                                             const QPointF& showPoint, bool deferred)
{
    if (!m_groupListMenuGroup)
        return;
    ComponentGroup* group = m_groupListMenuGroup;
    group->pagePoint = pagePoint;
    group->groupDelegate = m_pageViewAnswers.get();
    group->setGeometry(0, 0, int(ZQPDFMenuConfig::kMenuWidth), int(height));
    group->updateGroupInfo(items, true);
    // The list's bottom-left corner, in the window: it hangs below the click point.
    QWidget* host = m_view;
    QWidget* window = host ? host->window() : nullptr;
    // showPoint is in the coordinates of m_view and goes through the screen's to those of the
    // window. With y growing downwards, a click at (100, 200) and a height of 276 give the corner
    // (100, 476), so the list's top edge is at the click.
    const QPointF inWindow = host && window ? window->mapFromGlobal(host->mapToGlobal(showPoint)) : showPoint;
    const QPointF corner(inWindow.x(), inWindow.y() + height);
    // The lambda may run after this method has returned, so it holds guarded pointers: a deleted
    // group cancels the showing, and a deleted window is passed on as null.
    const auto show = [group = QPointer<ComponentGroup>(group), corner, window = QPointer<QWidget>(window)] {
        if (group)
            group->showWithPoint(corner, nullptr, ComponentGroupPositionType::below, window);
    };
    // A zero timer shows the list once control is back in the event loop. m_deferred is its
    // context object, so the call is dropped if that object goes first.
    if (deferred)
        QTimer::singleShot(0, m_deferred.get(), show);
    else
        show();
}

// Tries the cases in a fixed order: beside the pages, slide show, annotations, selection, empty
// page space. Annotations count only when isMoveSelectAnno is set; without it, active ones are
// passed over and the selection or the page decides.
void ZQMainViewController::PDFListViewMenuForEvent(TPDFListView* pdfListView, QMouseEvent* event, bool isMoveSelectAnno)
{
    if (!pdfListView || !event)
        return;
    if (m_contentEditing)
        m_contentEditing->toggleClosePopUIWindow();
    if (m_view && m_view->window())
        m_view->window()->raise();
    // The clicked view may be another one than the tab's own, so the position is taken through
    // screen coordinates into those of m_view, which showGroupListMenu expects.
    const QPointF showPoint = m_view ? m_view->mapFromGlobal(pdfListView->mapToGlobal(event->position())) : event->position();
    QPointF pagePoint;
    const std::shared_ptr<TPDFPage> page = pdfListView->pageAndPoint(&pagePoint, event, false);
    const bool isOwnView = pdfListView == listView();

    if (!page) {
        if (!isOwnView)
            return;
        const auto [items, height] = ZQPDFMenuConfig::menuItemPropertys(besideThePagesList(*pdfListView), event, pdfListView);
        showGroupListMenu(items, height, pagePoint, showPoint, false);
        return;
    }
    if (interactionMode() == 2) {
        const auto [items, height] = presentationMenuItems();
        showGroupListMenu(items, height, pagePoint, showPoint, false);
        return;
    }

    QStringList list;
    const std::vector<Annotation> active = pdfListView->activeAnnotations();
    if (isMoveSelectAnno && active.size() >= 2) {
        list = severalAnnotationsList(active);
    } else if (isMoveSelectAnno && active.size() == 1) {
        list = oneAnnotationList(pdfListView->activeAnnotation());
    } else if (const std::shared_ptr<TPDFSelection> selection = pdfListView->currentSelection()) {
        // A selection in another view, or one of a type other than 0 or 1, leaves the list empty
        // and so shows no menu; it does not fall back to the commands for empty page space.
        if (isOwnView && selection->selectionType() == 0) {
            list = identifiers({"Copy"});
            appendIf(list, pdfListView->canPaste(), {"Past"});
            list.append(identifiers({"—", "AITool", "—", "Hight", "Underline", "Squiggly", "StrikeOut", "Square", "Circle", "—", "AddOutLine",
                                     "AddBook", "—", "TTS", "SearchText"}));
        } else if (isOwnView && selection->selectionType() == 1) {
            list = identifiers({"Copy"});
            appendIf(list, pdfListView->canPaste(), {"Past"});
            list.append(identifiers({"—", "Export", "—", "Square", "Circle"}));
        }
    } else if (isOwnView) {
        list = noSelectionList(*pdfListView);
    }
    if (list.isEmpty())
        return;
    auto [items, height] = ZQPDFMenuConfig::menuItemPropertys(list, event, pdfListView);
    const TPDFListView* own = listView();
    // With a single page, the commands that reach over several pages are disabled. The items are
    // shared pointers, so the change reaches the list shown although the loop variable is const.
    // The page count is that of the tab's own view, whichever view was clicked.
    const std::shared_ptr<TPDFDocument> document = own ? own->document() : nullptr;
    if (document && document->pageCount() == 1)
        for (const auto& item : items)
            if (item && (item->identifier == kMenuPrefix + "Apply_ToPages" || item->identifier == kMenuPrefix + "Redact_Multipage"))
                item->isDisabled = true;
    showGroupListMenu(items, height, pagePoint, showPoint, true);
}

// Reads nothing but the state it is given. It splits by the number of areas, none, one or several,
// and then by their kind; an empty answer means no menu.
QStringList ZQMainViewController::contentEditingMenuIdentifiers(const EditingMenuState& state)
{
    const auto& areas = state.areas;
    QStringList list;
    // Edit_Paste needs both the caller's consent and isSupportPastMatchStyle; Edit_NoStylePaste
    // depends on isSupportPast alone. With both supported, pastes(false) still adds only
    // Edit_NoStylePaste.
    const auto pastes = [&](bool matchStyle) {
        appendIf(list, matchStyle && state.isSupportPastMatchStyle, {"Edit_Paste"});
        appendIf(list, state.isSupportPast, {"Edit_NoStylePaste"});
    };
    if (areas.empty()) {
        pastes(true);
        list.append(identifiers({"Edit_SelectAll", "—", "Edit_AddText", "Edit_AddImage", "Edit_AddLink", "—", "AddBook", "—", "ViewTools", "—",
                                 "PageView", "—", "Scale", "—", "PageNum", "—", "Search", "Print", "Properties"}));
        return list;
    }
    const auto& first = areas.front();
    if (!first)
        return {};
    if (areas.size() == 1) {
        if (first->IsTextArea()) {
            // Copy, Cut and Delete are offered only while isSelecteditAreaNotEdit is set; the
            // other case is left with pasting and Edit_SelectAll.
            if (state.isSelecteditAreaNotEdit) {
                list = identifiers({"Copy", "Cut"});
                pastes(state.editStatus != 3);
                list.append(identifiers({"Edit_SelectAll", "Delete"}));
            } else {
                pastes(false);
                list.append(identifiers({"Edit_SelectAll"}));
            }
            list.append(identifiers({"—", "Edit_Font", "Edit_FontName", "Edit_FontAlight", "—", "ShowPopUI"}));
            return list;
        }
        if (first->IsImageArea()) {
            const auto image = std::dynamic_pointer_cast<TPDFEditImageArea>(first);
            if (image && image->isCropMode())
                return identifiers({"Edit_RestImage", "Edit_SureImage"});
            return identifiers({"Copy", "Cut", "Delete", "—", "Edit_RotateLeft", "Edit_RotateRight", "Edit_VerticalMirror", "Edit_HorizontalMirror",
                                "—", "Edit_Crop", "Edit_Replace", "Export", "—", "ShowPopUI"});
        }
        if (first->IsPathArea())
            return identifiers({"Copy", "Cut", "Delete"});
        return {};
    }
    // The test is passed as a member function pointer so that one lambda serves each kind. A null
    // area fails it, which sends the selection to the mixed list at the end. Only two or more
    // areas get this far; an empty list would pass every test.
    const auto allAlike = [&](bool (TPDFEditArea::*kind)() const) {
        return std::all_of(areas.begin(), areas.end(), [&](const auto& a) { return a && ((*a).*kind)(); });
    };
    if (allAlike(&TPDFEditArea::IsTextArea)) {
        list = identifiers({"Copy", "Cut"});
        pastes(true);
        list.append(identifiers({"Delete", "—", "Edit_Font", "Edit_FontName", "Edit_FontAlight", "—", "ShowPopUI", "—", "Aligning"}));
        return list;
    }
    // Several images lose Edit_Crop and Edit_Replace, which a single one has, and gain Aligning.
    if (allAlike(&TPDFEditArea::IsImageArea))
        return identifiers({"Copy", "Cut", "Delete", "—", "Edit_RotateLeft", "Edit_RotateRight", "Edit_VerticalMirror", "Edit_HorizontalMirror", "—",
                            "Export", "—", "ShowPopUI", "—", "Aligning"});
    return identifiers({"Copy", "Cut", "Delete", "—", "Aligning"});
}

// The vector returned is empty on every path: the menu is not built from QAction objects but shown
// from here, in the tab's pop-up list.
std::vector<QAction*> ZQMainViewController::PDFListViewMenuItemsEditingAtPoint(const QPointF& point, const std::shared_ptr<TPDFPage>& page)
{
    if (m_contentEditing)
        m_contentEditing->toggleClosePopUIWindow();
    TPDFListView* view = listView();
    if (!view)
        return {};
    // The point comes in page coordinates, so it takes two steps: into the list view, then through
    // the screen into m_view.
    const QPointF inView = view->convertPointFromPage(point, page);
    const QPointF showPoint = m_view ? m_view->mapFromGlobal(view->mapToGlobal(inView)) : inView;
    if (interactionMode() == 2) {
        const auto [items, height] = presentationMenuItems();
        showGroupListMenu(items, height, point, showPoint, false);
        return {};
    }
    EditingMenuState state;
    state.areas = view->editingAreas();
    state.isSelecteditAreaNotEdit = view->isSelecteditAreaNotEdit();
    state.editStatus = view->editStatus();
    state.isSupportPastMatchStyle = view->isSupportPastMatchStyle();
    state.isSupportPast = view->isSupportPast();
    const QStringList list = contentEditingMenuIdentifiers(state);
    if (list.isEmpty())
        return {};
    // There is no mouse event here, so null is passed for it and the page is handed over as well.
    const auto [items, height] = ZQPDFMenuConfig::menuItemPropertys(list, nullptr, view, page);
    showGroupListMenu(items, height, point, showPoint, true);
    return {};
}
