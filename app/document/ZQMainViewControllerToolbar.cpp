// The tab's side of its toolbars: the toolbar box over the page view, its height per mode, the
// click gate with its owner-password step, and the dispatch of the item identifiers.

#include "document/ZQMainViewController.h"

#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "feedback/ComponentMessage.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "platform/UndoManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "document/ZQMenuTargets.h"
#include "selects/ComponentDropdownTool.h"
#include "selects/ComponentSelect.h"
#include "toolbar/ZQNDisplayViewController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "widgets/ZQToolbarImages.h"
#include "toolbar/ZQToolbarItem.h"
#include "tools/ZQTools.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The toolbar's questions and reports, passed to the tab that owns it.
class ZQMainToolbarDelegate : public QObject, public ZQPDFToolbarControllerDelegate {
public:
    // The tab that is passed in also holds this object, in m_toolbarDelegate, so the plain
    // reference relies on the tab outliving it.
    explicit ZQMainToolbarDelegate(ZQMainViewController& tab) : m_tab(tab) {}

    void zqPDFToolbarControllerDidViewToolsChanged(ZQPDFToolbarController*) override { m_tab.pdfViewToolsChanged(); }
    void zqPDFToolbarControllerDidToolModeChanged(ZQPDFToolbarController*) override { m_tab.toolbarToolModeChanged(); }
    void zqPDFToolbarControllerDidExitPageEditMode(ZQPDFToolbarController*) override { m_tab.exitPageEditMode(); }
    void zqPDFToolbarControllerDidSelectTextDidEndEditing(ZQPDFToolbarController*, QObject* select) override
    {
        // A select that is null or of another class reaches the tab as a null pointer, because
        // qobject_cast yields null for both.
        m_tab.pageRangeEditingEnded(qobject_cast<ComponentSelect*>(select));
    }
    // This is asked before the click is carried out. False stops the click here, and the gate may
    // replay it later, once an owner password has unlocked the document.
    bool zqPDFToolbarControllerDidToolbarItemClickedEnable(ZQPDFToolbarController*, const QString& identifier) override
    {
        return m_tab.zqPDFToolbarControllerDidToolbarItemClickedEnable(identifier);
    }
    void zqPDFToolbarControllerDidToolbarItemClicked(ZQPDFToolbarController*, const QString& identifier) override
    {
        m_tab.zqPDFToolbarControllerDidToolbarItemClicked(identifier);
    }

private:
    ZQMainViewController& m_tab;
};

// The two rights a gated tool can need; grants() maps each to the question put to the document.
enum class Permission { commenting, documentChanges };

// One row of the gate's table: the identifiers that share a needed right and a way of asking for
// the password.
struct GateGroup {
    const char* name;
    Permission permission;
    // The edit and scan groups go through the tab's own owner-password gate.
    bool viaPermissGate;
    QStringList identifiers;
};

// Builds the full identifiers through the toolbar manager, so the table holds the same strings the
// toolbar reports and can be compared with them directly.
QStringList identifiers(std::initializer_list<const char*> middles)
{
    QStringList list;
    for (const char* middle : middles)
        list << ZQPDFToolbarManager::identifier(QString::fromLatin1(middle));
    return list;
}

