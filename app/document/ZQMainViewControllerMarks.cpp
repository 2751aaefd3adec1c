// The watermark and background edit modes in a document's tab: the top bar and the mode lie
// over the whole tab while it is open, so that the panes, the sidebar and the toolbar come back
// as they were when it closes. The mode works on a private copy of the document; only Apply
// writes the mark into the document itself.

#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"

#include "contentedit/ZQContentEditCallbacks.h"
#include "document/TPDFDocument.h"
#include "marks/TPDFBackground.h"
#include "marks/TPDFDocumentMarks.h"
#include "marks/TPDFWatermark.h"
#include "ocr/jobs/ZQPageRestoreUndo.h"
#include "pages/ZQEditToolbarView.h"
#include "pages/ZQMarkEditModes.h"
#include "pages/ZQPageTextEditModes.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNThumbnail.h"
#include "platform/DocumentController.h"
#include "preferences/ZQPDFViewManager.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// The page view's tool modes this file sets.
constexpr int64_t kToolNone = 0;

// Gives this file's questions one short form. The answer is the index of the button in the list, 0
// for the first, as exit() relies on.
void ask(const QString& message, const QString& informative, const QStringList& buttons, std::function<void(int)> answer)
{
    zqMarkAlert(false, message, informative, buttons, std::move(answer));
}

