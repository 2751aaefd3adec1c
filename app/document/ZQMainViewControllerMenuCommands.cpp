// The main menu's commands on the tab: page turns with undo, going to a page, automatic page flow, closing the
// left pane, and the Font submenu over the selected text of content editing or the selected
// text box.

#include "document/ZQMainViewController.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "cards/ComponentCColorCustom.h"
#include "contentedit/ZQEditPDFTextPropertyViewController.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFBookmark.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "presentation/TPDFViewAutoFlow.h"
#include "sidebar/ZQNBookmarkHanddler.h"
#include "speech/ZQTTSWindowController.h"
#include "pages/ZQNPageEditViewController.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "sidebar/ZQNThumnailViewController.h"
#include "sidebar/ZQOutlineViewController.h"
#include "text/TPDFSelection.h"
#include "preferences/ZQPDFViewManager.h"
#include "tools/ZQTools.h"
#include "widgets/CustomAlertView.h"
#include "widgets/base/ZQSheet.h"
#include "widgets/base/ZQTextFieldSheetController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <QFontDialog>
#include <QPointer>
#include <QUrl>

#include <array>

namespace {

// A page's stored turn after adding `delta`: a multiple of 90 in 0 to 270.
int64_t turnedPageRotation(int64_t rotation, int64_t delta)
{
    // The % operator keeps the sign of its left side, so 360 is added before the second %: 0
    // turned by -90 gives -90 and then 270, while 270 turned by 90 gives 360 and then 0.
    return ((rotation + delta) % 360 + 360) % 360;
}

}  // namespace

bool ZQMainViewController::isAutoFlowOn() const
{
    const TPDFListView* view = listView();
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no argument.
    return view && ::isAutoFlowOn(*view);
}

void ZQMainViewController::toggleAutoFlow()
{
    TPDFListView* view = listView();
    if (!view)
        return;
    if (::isAutoFlowOn(*view)) {
        stopAutoFlow(*view);
        CustomAlertView::showToast(QStringLiteral("AutoScroll Off"), view);
        return;
    }
    zq_startAutoFlow(*view, true);
}

void ZQMainViewController::rotateLeftWithPageIndex(int64_t pageIndex, TPDFListView* view)
{
    rotatePagesWhereChosen(pageIndex, view, -90);
}

void ZQMainViewController::rotateRightWithPageIndex(int64_t pageIndex, TPDFListView* view)
{
    rotatePagesWhereChosen(pageIndex, view, 90);
}

// Picks what a turn applies to, in this order: the organiser's selection, the selection of the
// focused sidebar thumbnails, then the single page at pageIndex. The first that fits ends the
// search, so pageIndex counts just in the last case. delta is in degrees, negative to the left.
void ZQMainViewController::rotatePagesWhereChosen(int64_t pageIndex, TPDFListView* view, int64_t delta)
{
    // A null view falls back on the shown document for the permission test. The organiser and the
    // thumbnails can work without a view, while rotatePageWithUndo returns at once for a null one.
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : shownDocument();
    if (document && !document->allowsDocumentAssembly()) {
        const std::weak_ptr<bool> alive = m_alive;
        QPointer<TPDFListView> target = view;
        const std::weak_ptr<TPDFDocument> weak = document;
        // The callback ignores its arguments and asks the document again. The command starts over
        // just when assembly is now allowed, so a refused password can't bring the question back
        // in a loop.
        checkPermissionThen(PermissionKind::pageAssembly, [this, alive, target, weak, pageIndex, delta](bool, const QString&) {
            const std::shared_ptr<TPDFDocument> unlocked = weak.lock();
            if (!alive.expired() && unlocked && unlocked->allowsDocumentAssembly())
                rotatePagesWhereChosen(pageIndex, target, delta);
        });
        return;
    }
    // The organiser turns the pages selected in its grid.
    if (m_viewManager->isPageEditMode()) {
        if (ZQNPageEditViewController* organiser = pageEditViewController())
            delta < 0 ? organiser->rotatePageLeftAction() : organiser->rotatePageRightAction();
        return;
    }
    if (view && view->isEditing())
        return;
    // So do the sidebar thumbnails while they have the keyboard.
    ZQNThumnailViewController* thumbnails = m_botaViewController ? m_botaViewController->thumnailViewController() : nullptr;
    // Qt keeps a focus widget for a window even while that window isn't the active one, so the
    // thumbnails are still found then.
    const QWidget* focused = m_view && m_view->window() ? m_view->window()->focusWidget() : nullptr;
    if (thumbnails && focused && thumbnails->collectionView() == focused) {
        thumbnails->rotateSelectedPages(delta);
        return;
    }
    rotatePageWithUndo(pageIndex, view, delta);
}