// In the order they are tried: the first group holding the identifier decides.
const QList<GateGroup>& gateGroups()
{
    // Built once, on the first call, and then kept for the life of the program, so a pointer to
    // one of its groups stays valid while the gate works with it.
    static const QList<GateGroup> groups = {
        {"measure", Permission::commenting, false, identifiers({"measure"})},
        {"forms", Permission::documentChanges, false,
         identifiers({"form_text", "form_checkbox", "form_radio", "form_list", "form_dropdown", "form_OK", "form_digitalSign"})},
        {"fill", Permission::documentChanges, false,
         identifiers({"fill_tick", "fill_fork", "fill_rectangle", "fill_line", "fill_dot", "fill_date", "fill_sign"})},
        {"protect", Permission::documentChanges, false,
         identifiers({"protect_digitalSign", "protect_redact", "protect_security", "protect_removeSecurity",
                      "protect_validate_signatures"})},
        {"edit", Permission::documentChanges, true,
         identifiers({"edit_text", "edit_image", "edit_link", "edit_addWatermark", "edit_removeWatermark", "edit_addBG",
                      "edit_removeBG", "edit_addHF", "edit_removeHF", "edit_addBates", "edit_removeBates", "edit_crop"})},
        {"markup", Permission::commenting, false,
         identifiers({"highlight", "underline", "waveline", "strikethrough", "text", "note", "pen", "eraser",
                      "rectangle", "circle", "arrow", "line", "stamp", "sign"})},
        {"convert", Permission::documentChanges, false,
         identifiers({"convert_word", "convert_excel", "convert_ppt", "convert_CSV", "convert_RTF", "convert_HTML",
                      "convert_Json", "convert_Text", "convert_image"})},
        {"tools", Permission::documentChanges, false,
         identifiers({"tools_ExtractText", "tools_OCR", "tools_merge", "tools_compress", "tools_extractImage"})},
        {"scan", Permission::documentChanges, true, identifiers({"scan_imageCorrection"})},
    };
    return groups;
}

// Asks the document afresh on each call, which lets the gate use it both before the password
// question and after the unlock.
bool grants(const TPDFDocument& document, Permission permission)
{
    return permission == Permission::commenting ? document.allowsCommenting() : document.allowsDocumentChanges();
}

// The items whose window or work is not in the app yet are disabled: none is a silent no-op.
void disableItemsWithoutTarget(const ZQPDFToolbarManager& items)
{
    // The fixed parts around an identifier's middle. For ZQPDFToolbar_fill_sign_Identifier, 33
    // characters long, dropping the 13 of the head and the 11 of the tail leaves the 9 of
    // fill_sign, which is what toolbarCall is given.
    static const QString head = QStringLiteral("ZQPDFToolbar_");
    static const QString tail = QStringLiteral("_Identifier");
    for (const ZQToolbarItem& item : items.allPropertys()) {
        // Points at the flag inside the shared property object, so writing through it changes the
        // item the toolbar draws from, not a copy. It stays null for an item of none of the three
        // kinds below.
        bool* disabled = nullptr;
        QString identifier;
        if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(item))
            disabled = &button->isDisabled, identifier = button->identifier;
        else if (const auto entry = std::dynamic_pointer_cast<ComponentMenuitemProperty>(item))
            disabled = &entry->isDisabled, identifier = entry->identifier;
        else if (const auto dropdown = std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item))
            disabled = &dropdown->isDisabled, identifier = dropdown->identifier;
        // Items of other kinds, and those whose identifier lacks the head or the tail, keep their
        // state.
        if (!disabled || !identifier.startsWith(head) || !identifier.endsWith(tail))
            continue;
        const QString call =
            ZQMenuTargets::toolbarCall(identifier.mid(head.size(), identifier.size() - head.size() - tail.size()));
        // The flag is only ever set here, never cleared: an item disabled for another reason stays
        // so, and one for which toolbarCall gives an empty string is left alone.
        if (!call.isEmpty() && !ZQMenuTargets::shared().hasTarget(call))
            *disabled = true;
    }
}

}  // namespace

// --- the toolbar box ----------------------------------------------------------------------------