// The top bar and the open mode over the tab; it answers both and carries out Apply and Exit.
class ZQMarkEditHost : public QWidget,
                       public ZQEditToolbarViewDelegate,
                       public ZQWatermarkControllerDelegate,
                       public ZQBackgroundControllerDelegate,
                       public ZQPageTextsEditModeDelegate {
public:
    // Builds the bar and the one mode widget for the type, but loads nothing and stays hidden:
    // open() has to follow. The host is a child of the covered widget, so Qt deletes it along with
    // that widget if it is still there.
    ZQMarkEditHost(ZQMainViewController& tab, QWidget& over, ZQPDFEditModeType type)
        : QWidget(&over), m_tab(&tab), m_type(type)
    {
        setObjectName(QStringLiteral("markEditHost"));
        setAutoFillBackground(true);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_bar = new ZQEditToolbarView(this);
        m_bar->delegate = this;
        m_bar->editType = type;
        column->addWidget(m_bar);
        // Header-footer and Bates share one base class and one delegate interface, so both end up
        // in m_pageTexts. Whatever type is left becomes a background mode, which is why
        // enterMarkEditMode turns away the type none beforehand.
        if (type == ZQPDFEditModeType::watermark) {
            auto* mode = new ZQWatermarkController(this);
            mode->delegate = this;
            m_watermark = mode;
            m_mode = mode;
        } else if (type == ZQPDFEditModeType::headerFooter || type == ZQPDFEditModeType::bates) {
            ZQPageTextsEditMode* mode = nullptr;
            if (type == ZQPDFEditModeType::headerFooter)
                mode = new ZQHeaderFooterController(this);
            else
                mode = new ZQBatesController(this);
            mode->delegate = this;
            m_pageTexts = mode;
            m_mode = mode;
        } else {
            auto* mode = new ZQBackgroundController(this);
            mode->delegate = this;
            m_background = mode;
            m_mode = mode;
        }
        // The stretch factor gives the mode all the height that the bar leaves.
        column->addWidget(m_mode, 1);
        setGeometry(over.rect());
        // No layout of the covered widget manages the host, so its size is set by hand here and
        // again in eventFilter on each resize.
        over.installEventFilter(this);
    }

    // The child widgets are deleted by the QWidget base destructor, after this class's own part is
    // gone. Clearing the delegates first keeps a child from calling into a half destroyed host
    // while it is torn down.
    ~ZQMarkEditHost() override
    {
        m_bar->delegate = nullptr;
        if (m_watermark)
            m_watermark->delegate = nullptr;
        if (m_background)
            m_background->delegate = nullptr;
        if (m_pageTexts)
            m_pageTexts->delegate = nullptr;
    }

    ZQMarkEditMode* mode() const { return m_mode; }

    // Opens the copy of the document and shows the list when there are templates, else the panel.
    bool open()
    {
        // Each failure up to the page count check returns false before anything is shown, and the
        // caller then deletes the host. That covers no document, no temporary folder, a copy that
        // cannot be written, a copy that stays locked and one without pages.
        const std::shared_ptr<TPDFDocument> document = m_tab->document();
        if (!document || !m_folder.isValid())
            return false;
        const QString names[] = {QStringLiteral("background.pdf"), QStringLiteral("watermark.pdf"),
                                 QStringLiteral("headerFooter.pdf"), QStringLiteral("bates.pdf")};
        // The number is an index into names, so the two orders must match: bates gives 3 and thus
        // bates.pdf, while background falls through to 0 and background.pdf. A new type needs an
        // entry in both.
        const int kind = m_type == ZQPDFEditModeType::watermark      ? 1
                         : m_type == ZQPDFEditModeType::headerFooter ? 2
                         : m_type == ZQPDFEditModeType::bates        ? 3
                                                                     : 0;
        const QString path = m_folder.filePath(names[kind]);
        if (!document->writeCopyToURL(path))
            return false;
        auto preview = TPDFDocument::createWithURL(path);
        // The copy may be locked just as the document was, so the password already entered for the
        // document is tried on it. Without a known password it stays locked and open() gives up.
        if (preview->isLocked() && document->password())
            preview->unlockWithPassword(*document->password());
        if (preview->isLocked() || preview->pageCount() == 0)
            return false;
        TPDFListView* view = m_tab->listView();
        // The preview starts on the page the user was reading, or on the first page when there is
        // no page view.
        const int64_t current = view ? view->currentPageIndex() : 0;
        const std::shared_ptr<ZQPageTextsModel> firstTexts = firstPageTextsTemplate();
        // Each mode asks its own store. For page texts the first template is fetched already,
        // since it is also the one selected further down.
        const bool hasTemplates = m_pageTexts  ? firstTexts != nullptr
                                  : m_watermark ? !ZQWatermarkManager::manager().watermarks().empty()
                                                : !ZQBackgroundManager::manager().datas().empty();
        if (m_pageTexts)
            m_pageTexts->totalPDFCount = int64_t(preview->pageCount());
        m_bar->editSubType = hasTemplates ? ZQPDFEditSubModeType::templates : ZQPDFEditSubModeType::add;
        // The document, page, sub type and range are all handed over before the mode is told to
        // show and reload its view, so that it loads with this document's values and not with
        // empty ones.
        m_mode->pdfDocument = preview;
        m_mode->pdfViewCurrentIndex = current;
        m_mode->editSubType = m_bar->editSubType;
        m_mode->validPageString = m_bar->validPageString(preview, current);
        m_mode->showEditSubTypeView();
        m_mode->reloadEditMode();
        // The first template is preselected in three steps: set it in the list, update the list's
        // selection, then call the mode's own selection handler so that the mode takes the
        // template up. The calls to front() rely on hasTemplates having found the store filled.
        if (hasTemplates) {
            if (m_pageTexts) {
                m_pageTexts->pageTextsList()->selectPageTexts(firstTexts);
                m_pageTexts->pageTextsList()->listView()->updateSelectedItem();
                m_pageTexts->templateControllerDidSelectedChanged(m_pageTexts->pageTextsList());
            } else if (m_watermark) {
                m_watermark->templatesController()->selectedWatermark = ZQWatermarkManager::manager().watermarks().front();
                m_watermark->templatesController()->updateSelectedItem();
                m_watermark->templateControllerDidSelectedChanged(m_watermark->templatesController());
            } else {
                m_background->templatesController()->selectedBackground = ZQBackgroundManager::manager().datas().front();
                m_background->templatesController()->updateSelectedItem();
                m_background->templateControllerDidSelectedChanged(m_background->templatesController());
            }
        }
        refreshMark();
        updateApply();
        // The host becomes visible only once everything is loaded, and is raised above the tab's
        // other widgets.
        show();
        raise();
        // A new text mark is typed at once.
        if (m_watermark && m_watermark->propertyController()->isVisible()
            && m_watermark->propertyController()->watermarkData->watermarkType == 0)
            m_watermark->propertyController()->textAreaView()->setFocus();
        return true;
    }

    // --- the top bar ---
    void zqEditToolbarViewDidUpdateMode(ZQEditToolbarView* bar) override
    {
        // Here the choice goes from the bar to the mode; takeSubType carries it the other way when
        // the mode itself switches. The mark and the Apply state are worked out again afterwards,
        // since another sub type can mean other settings.
        m_mode->editSubType = bar->editSubType;
        m_mode->showEditSubTypeView();
        m_mode->reloadEditMode();
        // A newly added mark has no stored template behind it, so the values kept from one are
        // dropped.
        if (m_mode->editSubType == ZQPDFEditSubModeType::add)
            m_mode->propertyPanel()->originalDataDict.reset();
        refreshMark();
        updateApply();
    }
    bool zqEditToolbarViewDidModeChangeEnable(ZQEditToolbarView*) override
    {
        // The bar asks before it switches. With an unsaved template the answer is no for now, and
        // once the user has settled it the callback carries out the switch to the add panel itself
        // and redraws the bar.
        ZQMarkPropertyPanel* panel = m_mode->propertyPanel();
        if (!panel->templateChanged())
            return true;
        askToKeepTemplate([this] {
            m_bar->editSubType = ZQPDFEditSubModeType::add;
            zqEditToolbarViewDidUpdateMode(m_bar);
            m_bar->reloadData();
        });
        return false;
    }
    void zqEditToolbarViewDidChooseApply(ZQEditToolbarView*) override { apply(); }
    void zqEditToolbarViewDidChooseExit(ZQEditToolbarView*) override { exit(); }
    void zqEditToolbarViewDidPageRangeUpdate(ZQEditToolbarView* bar) override
    {
        // While editing, the range is checked against the preview copy; apply() checks it once
        // more against the document that is written.
        m_mode->validPageString = bar->validPageString(m_mode->pdfDocument, shownPage());
        m_mode->pageRangeChanged();
        updateApply();
    }

    // --- the watermark mode ---
    void zqWatermarkControllerDidUpdateMode(ZQWatermarkController* mode) override { takeSubType(mode); }
    void zqWatermarkControllerDidWatermarkUpdated(ZQWatermarkController*) override { updateApply(); }
    void zqWatermarkControllerDidSelectedChanged(ZQWatermarkController* mode) override
    {
        // A selected template brings its own page range, which the bar then shows in place of the
        // former one.
        if (const auto model = mode->currentWatermark())
            m_bar->selectPageRange(model->pageRangeType, model->pageRangeString);
    }
    void zqWatermarkControllerDidChooseApply(ZQWatermarkController*) override { apply(); }
    void zqWatermarkControllerDidChooseExit(ZQWatermarkController*) override { exit(); }
    std::optional<QVariantMap> fetchCurrentWatermarkPageRangeInfo(ZQWatermarkController*) override { return rangeInfo(); }

    // --- the background mode ---
    void zqBackgroundControllerDidUpdateMode(ZQBackgroundController* mode) override { m_bar->editSubType = mode->editSubType; }
    void zqBackgroundControllerDidBGDataUpdated(ZQBackgroundController*) override { updateApply(); }
    void zqBackgroundControllerDidSelectedChanged(ZQBackgroundController* mode) override
    {
        if (mode->backgroundModel)
            m_bar->selectPageRange(mode->backgroundModel->pageRangeType, mode->backgroundModel->pageRangeString);
    }
    void zqBackgroundControllerDidChooseApply(ZQBackgroundController*) override { apply(); }
    void zqBackgroundControllerDidChooseExit(ZQBackgroundController*) override { exit(); }
    std::optional<QVariantMap> fetchCurrentBackgroundPageRangeInfo(ZQBackgroundController*) override { return rangeInfo(); }

    // --- the header-footer and Bates modes ---
    void pageTextsModeDidUpdateMode(ZQPageTextsEditMode* mode) override { takeSubType(mode); }
    void pageTextsModeDidModelDataUpdated(ZQPageTextsEditMode*) override { updateApply(); }
    void pageTextsModeDidSelectedChanged(ZQPageTextsEditMode* mode) override
    {
        if (const auto model = mode->currentModel())
            m_bar->selectPageRange(model->pageRangeType, model->pageRangeString);
    }
    void pageTextsModeDidChooseApply(ZQPageTextsEditMode*) override { apply(); }
    void pageTextsModeDidChooseExit(ZQPageTextsEditMode*) override { exit(); }
    std::optional<QVariantMap> fetchCurrentPageRangeInfo(ZQPageTextsEditMode*) override { return rangeInfo(); }

    // Writes the mark into the document, as one change, and leaves.
    void apply()
    {
        // Passes several gates before it writes: a valid range, a settled template and a mode that
        // can apply. Each one that fails returns with the mode still open and the document
        // untouched.
        const std::shared_ptr<TPDFDocument> document = m_tab->document();
        // A missing document also yields no range, so the one test below covers both cases, and
        // document can be used without another check after it.
        const std::optional<QString> pages = document ? m_bar->validPageString(document, userPage()) : std::nullopt;
        if (!pages) {
            ask(appLocalizedString(QStringLiteral("Please enter a valid page range.")), QString(),
                {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
            return;
        }
        if (m_mode->propertyPanel()->templateChanged()) {
            QPointer<ZQMarkEditHost> alive = this;
            // Response 1000 means save: after a successful save apply() starts over from its first
            // check, and after a failed one nothing more happens. Any other response discards the
            // template changes and stops, so the user has to choose Apply again.
            m_mode->propertyPanel()->showSaveTemplateAlert([alive](int response) {
                if (!alive)
                    return;
                if (response == 1000) {
                    if (alive->m_mode->propertyPanel()->saveTemplateAction())
                        alive->apply();
                } else {
                    alive->m_mode->propertyPanel()->discardTemplateChanges();
                }
            });
            return;
        }
        if (!m_mode->canApply())
            return;
        // The pages as they were, for Edit > Undo.
        TPDFDocument::PageStates before = document->currentPageStates();
        // Stays false when the writer refuses or when no mark object comes about. The states taken
        // above are then simply dropped and no undo step is made.
        bool written = false;
        if (m_pageTexts) {
            written = m_pageTexts->writeMarks(document, *pages);
        } else if (m_watermark) {
            const auto model = m_watermark->currentWatermark();
            // The mark is created for the real document and not for the preview, and it gets its
            // page range before it is added, so that it is stamped on the chosen pages only.
            auto watermark = ZQWatermarkModel::returnWaterMarkWith(*model, document);
            if (watermark && watermark->document()) {
                watermark->setPageString(pages);
                written = TPDFDocumentMarks::addWatermark(document, watermark);
            }
        } else if (const auto background = TPDFDocumentMarks::background(document)) {
            // A background is not added like a watermark: the document hands out its background
            // object, which is configured in place. The settings and the range have to be set
            // before update().
            ZQBackgroundManager::configBackground(*background, *m_background->backgroundModel);
            background->setIsAllowsView(true);
            background->setPageString(pages);
            background->update();
            written = true;
        }
        if (!written) {
            ask(appLocalizedString(QStringLiteral("The mark could not be added to the document.")), QString(),
                {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
            return;
        }
        // The bar's title becomes the name of the undo step. Leaving comes last, because it hides
        // the host and schedules its deletion; nothing should use the tab's mode after it.
        m_tab->recordMarkChange(std::move(before), m_bar->titleLabel()->text());
        m_tab->leaveMarkEditMode();
    }

    // Leaves without writing anything; a changed template and settings not applied are asked
    // about first.
    void exit()
    {
        // Once the template is settled, exit() runs again from the start and goes on to the next
        // question. If saving fails, the mode stays open.
        if (m_mode->propertyPanel()->templateChanged()) {
            askToKeepTemplate([this] { exit(); });
            return;
        }
        // The Apply state doubles as the sign of settings not yet written: if there is nothing to
        // apply, there is nothing to ask.
        if (!m_bar->applyEnable) {
            m_tab->leaveMarkEditMode();
            return;
        }
        QPointer<ZQMarkEditHost> alive = this;
        ask(appLocalizedString(QStringLiteral("Do you want to apply the settings before you exit?")), QString(),
            {appLocalizedString(QStringLiteral("Apply")), appLocalizedString(QStringLiteral("Don't Apply")),
             appLocalizedString(QStringLiteral("Cancel"))},
            [alive](int answer) {
                // Answer 0 applies, 1 leaves without writing, and 2, Cancel, falls through and
                // keeps the mode open. Apply may still stop at one of its own checks, and then the
                // mode stays open as well.
                if (!alive)
                    return;
                if (answer == 0)
                    alive->apply();
                else if (answer == 1)
                    alive->m_tab->leaveMarkEditMode();
            });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The watched object is the widget given to the constructor, so the cast holds. The event
        // is not consumed: the covered widget still handles its own resize.
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(static_cast<QWidget*>(watched)->rect());
        return QWidget::eventFilter(watched, event);
    }

private:
    // "Save template changes?": Save keeps the edit when the store cannot write it; Cancel puts
    // the template back. Either way `then` runs after a template that is settled.
    void askToKeepTemplate(std::function<void()> then)
    {
        // The callers' functions capture a bare this. They may run only behind the check of this
        // pointer, since the host can be gone by the time the alert is answered.
        QPointer<ZQMarkEditHost> alive = this;
        m_mode->propertyPanel()->showSaveTemplateAlert([alive, then = std::move(then)](int response) {
            if (!alive)
                return;
            ZQMarkPropertyPanel* panel = alive->m_mode->propertyPanel();
            if (response == 1000) {
                // A failed save returns without calling then, so the edited template and the mode
                // stay as they are and the user can try again.
                if (!panel->saveTemplateAction())
                    return;
            } else {
                panel->discardTemplateChanges();
            }
            then();
        });
    }

    void takeSubType(ZQMarkEditMode* mode)
    {
        // The bar only takes over the mode's sub type and redraws. It does not go through
        // zqEditToolbarViewDidUpdateMode, which would set and reload the mode that has just
        // switched by itself.
        m_bar->editSubType = mode->editSubType;
        m_bar->reloadData();
    }
    void refreshMark()
    {
        // Draws the mark in the preview anew through whichever mode is open. The last branch
        // relies on the constructor having made a background mode when the other two pointers are
        // null.
        if (m_pageTexts)
            m_pageTexts->updatePreview();
        else if (m_watermark)
            m_watermark->loadData();
        else
            m_background->updatePreviewBackground();
    }
    void updateApply()
    {
        // Has to run after each change of settings or range: besides the button, exit() reads this
        // value to decide whether it must ask.
        m_bar->applyEnable = m_mode->canApply();
        m_bar->reloadData();
    }
    // The newest template of the open header-footer or Bates mode's store; none without one.
    std::shared_ptr<ZQPageTextsModel> firstPageTextsTemplate() const
    {
        // The emptiness test guards front(), which is undefined on an empty list. Watermark and
        // background modes always get null here, as their templates are read in open() directly.
        if (m_type == ZQPDFEditModeType::headerFooter && !ZQHeaderFooterManager::manager().headFooterObjects().empty())
            return ZQHeaderFooterManager::manager().headFooterObjects().front();
        if (m_type == ZQPDFEditModeType::bates && !ZQBatesManager::manager().datas().empty())
            return ZQBatesManager::manager().datas().front();
        return nullptr;
    }
    QVariantMap rangeInfo() const
    {
        // The modes fetch the bar's current range in this form. Both keys go together: the type
        // says which kind of range is chosen, and the string holds its text.
        return {{QStringLiteral("pageRangeType"), qlonglong(m_bar->pageRangeType())},
                {QStringLiteral("pageRangeString"), m_bar->pageRangeString()}};
    }
    int64_t shownPage() const
    {
        TPDFListView* view = m_mode->documentPreview()->pdfView();
        // Until the preview's view has been given its document it has no page to report, so the
        // starting page stored by open() stands in for it.
        return view->document() ? view->currentPageIndex() : m_mode->pdfViewCurrentIndex;
    }
    // The page the user is on: the one in the preview, which started where the user was.
    int64_t userPage() const { return shownPage(); }

    ZQMainViewController* m_tab;
    ZQPDFEditModeType m_type;
    ZQEditToolbarView* m_bar = nullptr;
    ZQMarkEditMode* m_mode = nullptr;
    // The constructor sets exactly one of these three, and it points at the same widget as m_mode.
    // The widget is owned by the host as its Qt parent. Code that depends on the kind tests
    // m_pageTexts, then m_watermark, and takes background for the rest.
    ZQWatermarkController* m_watermark = nullptr;
    ZQBackgroundController* m_background = nullptr;
    ZQPageTextsEditMode* m_pageTexts = nullptr;
    // Qt replaces the X characters with a unique name. The folder and the copy in it are removed
    // when the host is destroyed, so they last as long as the mode does.
    QTemporaryDir m_folder{QDir(QDir::tempPath()).filePath(QStringLiteral("EditTemp-XXXXXX"))};
};

}  // namespace

void ZQMainViewController::showWatermarkWindow()
{
    // The guard comes before setEditType: otherwise a second command would overwrite the type of
    // the mode that is already open. enterMarkEditMode takes no argument and reads the type back
    // from the view manager. The other three show methods work the same way.
    if (m_markEditMode)
        return;
    m_viewManager->setEditType(ZQPDFEditModeType::watermark);
    enterMarkEditMode();
}

void ZQMainViewController::showBackgroundWindow()
{
    if (m_markEditMode)
        return;
    m_viewManager->setEditType(ZQPDFEditModeType::background);
    enterMarkEditMode();
}

void ZQMainViewController::showHeaderFooterWindow()
{
    if (m_markEditMode)
        return;
    m_viewManager->setEditType(ZQPDFEditModeType::headerFooter);
    enterMarkEditMode();
}

void ZQMainViewController::showBatesWindow()
{
    if (m_markEditMode)
        return;
    m_viewManager->setEditType(ZQPDFEditModeType::bates);
    enterMarkEditMode();
}

// Does nothing unless content is being edited. Callers run it before they take page states or
// write the copy, so that finished text edits are part of both.
void ZQMainViewController::leaveContentEditingForMarks()
{
    // A mark writes into the pages: content editing ends first, its edits one undo step of the
    // document. The page view is not put back into it afterwards (as after crop): there Undo
    // would step only the edited page's own history, and entering it drops the document's
    // steps, the mark's among them.
    if (TPDFListView* view = listView(); view && view->isEditing()) {
        view->setToolMode(kToolNone);
        if (ZQContentEditCallbacks* editing = contentEditing())
            editing->endContentEditing();
        // The mode's step stands on its own, before the mark's.
        view->undoManager().closeEventGroupNow();
    }
}

// Takes the page states from before the change, one for each page in page order, and turns them
// into one undo step. It expects the mark to be written already, and it also refreshes the pages
// and the thumbnails.
void ZQMainViewController::recordMarkChange(TPDFPageStates before, const QString& name)
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> shown = view ? view->document() : nullptr;
    // Stamping or taking off a mark reads the pages again: the states go to the pages at their
    // places.
    ZQPlacedPageStates placed;
    // The place comes from the loop and the first half of each pair is ignored: with three pages
    // the states go to places 0, 1 and 2. The states are moved out, so before is spent afterwards.
    for (size_t i = 0; i < before.size(); ++i)
        placed.emplace_back(i, std::move(before[i].second));
    // The undo step counts as the document's change; without one the change is counted here.
    const std::weak_ptr<bool> alive = m_alive;
    // A non-null shown implies a view, so *view is reached only when there is one. The callback
    // serves the later restoring of the pages, which has to renew the view's copy and the
    // thumbnails just as the change itself does.
    const bool undoable = shown && !placed.empty() &&
                          registerPageRestore(*view, shown, std::move(placed), name,
                                              [this, alive](TPDFListView& restored, const TPDFPageStates&) {
                                                  if (alive.lock())
                                                      markedPagesShown(restored);
                                              });
    // The step is counted now, so that the document is edited as soon as the mark is changed.
    if (undoable)
        view->undoManager().closeEventGroupNow();
    else
        markPDFDocumentEdited(true);
    // The layout is renewed before the visible pages are marked for drawing, and the slower
    // renewal of the copy and the thumbnails is started last.
    if (view) {
        view->layoutDocumentView();
        view->setNeedsDisplayForVisiblePages();
        markedPagesShown(*view);
    }
}

void ZQMainViewController::markedPagesShown(TPDFListView& view)
{
    // The thumbnails are drawn from the view's copy of the document: they are drawn anew once
    // the copy is made again, not from the old one.
    const std::weak_ptr<bool> alive = m_alive;
    // The reload reports back later, when the document may be closed or the tab gone. The weak
    // references let the callback notice either one and do nothing.
    const std::weak_ptr<TPDFDocument> weak = view.document();
    view.reloadPDFDocumentWithIsSaveFontSubset(false, [this, alive, weak](bool) {
        const std::shared_ptr<TPDFDocument> reloaded = weak.lock();
        if (alive.expired() || !reloaded)
            return;
        // The cache is emptied before the thumbnails are asked for again; in the other order they
        // could be served from the old images.
        ZQNThumbnailManager::clearCache(*reloaded);
        reloadIfThumDatasWithPageIndexs({});
    });
}

void ZQMainViewController::enterMarkEditMode()
{
    // Turns back silently when a mode is open already, when the tab's view does not exist yet, or
    // when no type has been set.
    const ZQPDFEditModeType type = m_viewManager->editType();
    if (m_markEditMode || !m_view || type == ZQPDFEditModeType::none)
        return;
    // Runs before open() writes the private copy, so that the preview contains the text edits just
    // made.
    leaveContentEditingForMarks();
    // Each begin needs its matching end: the failure branch below ends the mode at once, and
    // otherwise leaveMarkEditMode does.
    beginTakenMode(TakenMode::markEdit);
    auto* host = new ZQMarkEditHost(*this, *m_view, type);
    m_markEditMode = host;
    // The host shows itself only at the end of a successful open(), so on failure it can be
    // deleted without ever having been visible.
    if (!host->open()) {
        delete host;
        endTakenMode(TakenMode::markEdit, true);
        ask(appLocalizedString(QStringLiteral("The document could not be prepared for editing.")), QString(),
            {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
    }
}

// The kind of the open mode is found by looking for its controller among the host's children, so
// the defaults have to be reset before m_markEditMode is cleared. With no mode open, no defaults
// are touched.
void ZQMainViewController::leaveMarkEditMode()
{
    // The next editor starts again from the default settings.
    if (m_markEditMode && m_markEditMode->findChild<ZQWatermarkController*>())
        ZQWatermarkManager::manager().defaultWatermarkData = ZQWatermarkModel::defaultWDData();
    else if (auto* texts = m_markEditMode ? m_markEditMode->findChild<ZQPageTextsEditMode*>() : nullptr)
        texts->resetDefaultModel();
    else if (m_markEditMode)
        ZQBackgroundManager::manager().defaultModel = std::make_shared<ZQBackgroundModel>();
    m_viewManager->setEditType(ZQPDFEditModeType::none);
    // The member is cleared first, so that code called from here on sees no open mode. The
    // deletion is deferred because this is usually reached from the host's own apply() or exit(),
    // which are still running.
    if (QWidget* mode = m_markEditMode) {
        m_markEditMode = nullptr;
        mode->hide();
        mode->deleteLater();
    }
    if (TPDFListView* view = listView()) {
        // The page view gets the keyboard back, since the focus may have been in a field of the
        // mode that is now hidden.
        view->setHidden(false);
        view->setFocus();
    }
    endTakenMode(TakenMode::markEdit, true);
    // The editor's bar was one row high: the tab's second row comes back with its mode.
    refreshToolbarViewHeightInfo();
}