void ZQMainViewController::rotatePageWithUndo(int64_t pageIndex, TPDFListView* view, int64_t delta)
{
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    if (!document || pageIndex < 0 || uint64_t(pageIndex) >= document->pageCount())
        return;
    // The undo entry and the password callback can run long after this call, so both hold the
    // controller's life flag and a QPointer that turns null with the view.
    const std::weak_ptr<bool> alive = m_alive;
    QPointer<TPDFListView> target = view;
    // A file that withholds page assembly asks for its owner password, then turns the page once.
    if (!document->allowsDocumentAssembly()) {
        checkPermissionThen(PermissionKind::pageAssembly, [this, alive, target, pageIndex, delta](bool, const QString&) {
            if (!alive.expired() && target && target->document() && target->document()->allowsDocumentAssembly())
                rotatePageWithUndo(pageIndex, target, delta);
        });
        return;
    }
    const std::shared_ptr<TPDFPage> page = document->pageAtIndex(uint64_t(pageIndex));
    if (!page)
        return;
    page->setRotation(turnedPageRotation(page->rotation(), delta));
    // A quarter turn swaps the page's width and height on screen, so the layout is worked out anew
    // before the page is redrawn and its thumbnail reloaded.
    view->layoutDocumentView();
    view->setNeedsDisplayForPage(page);
    reloadIfThumDataWithPageIndex(pageIndex);
    // Undo turns the page back and registers the redo itself.
    view->undoManager().registerUndo(this, [this, alive, target, pageIndex, delta] {
        // The negated delta makes the pair symmetrical: a turn of -90 from 0 stores 270, its undo
        // adds 90 and stores 0 again, and that call registers -90 as the next step.
        if (!alive.expired() && target)
            rotatePageWithUndo(pageIndex, target, -delta);
    });
}

// The sidebar type is cleared first, then the pane is collapsed by moving divider 0 to position 0.
// A pane already at 0 isn't moved again.
void ZQMainViewController::closeLeftSidePane()
{
    m_viewManager->setPdfSideBarType(ZQPDFSidebarType::none);
    if (dividerPosition(0) > 0)
        setDividerPosition(0, 0);
}

// --- selecting all of a kind on a page, bookmarks -----------------------------------------------

namespace {

// Collects the page's annotations that keep accepts and hands them to the view as its active ones.
// The three select-all commands below differ just in that test. Null entries are dropped before
// keep sees them.
template <typename Keep>
void selectAnnotationsOfPage(TPDFListView* view, const std::shared_ptr<TPDFPage>& page, Keep keep)
{
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    if (!document || !page)
        return;
    // The document's own page of that index: the one asked about may be a split view's.
    const std::shared_ptr<TPDFPage> own = document->pageAtIndex(page->pageIndex());
    std::vector<std::shared_ptr<TPDFAnnotation>> chosen;
    if (own && own->annotations())
        for (const auto& annotation : *own->annotations())
            if (annotation && keep(annotation))
                chosen.push_back(annotation);
    // This runs with an empty list too, when nothing matched or the page has no annotation list.
    view->updateActiveAnnotations(chosen);
}

}  // namespace

void ZQMainViewController::selectAllFormAnnotationWithCurrentPage(const std::shared_ptr<TPDFPage>& page)
{
    selectAnnotationsOfPage(listView(), page, [](const std::shared_ptr<TPDFAnnotation>& a) {
        return bool(std::dynamic_pointer_cast<TPDFWidgetAnnotation>(a));
    });
}

// Takes what the form and redaction commands don't, and leaves links out as well.
void ZQMainViewController::selectAllNomerAnnotationWithCurrentPage(const std::shared_ptr<TPDFPage>& page)
{
    selectAnnotationsOfPage(listView(), page, [](const std::shared_ptr<TPDFAnnotation>& a) {
        return !std::dynamic_pointer_cast<TPDFWidgetAnnotation>(a) && !std::dynamic_pointer_cast<TPDFLinkAnnotation>(a)
               && !std::dynamic_pointer_cast<TPDFRedactAnnotation>(a);
    });
}

void ZQMainViewController::selectAllRedactAnnotationWithCurrentPage(const std::shared_ptr<TPDFPage>& page)
{
    selectAnnotationsOfPage(listView(), page, [](const std::shared_ptr<TPDFAnnotation>& a) {
        return bool(std::dynamic_pointer_cast<TPDFRedactAnnotation>(a));
    });
}