void ZQMainViewController::initToolbar()
{
    QWidget* host = view();
    // The box, the controller and the language observer are made on the first call only. The
    // wiring, the scale observer and the selection further down are done again on each call.
    if (!m_toolbarBox) {
        auto* box = new QFrame(host);
        box->setObjectName(QStringLiteral("toolbarBox"));
        box->setFrameShape(QFrame::NoFrame);
        box->setLineWidth(0);
        // An existing vertical layout of the host is reused, with the box inserted at index 0 so
        // that it sits above whatever is already there.
        auto* layout = qobject_cast<QVBoxLayout*>(host->layout());
        if (!layout) {
            layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->setSpacing(0);
        layout->insertWidget(0, box);
        // Shown with the tab, not a turn later as a layout shows what it is given: the pages
        // are laid out under it from their first drawing on.
        box->show();
        m_toolbarBox = box;
    }
    // The controller keeps a plain pointer to the delegate, while the tab owns both. The delegate
    // is set before setUpToolbar and selectItem run, so that reports made during either reach the
    // tab.
    if (!m_pdfToolbarController) {
        m_pdfToolbarController = std::make_unique<ZQPDFToolbarController>();
        m_toolbarDelegate = std::make_unique<ZQMainToolbarDelegate>(*this);
        m_pdfToolbarController->delegate = m_toolbarDelegate.get();
        auto* boxLayout = new QVBoxLayout(m_toolbarBox);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->addWidget(m_pdfToolbarController->view());
    }
    // Comes before setUpToolbar, so the disabled flags are already in place when the toolbar is
    // set up from these items.
    disableItemsWithoutTarget(*m_toolbarManager);
    ZQPDFToolbarController& toolbar = *m_pdfToolbarController;
    // Both toolbar rows work on the tab's own state and page view, and these must be assigned
    // before setUpToolbar uses them.
    toolbar.viewManager = m_viewManager;
    toolbar.toolbarManager = m_toolbarManager;
    toolbar.pdfView = listView();
    toolbar.secondToolBar.pdfView = listView();
    toolbar.setUpToolbar();
    // The zoom field follows the page view's scale, so that leaving the field never puts back a
    // scale the view has since left.
    if (TPDFListView* pages = listView())
        m_scaleObserver = std::make_shared<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(TPDFViewScaleChangedNotification), static_cast<const TPDFView*>(pages),
            [this](const orlo::Notification&) {
                // The observer is registered for this tab's page view as sender, so a zoom in
                // another view does not touch this field.
                if (m_pdfToolbarController)
                    m_pdfToolbarController->reloadZoomSelect();
            }));
    // Registered once, for any sender, since the language is a matter of the whole application and
    // not of one page view.
    if (!m_languageObserver) {
        // m_deferred stands for the tab's lifetime: the pointer turns null when that object is
        // destroyed, which tells a late callback not to touch the tab.
        QPointer<QObject> alive = m_deferred.get();
        m_languageObserver = std::make_shared<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("APPLanguageChangedNotificationName"), nullptr, [this, alive](const orlo::Notification&) {
                if (!alive)
                    return;
                // An automatic connection runs the update at once on m_deferred's own thread and
                // queues it there from any other, so widgets are not touched from a foreign
                // thread. The queued case is why the lifetime is tested a second time inside.
                QMetaObject::invokeMethod(alive.data(), [this, alive] {
                    if (alive)
                        updateUILanguage();
                }, Qt::AutoConnection);
            }));
    }
    // In read mode neither the height refresh nor the delayed state reload is done here, so the
    // setup does not open the box.
    const bool readMode = orlo::SettingsStore::standard().value(QStringLiteral("kZQPDFViewIsReadMode")).toBool();
    if (!readMode)
        refreshToolbarViewHeightInfo();
    // The tick mirrors the page view's current setting; an empty icon removes a tick left from
    // before.
    if (TPDFListView* pages = listView())
        m_toolbarManager->form_ShowName_Property->righticon =
            pages->showFormFieldName() ? ZQToolbarImages::named(QStringLiteral("tick_Green")) : std::nullopt;
    // Markup is the starting selection, made after the wiring above because selecting an item can
    // call back into the tab.
    toolbar.selectItem(QStringLiteral("ZQPDFToolbar_Markup_Identifier"));
    // The timer is bound to m_deferred, so it is dropped if the tab goes within the 150 ms.
    if (!readMode)
        QTimer::singleShot(150, m_deferred.get(), [this] {
            if (m_pdfToolbarController)
                m_pdfToolbarController->reloadToolbarStates();
        });
}

// Computes the height from the state alone and changes nothing. The order of the tests is the
// priority: read mode beats page editing, which beats an active edit type, which beats the tool
// mode.
int ZQMainViewController::toolbarBoxHeightFor(const ZQPDFViewManager& state)
{
    constexpr int oneRow = 40;
    constexpr int twoRows = 80;
    // Read mode keeps the box collapsed whatever asks for its height.
    if (state.isPDFReadMode())
        return 0;
    // Page editing has its commands in the second row: one row high would hide every one of them.
    if (state.isPageEditMode())
        return twoRows;
    // An active edit type needs one row whatever the tool mode is, so markup mode with an edit
    // type set gives 40, not 80.
    if (state.editType() != ZQPDFEditModeType::none)
        return oneRow;
    const ZQPDFToolsMode mode = state.toolMode();
    // The range compares raw enum values, so renumbering ZQPDFToolsMode or inserting a value
    // changes which modes get a second row. A mode of value 5 gives 80, or 40 while the sub-tool
    // is protectRedact; a mode of value 10 gives 40 unless it is markup.
    const bool hasSecondRow = mode == ZQPDFToolsMode::markup || (int64_t(mode) >= 3 && int64_t(mode) <= 9);
    if (!hasSecondRow || state.subToolMode() == ZQPDFSubToolMode::protectRedact)
        return oneRow;
    return twoRows;
}

// Call this after any change to the view manager's modes. The height is stored even when there is
// no box yet, and a fixed height of 0 collapses the box.
void ZQMainViewController::refreshToolbarViewHeightInfo()
{
    m_toolbarBoxHeight = toolbarBoxHeightFor(*m_viewManager);
    if (m_toolbarBox)
        m_toolbarBox->setFixedHeight(m_toolbarBoxHeight);
}

void ZQMainViewController::updateUILanguage()
{
    // The menu entries carry translated text, so the list is made anew before the zoom field is
    // reloaded from it.
    m_toolbarManager->selectZoomProperty->menuItemArr = ZQPDFToolbarConfig::zoomMenuItemProperties();
    if (m_pdfToolbarController)
        m_pdfToolbarController->reloadZoomSelect();
}

// Sets the disabled flags on the shared undo and redo properties, then has the toolbar reload
// those two items from them.
void ZQMainViewController::updateUndoRedoState()
{
    ++m_undoRedoRefreshCount;
    // The page view's history comes first, and the document's is used only when there is no page
    // view. With neither, undo stays null and both items are disabled.
    TPDFListView* pages = listView();
    orlo::UndoManager* undo = nullptr;
    if (pages)
        undo = &pages->undoManager();
    else if (const std::shared_ptr<ZQMainDocument> owner = myDocument())
        undo = &owner->undoManager();
    bool canUndo = undo && undo->canUndo();
    bool canRedo = undo && undo->canRedo();
    // Content editing keeps its steps in the edited page's own history.
    if (pages && pages->isEditing()) {
        // These answers replace the ones taken from the undo manager, so while content is being
        // edited a step outside that history does not enable the items.
        canUndo = pages->canEditTextUndo();
        canRedo = pages->canEditTextRedo();
    }
    m_toolbarManager->undoProperty->isDisabled = !canUndo;
    m_toolbarManager->redoProperty->isDisabled = !canRedo;
    if (m_pdfToolbarController)
        m_pdfToolbarController->reloadUndoRedoItems();
}