// Works as a toggle on the current page: an existing bookmark is removed, otherwise one is added.
void ZQMainViewController::addBookmarkForCurrentPage()
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    if (!document)
        return;
    const std::weak_ptr<bool> alive = m_alive;
    // A true result ends this call, and the callback starts the whole command over once the shown
    // document allows changes. It looks the view up again instead of keeping the pointer from
    // here, which could be stale by then.
    if (checkPermissionThen(PermissionKind::documentChanges, [this, alive](bool, const QString&) {
            if (!alive.expired() && listView() && listView()->document() && listView()->document()->allowsDocumentChanges())
                addBookmarkForCurrentPage();
        }))
        return;
    // The bookmarks pane shows what changed.
    m_viewManager->setPdfSideBarType(ZQPDFSidebarType::bookmark);
    orlo::SettingsStore::standard().setValue(kSidebarTypeKey, qlonglong(ZQPDFSidebarType::bookmark));
    toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::bookmark));
    reloadSideBar();
    if (!m_bookmarkHanddler)
        m_bookmarkHanddler = std::make_unique<ZQNBookmarkHanddler>();
    // The handler is made on first use and then kept, so its view has to be set again on each call
    // before it is used.
    m_bookmarkHanddler->pdfView = view;
    const int64_t current = view->currentPageIndex();
    // A negative current index is taken as page 0, which also keeps the unsigned cast from giving
    // a huge number.
    const uint64_t page = current < 0 ? 0 : uint64_t(current);
    if (const std::shared_ptr<TPDFBookmark> existing = document->bookmarkForPageIndex(page))
        m_bookmarkHanddler->_undo_removeWithLabel(existing->label().value_or(QString()), page, existing);
    else
        m_bookmarkHanddler->addBookmarkForCurrentPage();
    reloadLeftPaneSoon();
}

// The outline pane is set, stored and opened before the item is added, because adding goes through
// the view controller of that pane.
void ZQMainViewController::addOutLineItemAction()
{
    m_viewManager->setPdfSideBarType(ZQPDFSidebarType::outline);
    orlo::SettingsStore::standard().setValue(kSidebarTypeKey, qlonglong(ZQPDFSidebarType::outline));
    toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::outline));
    if (m_botaViewController)
        m_botaViewController->outlineViewC()->addItemAction();
}