// Needs the page view to exist already; without one nothing is observed. Each call adds four more
// observers and drops none, so it is meant to run once per page view.
void ZQMainViewController::observeUndoChanges()
{
    TPDFListView* pages = listView();
    if (!pages)
        return;
    orlo::NotificationCenter& center = orlo::NotificationCenter::defaultCenter();
    QPointer<QObject> alive = m_deferred.get();
    const auto refresh = [this, alive](const orlo::Notification&) {
        // A group is announced before it closes: the state is read once it has.
        if (!alive)
            return;
        QMetaObject::invokeMethod(alive.data(), [this, alive] {
            if (alive)
                updateUndoRedoState();
        }, Qt::QueuedConnection);
    };
    // The three undo manager notifications are filtered to this page view's manager. The state
    // change notification after them is taken from any sender, which costs no more than an extra
    // refresh.
    const orlo::UndoManager* undo = &pages->undoManager();
    for (const char* name : {orlo::NSUndoManagerDidUndoChangeNotification, orlo::NSUndoManagerDidRedoChangeNotification,
                             orlo::NSUndoManagerWillCloseUndoGroupNotification})
        m_undoObservers.push_back(
            std::make_shared<orlo::ObserverToken>(center.addObserver(QString::fromLatin1(name), undo, refresh)));
    m_undoObservers.push_back(std::make_shared<orlo::ObserverToken>(
        center.addObserver(QStringLiteral("ZQPDFViewUndoRedoStateChangedNoti"), nullptr, refresh)));
}

ComponentMessage* ZQMainViewController::componentMessageView() const
{
    return m_componentMessageView;
}

void ZQMainViewController::showMessage(const QString& message)
{
    // Without a page view the host is null and the message is silently dropped.
    showMessageIn(listView(), message);
}

void ZQMainViewController::showMessageIn(QWidget* in, const QString& message, double seconds)
{
    if (!in)
        return;
    // The message view is reused while the host stays the same. Another host gets a new one,
    // parented to it, because the position below is worked out in the host's own coordinates.
    if (!m_componentMessageView || m_componentMessageView->parentWidget() != in)
        m_componentMessageView = new ComponentMessage(in);
    auto property = std::make_shared<ComponentMessageProperty>(ComponentMessageType::text, message, 0);
    m_componentMessageView->setProperties(property);
    // The size is read from the property after it has been given to the view; without size
    // information it counts as zero.
    const qreal width = property->propertyInfo ? property->propertyInfo->viewWidth : 0;
    const qreal height = property->propertyInfo ? property->propertyInfo->viewHeight : 0;
    // Centred, 8 pixels above the bottom edge: in a host of 800 by 600, a message of 200 by 40
    // lands at x 300 and y 552.
    m_componentMessageView->setGeometry(
        QRectF((in->width() - width) * 0.5, in->height() - height - 8, width, height).toRect());
    m_componentMessageView->showSelf(in, seconds);
}

// --- the click gate -----------------------------------------------------------------------------

bool ZQMainViewController::zqPDFToolbarControllerDidToolbarItemClickedEnable(const QString& identifier)
{
    // The gate's own selection after an unlock passes once, without a second question.
    if (m_gatePassing && *m_gatePassing == identifier) {
        // The pass is used up by this one question, so the next click on the same item is checked
        // again.
        m_gatePassing.reset();
        return true;
    }
    // A crop with unapplied settings asks first; the crop panel applies or drops its selection
    // with crop mode and keeps nothing apart, so nothing is ever pending here.
    const GateGroup* group = nullptr;
    // The search stops at the first match, so an identifier listed in two groups would take its
    // right and its way of asking from the earlier one.
    for (const GateGroup& candidate : gateGroups())
        if (candidate.identifiers.contains(identifier)) {
            group = &candidate;
            break;
        }
    // An identifier found in no group needs no permission. A new tool that changes the document
    // must be added to the table to be gated.
    if (!group)
        return true;
    TPDFListView* pages = listView();
    // A page view not yet shown has not taken the tab's document yet.
    const std::shared_ptr<TPDFDocument> document = pages && pages->document() ? pages->document() : m_document;
    // With no document there is nothing to restrict, so the click passes.
    if (!document)
        return true;
    if (grants(*document, group->permission))
        return true;

    // The answer can come long after this call has returned, so the continuation copies the
    // permission and the identifier and holds the document weakly: a waiting question does not
    // keep a closed document alive.
    const Permission permission = group->permission;
    const std::weak_ptr<TPDFDocument> shown = document;
    QPointer<QObject> alive = m_deferred.get();
    auto continuation = [this, alive, shown, identifier, permission](bool success, const QString& password) {
        // A cancelled or failed question ends here with nothing changed, and so does an answer
        // that arrives after the tab is gone.
        if (!success || !alive)
            return;
        const std::shared_ptr<TPDFDocument> target = shown.lock();
        if (!target)
            return;
        m_model.isSaveKeyChain = false;
        // A copy on disk that needs no password can still leave the document on screen
        // restricted; the tool is selected only when the unlock gave the permission.
        if (!target->unlockWithPassword(password) || !grants(*target, permission))
            return;
        if (!m_pdfToolbarController)
            return;
        // The item is looked up when the answer arrives, by its identifier, as the gate was given
        // no item to keep. If the manager no longer has one, the document stays unlocked but no
        // tool is selected.
        ZQToolbarItem item;
        for (const ZQToolbarItem& candidate : m_toolbarManager->allPropertys())
            if (toolbarItemIdentifier(candidate) == identifier) {
                item = candidate;
                break;
            }
        if (!item)
            return;
        const auto select = [this, alive, item, identifier] {
            // Tested again because this step can run on a later turn of the event loop, when the
            // tab or its toolbar may be gone.
            if (!alive || !m_pdfToolbarController)
                return;
            // Set before the click is replayed, since the replay asks the gate about the same
            // identifier again and would otherwise not be let through as already answered.
            m_gatePassing = identifier;
            ZQPDFSecToolbarController& bar = m_pdfToolbarController->secondToolBar;
            // Buttons and menu entries have different click handlers; the entry is replayed
            // without a dropdown, as no open menu stands behind it.
            if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(item))
                bar.itemClicked(button);
            else if (const auto entry = std::dynamic_pointer_cast<ComponentMenuitemProperty>(item))
                bar.componentDropdownToolDidClicked(nullptr, entry);
            // Clears a pass the replay did not use up. Left standing, it would let a later click
            // on this item through unchecked.
            m_gatePassing.reset();
        };
        // The fill_sign item is replayed on the next turn of the event loop, after the password
        // callback has returned; the others are replayed at once, inside it.
        if (identifier == QLatin1String("ZQPDFToolbar_fill_sign_Identifier"))
            QTimer::singleShot(0, m_deferred.get(), select);
        else
            select();
    };

    // Both ways of asking take the document's address, which may be absent, and the same
    // continuation; they differ in which gate method puts the question.
    const std::optional<QString> url = document->documentURL();
    if (group->viaPermissGate)
        openPermissWithUrl(url, continuation);
    else
        m_ownerPasswordGate->askOwnerPassword(url, document->password(), continuation);
    // The original click is refused whatever the answer will be. After a successful unlock the
    // continuation makes the selection itself, so returning true here would select the tool
    // without waiting.
    return false;
}

void ZQMainViewController::openPermissWithUrl(const std::optional<QString>& url,
                                              std::function<void(bool, const QString&)> callback)
{
    m_ownerPasswordGate->openPermissWithUrl(url, std::move(callback));
}

// --- the scanned-document check -----------------------------------------------------------------