void ZQMainViewController::searchBaiduAction()
{
    const TPDFListView* view = listView();
    const std::shared_ptr<TPDFSelection> selection = view ? view->currentSelection() : nullptr;
    const QString text = selection ? selection->string().value_or(QString()) : QString();
    const QString stored = orlo::SettingsStore::standard().stringForKey(kWebSearchAddressKey);
    // A stored address takes the place of the default. Strict parsing and the host test drop a
    // malformed address, and also a bare word, which would parse as a relative path without a
    // host.
    QUrl url(stored.isEmpty() ? kDefaultWebSearchAddress : stored, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return;
    // Percent-encoding keeps the text from being read as further query parts: a&b becomes
    // wd=a%26b. setQuery replaces the whole query, so one already in the stored address is lost.
    url.setQuery(QStringLiteral("wd=") + QString::fromLatin1(QUrl::toPercentEncoding(text)), QUrl::StrictMode);
    ZQTools::openURLWithUrl(url);
}

namespace {

// Whether the read-aloud window reads this view's document: the same view, or a document at
// the same path.
bool readsDocumentOf(const ZQTTSWindowController& reader, const TPDFView* view)
{
    const auto pathOf = [](const TPDFView* pages) {
        const std::shared_ptr<TPDFDocument> document = pages ? pages->document() : nullptr;
        return document ? document->documentURL() : std::nullopt;
    };
    if (!view || !reader.pdfView)
        return false;
    const std::optional<QString> readPath = pathOf(reader.pdfView);
    // The check that readPath holds a value matters because two empty optionals compare equal;
    // without it, two documents that have no path would count as the same one.
    return reader.pdfView == view || (readPath && readPath == pathOf(view));
}

}  // namespace

// The reader is one shared window, so being visible isn't enough: it must also be bound to this
// tab's document.
bool ZQMainViewController::isSpeakingHere() const
{
    ZQTTSWindowController& reader = ZQTTSWindowController::shared();
    return reader.isWindowLoaded() && reader.window()->isVisible() && readsDocumentOf(reader, listView());
}

// A reader busy with another document is left alone, so the reading of another tab goes on.
void ZQMainViewController::stopSpeaking()
{
    if (!isSpeakingHere())
        return;
    ZQTTSWindowController& reader = ZQTTSWindowController::shared();
    reader.stopReading();
    reader.window()->close();
}

// Looks for text in a fixed order: the contents of an active text box, the page text under an
// active markup's bounds, then the current selection. An active annotation of the first two kinds
// ends the search even when its text is empty.
QString ZQMainViewController::selectedTextToShare() const
{
    TPDFListView* view = listView();
    if (!view)
        return QString();
    const std::shared_ptr<TPDFAnnotation> active = view->activeAnnotation();
    if (const auto textBox = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(active))
        return textBox->contents();
    if (const auto markup = std::dynamic_pointer_cast<TPDFMarkupAnnotation>(active)) {
        const std::shared_ptr<TPDFPage> page = markup->page();
        const std::shared_ptr<TPDFSelection> under = page ? page->selectionForRect(markup->bounds()) : nullptr;
        return under ? under->string().value_or(QString()) : QString();
    }
    const std::shared_ptr<TPDFSelection> selection = view->currentSelection();
    return selection ? selection->string().value_or(QString()) : QString();
}

void ZQMainViewController::shareSelectionByMail()
{
    if (listView())
        ZQTools::shareTextByMail(selectedTextToShare());
}

void ZQMainViewController::showTextToSpeech()
{
    TPDFListView* view = listView();
    if (!view)
        return;
    ZQTTSWindowController& reader = ZQTTSWindowController::shared();
    if (reader.isWindowLoaded() && reader.window()->isVisible()) {
        // A second ask from the tab it reads puts the window away, and reads nothing.
        if (readsDocumentOf(reader, view)) {
            reader.stopReading();
            reader.window()->hide();
            return;
        }
        // Another tab's reading ends, with its word highlight.
        if (reader.pdfView)
            reader.pdfView->setHighlightedSelections({});
        reader.stopReading();
    } else if (reader.pdfView && reader.pdfView != view) {
        // A reader whose window is hidden can still be bound to another view, so it is stopped
        // before that view is replaced.
        reader.stopReading();
    }
    // From here on readsDocumentOf matches this view, so asking again while the window is visible
    // puts it away.
    reader.pdfView = view;
    // An empty callback replaces whatever an earlier user of the shared window left there.
    reader.closeWindowCallback = [](bool) {};
    reader.showWindow();
    const std::shared_ptr<TPDFSelection> selection = view->currentSelection();
    if (selection && !selection->string().value_or(QString()).isEmpty())
        reader.readSelection(selection);
}

// --- the Font submenu -------------------------------------------------------------------------------

bool ZQMainViewController::canApplyMenuFontToEditText() const
{
    const TPDFListView* view = listView();
    if (!view || m_viewManager->toolMode() != ZQPDFToolsMode::edit)
        return false;
    const ZQPDFSubToolMode sub = m_viewManager->subToolMode();
    return (sub == ZQPDFSubToolMode::none || sub == ZQPDFSubToolMode::editText) && !view->selectedEditTextAreas().empty();
}

bool ZQMainViewController::canApplyMenuFontAlignment() const
{
    // While content is edited the selected text areas decide; otherwise the active annotation must
    // be a text box. menuItemAction_FontAlign makes the same split.
    const TPDFListView* view = listView();
    if (!view)
        return false;
    if (view->isEditing())
        return !view->selectedEditTextAreas().empty();
    return bool(std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(view->activeAnnotation()));
}

// Tags 0 to 4 are bold, italic, underline, strikeout and colour, and other values do nothing.
// dispatchEditingItem passes 4 for its colour row.
void ZQMainViewController::menuItemAction_FontAction(int tag)
{
    TPDFListView* view = listView();
    if (!view)
        return;
    switch (tag) {
    case 0: view->toggleSelectionBold(); break;
    case 1: view->toggleSelectionItalic(); break;
    case 2: view->underlineSelection(); break;
    case 3: view->strikeoutSelection(); break;
    case 4: {
        // The colour panel, aimed at the selected text's colour.
        ComponentColorPanel& panel = ComponentColorPanel::shared();
        QPointer<TPDFListView> target = view;
        // The panel is shared and can outlive the view, hence the QPointer. The colour is rebuilt
        // from red, green and blue, which drops its alpha and makes it opaque.
        panel.setTarget(view, [target](const QColor& color) {
            if (target)
                target->setSelectionFontColor(QColor(color.red(), color.green(), color.blue()));
        });
        panel.orderFront();
        break;
    }
    default: break;
    }
}

void ZQMainViewController::menuItemAction_FontAlign(int tag)
{
    TPDFListView* view = listView();
    if (!view)
        return;
    // The menu's order differs from the alignment codes: tag 1 is centre with code 2, tag 2 is
    // right with code 1, and other tags give 0 for left.
    const int64_t alignment = tag == 1 ? 2 : tag == 2 ? 1 : 0;
    if (view->isEditing()) {
        for (const auto& area : view->selectedEditTextAreas())
            view->setCurrentSelectionAlignment(alignment, area);
        return;
    }
    const auto text = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(view->activeAnnotation());
    if (!text)
        return;
    view->commitEditAnnotationFreeText(text);
    text->setAlignment(alignment);
    view->setNeedsDisplayAnnotation(text);
}

void ZQMainViewController::menuItemAction_CustomFont(int tag)
{
    // A tag is an index into this table, so 0 is the H1 headline and 5 the B3 description.
    // dispatchEditingItem passes the index from its own list of names, so the two orders must stay
    // in step.
    static constexpr std::array kPresets{ZQEditPDFTextFontType::h1Headline, ZQEditPDFTextFontType::h2Title,
                                         ZQEditPDFTextFontType::h3Subtitle, ZQEditPDFTextFontType::b1Text,
                                         ZQEditPDFTextFontType::b2SmallText, ZQEditPDFTextFontType::b3Description};
    if (tag < 0 || size_t(tag) >= kPresets.size())
        return;
    ZQEditPDFTextPropertyViewController::applyFontPreset(listView(), kPresets[size_t(tag)]);
}

void ZQMainViewController::menuItemAction_FontPanel()
{
    // The desktop's font panel, kept open; each font picked goes to the selected text.
    if (!m_fontPanel) {
        // Made once and parented to the tab's view, which deletes it. Keeping the dialog on close
        // leaves m_fontPanel valid for the next call.
        m_fontPanel = new QFontDialog(view());
        m_fontPanel->setOption(QFontDialog::NoButtons);
        m_fontPanel->setAttribute(Qt::WA_DeleteOnClose, false);
        // m_deferred is the connection's context, so the connection ends with it and the lambda
        // isn't called afterwards. The view is looked up at each pick because the panel stays open
        // between them.
        QObject::connect(m_fontPanel, &QFontDialog::currentFontChanged, m_deferred.get(), [this](const QFont& font) {
            if (TPDFListView* view = listView())
                view->setSelectionFont(TPDFFont(font.family(), font.styleName()));
        });
    }
    m_fontPanel->show();
    m_fontPanel->raise();
}

// Reads ASCII digits with an optional sign, and gives nothing for empty text, a lone sign, another
// character or an overflow. Range is the caller's concern: -3 is returned as -3, and gotoPage
// rejects it.
std::optional<int64_t> ZQMainViewController::pageNumberFromText(const QString& text)
{
    int start = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        start = 1;
    }
    if (start == text.size())
        return std::nullopt;
    int64_t value = 0;
    for (int i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Tested before multiplying, since signed overflow is undefined. The new value fits
        // exactly when the old one is at most (INT64_MAX - digit) / 10, rounded down.
        if (value > (INT64_MAX - (c.unicode() - u'0')) / 10)
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -value : value;
}

void ZQMainViewController::gotoPage()
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> pdf = view ? view->document() : nullptr;
    QWidget* window = m_view ? m_view->window() : nullptr;
    if (!pdf || !window || ZQSheet::attachedSheet(window))
        return;
    const int64_t count = int64_t(pdf->pageCount());
    // Kept alive as the current go-to-page sheet until it ends.
    auto* sheet = new ZQTextFieldSheetController;
    QPointer<TPDFListView> target(view);
    std::weak_ptr<bool> alive = m_alive;
    // Page numbers count from 1 and the view's indexes from 0, so 12 goes to index 11. The range
    // test uses the page count taken when the sheet opened.
    sheet->callback = [target, alive, count](const QString& text) {
        const std::optional<int64_t> number = pageNumberFromText(text);
        if (!alive.lock() || !target || !number || *number < 1 || *number > count)
            return;
        target->goToPageIndex(*number - 1, true);
    };
    sheet->window();
    QStringList numbers;
    // The cap keeps the cast to int from overflowing, as count is 64 bits wide.
    numbers.reserve(int(std::min<int64_t>(count, INT_MAX)));
    for (int64_t i = 1; i <= count; ++i)
        numbers << QString::number(i);
    sheet->pageBox->clear();
    sheet->pageBox->addItems(numbers);
    // Set after the items, because filling an empty combo box makes its first entry current and
    // would overwrite the text.
    sheet->pageBox->setEditText(QString::number(view->currentPageIndex() + 1));
    ZQSheet::beginSheet(window, sheet->window(), {});
    // With the whole number selected, the first key typed replaces it.
    sheet->textField->selectAll();
    sheet->textField->setFocus(Qt::OtherFocusReason);
}