namespace {
// The pages the check looks at: the kit's page list is the GUI thread's, so they are made there
// and only read on the worker.
std::vector<std::shared_ptr<TPDFPage>> pagesToCheck(const std::shared_ptr<TPDFDocument>& document)
{
    // Takes at most seven pages, indices 0 to 6: six to judge and a seventh that shows there are
    // more. A null document gives an empty list.
    std::vector<std::shared_ptr<TPDFPage>> pages;
    for (uint64_t index = 0; document && index < document->pageCount() && index < 7; ++index)
        pages.push_back(document->pageAtIndex(index));
    return pages;
}

// Scanned: every page an image page, or five of the first six when there are more.
bool pagesLookScanned(const std::vector<std::shared_ptr<TPDFPage>>& pages, uint64_t pageCount)
{
    // Without this test an empty document would count as scanned, since zero images would equal
    // zero pages.
    if (pageCount == 0)
        return false;
    uint64_t images = 0;
    for (uint64_t index = 0; index < pageCount; ++index) {
        // Reached when the document has more pages than were collected, in which case the pages
        // seen so far decide.
        if (index >= pages.size())
            return images >= 5;
        const std::shared_ptr<TPDFPage>& page = pages[index];
        // A page that could not be had is skipped, not taken as a text page. In a document of ten
        // pages one such gap among the first six still leaves five images and gives true; in one
        // of four pages it leaves three and gives false.
        if (!page)
            continue;
        if (index >= 6)
            return images >= 5;
        // One page that is not an image page settles the matter, so an ordinary document is
        // usually done after its first page.
        if (!ZQTools::isImagePageWithPage(page))
            return false;
        ++images;
    }
    // Short documents end here: four image pages out of four give true.
    return images == pageCount;
}
}  // namespace

bool ZQMainViewController::isScannedDocument(const std::shared_ptr<TPDFDocument>& document)
{
    // Does the whole check on the calling thread and returns the answer directly, whereas
    // checkScannedDocument leaves the page tests to a worker.
    return document && pagesLookScanned(pagesToCheck(document), document->pageCount());
}

// Runs in three steps: collect the pages after the delay, test them on a pool thread, then bring
// the answer back to the tab's thread to update the toolbar.
void ZQMainViewController::checkScannedDocument(int delayMs)
{
    QPointer<QObject> alive = m_deferred.get();
    QTimer::singleShot(delayMs, m_deferred.get(), [this, alive] {
        // The document is read after the delay, not when the check is asked for, so one the page
        // view has taken in the meantime is the one examined.
        TPDFListView* pages = listView();
        const std::shared_ptr<TPDFDocument> document = pages && pages->document() ? pages->document() : m_document;
        std::vector<std::shared_ptr<TPDFPage>> checked = pagesToCheck(document);
        const uint64_t count = document ? document->pageCount() : 0;
        // The worker gets its own list of pages, which keeps them alive, and the count as a plain
        // number, so it reads neither the document nor the tab's members.
        QThreadPool::globalInstance()->start([this, alive, checked = std::move(checked), count] {
            const bool scanned = pagesLookScanned(checked, count);
            QMetaObject::invokeMethod(
                alive.data(),
                [this, alive, scanned] {
                    // The tab or its toolbar may have gone while the worker was busy.
                    if (!alive || !m_pdfToolbarController)
                        return;
                    // The scan tab follows the result in both directions and regardless of the
                    // settings, which only govern the automatic switch below.
                    m_pdfToolbarController->showScanTab(scanned);
                    orlo::SettingsStore& store = orlo::SettingsStore::standard();
                    // The switch needs a scanned document, a mode other than scan and the stored
                    // setting turned on; a setting that was never stored reads as false.
                    if (!scanned || m_viewManager->toolMode() == ZQPDFToolsMode::scan || !store.value(kScannedDocumentKey).toBool())
                        return;
                    if (store.value(QStringLiteral("kZQPDFViewIsReadMode")).toBool())
                        return;
                    // The mode is tested again when the timer fires, because scan mode may have
                    // been entered during the 150 ms and selecting it twice is to be avoided.
                    QTimer::singleShot(150, m_deferred.get(), [this] {
                        if (m_pdfToolbarController && m_viewManager->toolMode() != ZQPDFToolsMode::scan)
                            m_pdfToolbarController->selectItem(QStringLiteral("ZQPDFToolbar_Scan_Identifier"));
                    });
                },
                Qt::QueuedConnection);
        });
    });
}
