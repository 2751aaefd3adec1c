// The searchable-PDF sheet and its job on the shown document, behind a progress sheet with
// Cancel; the area text extraction and its text file; the scanned-page banner and the hint line.

#include "document/ZQMainViewController.h"

#include "batch/ZQBatchManager.h"
#include "conversion/ZQConversionLibrary.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "document/ZQNAlertTipViewController.h"
#include "annotations/widgets/SignatureWidgetTools.h"
#include "feedback/ComponentProgressWindowController.h"
#include "inputs/ComponentProgressProperty.h"
#include "page/TPDFPage.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "ocr/jobs/ZQPageRestoreUndo.h"
#include "ocr/panels/ZQExtractTextController.h"
#include "ocr/panels/ZQOCRSettingView.h"
#include "ocr/panels/ZQOCRSettingWindowController.h"
#include "ocr/panels/ZQSearchablePDFController.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNThumbnail.h"
#include "platform/DocumentController.h"
#include "platform/MainQueue.h"
#include "shell/ZQEventManager.h"
#include "shell/ZQSignatureRewritePrompt.h"
#include "tools/ZQTools.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "tools/ZQAlertTool.h"
#include "widgets/CustomAlertView.h"

#include "shell/AppLocalizedString.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>

// The gate for both settings sheets and for the panel's page recognition: a document with at least
// one page, not locked, no searchable-PDF sheet up and the shared manager idle. Entry points ask
// it afresh each time they are called, also when a permission prompt or a component request calls
// them a second time, because the state can change in between.
bool ZQMainViewController::canShowOCRWindow() const
{
    // The cast is there only to reach listView() from a const method; the pages are read, not
    // changed.
    TPDFListView* pages = const_cast<ZQMainViewController*>(this)->listView();
    const std::shared_ptr<TPDFDocument> shown = pages ? pages->document() : nullptr;
    return shown && shown->pageCount() > 0 && !shown->isLocked() && !m_searchablePDFSheet &&
           !ZQOCRManager::shared()->isBusy();
}

void ZQMainViewController::showOCRWindow()
{
    if (!canShowOCRWindow())
        return;
    // True means the permission check has taken the request over and will call this method again
    // once rights are granted, so this call must present nothing.
    if (!needsOwnerRightsFirst([this] { showOCRWindow(); }))
        presentOCRSheet(nullptr);
}

// Returns true when the caller has to stop. `again` runs only if the rights were granted and the
// controller still exists; callers pass their own entry method, so all its conditions are tested
// once more before a sheet appears.
bool ZQMainViewController::needsOwnerRightsFirst(std::function<void()> again)
{
    // A restricted document is recognised with owner rights only.
    const std::weak_ptr<bool> alive = m_alive;
    return checkPermissionThen(PermissionKind::documentChanges, [alive, again](bool granted, const QString&) {
        if (granted && !alive.expired())
            again();
    });
}

// Common to both settings sheets. `shownSheet` is the caller's own member and doubles as the
// "sheet is up" mark: it is set here and, being a QPointer, empties itself when the window is
// deleted. Null comes back when there is no document or that sheet is already up; otherwise the
// caller still has to set OCRAction on the controller returned.
ZQOCRSettingWindowController* ZQMainViewController::beginOCRSettingsSheet(std::shared_ptr<ZQOCRModel> model,
                                                                          QPointer<QWidget>& shownSheet)
{
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> shown = pages ? pages->document() : nullptr;
    if (!shown || shownSheet)
        return nullptr;
    // A record passed in is kept as it is, so a retry shows the user's earlier choices. Without
    // one, the range starts as the page on screen.
    if (!model) {
        model = ZQSearchablePDFController::openerModel(shown->documentURL().value_or(QString()));
        if (const auto page = pages->currentPage()) {
            // Indexes count from 0: with the third page of ten on screen the range becomes {2}. A
            // page the document does not find gives an index outside the page count, and the
            // opener's own range then stays.
            const uint64_t index = shown->indexForPage(page);
            if (index < shown->pageCount())
                model->pageRange = {int64_t(index)};
        }
    }
    auto* controller = new ZQOCRSettingWindowController(new ZQOCRSettingView(model, int64_t(shown->pageCount())),
                                                        m_deferred.get());
    // Cancel only ends the sheet; the controller is deleted by the sheet's end handler below, the
    // same way as after a started job.
    controller->cancelAction = [](ZQOCRSettingWindowController* sheet) { sheet->endOwnSheet(); };
    shownSheet = controller->window();
    // The end handler may outlive the controller, hence the guarded pointer. deleteLater() lets a
    // controller method still on the stack return before the object goes.
    QPointer<ZQOCRSettingWindowController> ending = controller;
    controller->own_beginSheetModalFor(view()->window(), [ending](const std::optional<QString>&) {
        if (ending)
            ending->deleteLater();
    });
    return controller;
}

// `model` is null for a fresh request and the failed run's record for a retry. The job itself is
// started from OCRAction, after the user confirms the sheet.
void ZQMainViewController::presentOCRSheet(std::shared_ptr<ZQOCRModel> model)
{
    ZQOCRSettingWindowController* controller = beginOCRSettingsSheet(std::move(model), m_searchablePDFSheet);
    if (!controller)
        return;
    // The sheet closes first: the job may ask for its output file in a sheet of its own.
    const std::weak_ptr<bool> alive = m_alive;
    controller->OCRAction = [this, alive](ZQOCRSettingWindowController* sheet, std::shared_ptr<ZQOCRModel> job) {
        sheet->endOwnSheet();
        if (!alive.expired())
            runSearchablePDF(job);
    };
}

// First half of the job: decides whether there is anything to recognise and whether signatures are
// at stake, then hands over to startSearchablePDF(). A non-null m_searchableRunEnded means a run
// is under way, and a second one is refused.
void ZQMainViewController::runSearchablePDF(const std::shared_ptr<ZQOCRModel>& model)
{
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> shown = pages ? pages->document() : nullptr;
    if (!shown || !model || m_searchableRunEnded)
        return;
    // Recognition adds text to pages that are pictures; a page that holds its text already gains
    // nothing, whether or not only scanned pages were asked for. With no such page in the range
    // there is nothing to do: no file is written, and the user is told why. (A text file of the
    // pages takes their text as it is.)
    const QList<int64_t> chosen = model->saveAsPDF && model->saveType == ZQOCRSaveType::txt
                                      ? QList<int64_t>{}
                                      : ZQOCRManager::pageIndexes(*shown, *model);
    // One scanned page is enough. With pages 0, 1 and 2 chosen and only page 1 a picture, the run
    // goes ahead with the whole range; an index below 0 or a page that cannot be had counts as not
    // scanned.
    const bool anyScanned = std::any_of(chosen.begin(), chosen.end(), [&shown](int64_t index) {
        const auto page = index >= 0 ? shown->pageAtIndex(uint64_t(index)) : nullptr;
        return page && page->isImagePage();
    });
    // An empty list skips the alert: that is how a text-file job passes, since its list was left
    // empty on purpose above.
    if (!chosen.isEmpty() && !anyScanned) {
        orlo::AlertRequest alert;
        alert.message = appLocalizedString(QStringLiteral("No scanned pages to recognise"));
        alert.informativeText =
            appLocalizedString(chosen.size() == 1 ? QStringLiteral("The page already holds text.")
                                                  : QStringLiteral("The pages chosen already hold text."));
        alert.buttons = {appLocalizedString(QStringLiteral("OK"))};
        alert.window = pages->window();
        orlo::DocumentController::shared().prompts().runAlert(myDocument().get(), alert, [](int) {});
        return;
    }
    // In place, the run replaces the chosen pages: their signatures go only when the user agreed.
    if (model->saveAsPDF) {
        // Output to a new file leaves the shown pages and their signatures alone, so there is
        // nothing to ask.
        startSearchablePDF(model);
        return;
    }
    // A refusal needs no tidying up: no flag, progress sheet or manager state has been set yet.
    askBeforeReplacingSigned(shown, ZQOCRManager::pageIndexes(*shown, *model), appLocalizedString(QStringLiteral("OCR")),
                             [this, model](bool agreed) {
                                 if (agreed)
                                     startSearchablePDF(model);
                             });
}

// Second half: sets up the progress sheet and the three callbacks, then starts the manager.
// Progress, completion and cancel share one `ended` flag; whichever of the last two sets it first
// answers the user, and the callbacks that come later return at once.
void ZQMainViewController::startSearchablePDF(const std::shared_ptr<ZQOCRModel>& model)
{
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> shown = pages ? pages->document() : nullptr;
    // Tested again because the signature question may have been answered after the document was
    // closed or another run begun.
    if (!shown || !model || m_searchableRunEnded)
        return;
    // Signatures that cannot be read count as none, so the record holds a list either way.
    model->signatures = shown->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{});
    // Each run gets a flag of its own. A late callback of a cancelled run then still sees its own
    // flag set, even when a new run is already going.
    auto ended = std::make_shared<bool>(false);
    m_searchableRunEnded = ended;
    m_searchableProgress = ComponentProgressWindowController::windowController();
    m_searchableProgress->setIsMinSize(true);
    m_searchableProgress->configProperty();
    m_searchableProgress->properties()->cancelString = appLocalizedString(QStringLiteral("Cancel"));
    m_searchableProgress->properties()->progress = 0;
    m_searchableProgress->reloadData();
    m_searchableProgress->setTarget(m_deferred.get(), [this](ComponentProgressWindowController*) { cancelSearchablePDF(); });
    const std::weak_ptr<bool> alive = m_alive;
    // The page view can be deleted while the manager works, so the completion checks this pointer
    // before it draws or reports.
    QPointer<TPDFListView> target = pages;
    const std::shared_ptr<ZQOCRManager> manager = ZQOCRManager::shared();
    // The manager is one shared object, so entries left by an earlier run are dropped before this
    // one starts.
    manager->ocrDictionary.clear();
    // The first report raises the sheet: the save panel, if any, has been answered by then.
    const ZQOCRManager::Progress progress = [this, alive, ended](float fraction) {
        if (alive.expired() || *ended || !m_searchableProgress)
            return;
        QWidget* window = view() ? view()->window() : nullptr;
        // Only a report of exactly 0 raises the sheet; the reports above 0 just move the bar.
        if (fraction == 0 && window)
            m_searchableProgress->beginSheet(window);
        m_searchableProgress->properties()->progress = fraction;
        m_searchableProgress->reloadData();
    };
    // The pages the run put in place of the shown ones, with those it took out.
    auto replaced = std::make_shared<std::optional<ZQPageExchange>>();
    // The exchange is reported by a callback separate from the completion, so both share this
    // holder. It stays empty when no exchange was reported, and the completion then makes no undo
    // step.
    manager->pagesReplaced = [replaced](const ZQPageExchange& made) { *replaced = made; };
    // Three outcomes: an error or no result offers a retry; a result that is the shown document
    // itself means its pages were changed in place; another document is a new output. The flag is
    // set and the progress sheet ended before any of them, so no alert has to compete with that
    // sheet.
    const ZQOCRManager::Complete complete = [this, alive, ended, target, shown, model, replaced](
                                                std::shared_ptr<TPDFDocument> result, QString, std::optional<ZQOCRFailure> error) {
        // A cancelled run has been answered already.
        if (alive.expired() || *ended)
            return;
        *ended = true;
        // Only this run's own flag is taken down; one set by another run must stay, as it is what
        // blocks a second start.
        if (m_searchableRunEnded == ended)
            m_searchableRunEnded.reset();
        if (m_searchableProgress)
            m_searchableProgress->endSheet();
        QWidget* window = view() ? view()->window() : nullptr;
        // With the view or its window gone there is nobody to tell and nothing to redraw.
        if (!target || !window)
            return;
        if (error || !result) {
            orlo::AlertRequest alert;
            alert.message = appLocalizedString(QStringLiteral("Processing failed"));
            alert.buttons = {appLocalizedString(QStringLiteral("Cancel")), appLocalizedString(QStringLiteral("Retry"))};
            alert.window = window;
            const std::weak_ptr<bool> stillAlive = alive;
            orlo::DocumentController::shared().prompts().runAlert(myDocument().get(), alert, [this, stillAlive, model](int button) {
                // Buttons count from 0 in the order given, so 1 is Retry. It reopens the settings
                // sheet with the same record instead of repeating the job blindly.
                if (button == 1 && !stillAlive.expired())
                    presentOCRSheet(model);
            });
            return;
        }
        // The same pointer means the run worked in place. Thumbnails were drawn from the old
        // pages, so the cache goes before the view is laid out and painted again.
        if (result == shown) {
            ZQNThumbnailManager::clearCache(*shown);
            target->layoutDocumentView();
            target->setNeedsDisplayForVisiblePages();
            // The undo step belongs to the document that was recognised. If the view shows another
            // by now, or no exchange was reported, the page indexes cannot be used on it and the
            // change is only marked as an edit.
            if (*replaced && target->document() == shown)
                pagesReplaced(*target, **replaced,
                              appLocalizedString(QStringLiteral("OCR"), QStringLiteral("Undo action name")));
            else
                markPDFDocumentEdited(true);
            // After an undo step pagesExchanged() has refreshed these already; the branch that
            // only marks the edit does not pass through it.
            if (ZQNAlertTipViewController* banners = alertTipViewController()) {
                banners->reloadFormAlert();
                banners->reloadDigitalSignatureAlert();
                banners->reloadRedactAlert();
                banners->layoutAlerts();
            }
            CustomAlertView::showToast(appLocalizedString(QStringLiteral("OCR processing completed")), target);
            return;
        }
        // A new searchable PDF opens in a tab of its own (the tab it has already comes forward).
        const std::optional<QString> written = result->documentURL();
        // Only a PDF output with a path is opened. A text file, or a result without a path, gets
        // the short message alone.
        if (model->saveAsPDF && model->saveType == ZQOCRSaveType::pdf && written && !written->isEmpty())
            orlo::DocumentController::shared().openDocumentWithContentsOfURL(*written, true, {});
        else
            CustomAlertView::showToast(appLocalizedString(QStringLiteral("OCR processing completed")), target);
    };
    // On return the run may be going, already finished or never begun. The test that follows tells
    // them apart: a set flag means finished, a busy manager means going, neither means never
    // begun.
    manager->makeSearchablePDF(shown, model, progress, complete);
    // The save panel was cancelled: no run, nothing to report.
    if (!*ended && !manager->isBusy()) {
        *ended = true;
        // Left in place, this flag would make every later request look like a second run and be
        // refused.
        m_searchableRunEnded.reset();
    }
}

// Called by the progress sheet's Cancel button. The flag is set before the manager is told, so a
// completion that arrives during cancel() finds the run already answered and stays silent.
void ZQMainViewController::cancelSearchablePDF()
{
    // Taking the flag out of the member first frees the way for a new run and makes a second press
    // of Cancel do nothing.
    const std::shared_ptr<bool> ended = std::exchange(m_searchableRunEnded, nullptr);
    if (!ended || *ended)
        return;
    *ended = true;
    // The pages go back in only once the whole run is done, so the document has not changed.
    ZQOCRManager::shared()->cancel();
    if (m_searchableProgress)
        m_searchableProgress->endSheet();
    tellProcessingCanceled();
}

// Connects the panel's buttons to this controller and remembers the panel, since area recognition
// and the page run both reach it through m_extractTextPanel. Each handler tests `alive` first
// because the panel may outlive the controller.
void ZQMainViewController::connectExtractTextPanel(ZQExtractTextController* panel)
{
    m_extractTextPanel = panel;
    const std::weak_ptr<bool> alive = m_alive;
    panel->doneAction = [this, alive](ZQExtractTextController*, const std::shared_ptr<ZQOCRModel>& model) {
        // Empty text opens no save panel: there would be nothing to write.
        if (!alive.expired() && model && !model->text.isEmpty())
            convertOCRSaveAsTXTWithText(model->text);
    };
    // Recognises the page on screen in place. The panel is disabled from here until
    // releaseExtractTextPanel(), so each way out, whether finished, cancelled, never started or
    // component not obtained, has to end there.
    panel->pageOCRAction = [this, alive](ZQExtractTextController* from, const std::shared_ptr<ZQOCRModel>& chosen) {
        TPDFListView* pages = alive.expired() ? nullptr : listView();
        if (!pages || !pages->document() || !canShowOCRWindow())
            return;
        // The page shown, in the panel's language, recognised in place.
        auto job = std::make_shared<ZQOCRModel>();
        // The job is a new record with only the language copied, so the range and the in-place
        // setting do not alter the panel's own record or its text.
        job->language = chosen->language;
        job->languageStringKey = chosen->languageStringKey;
        job->pageRangeType = ZQPageRange::currentPage;
        job->saveAsPDF = false;
        from->isDisable = true;
        from->reloadOnMainThread();
        const auto run = [this, alive, job] {
            // Looked up again rather than captured: this may run some time after the click, when
            // another document can be on show.
            TPDFListView* shown = alive.expired() ? nullptr : listView();
            if (shown && shown->document())
                convertOCRWithDocument(shown->document(), job);
            // convertOCRWithDocument() calls nothing back when no run was started, so the panel is
            // given back here. While a run is going, its completion or its cancel does that.
            if (!alive.expired() && !isPageOCRRunning())
                releaseExtractTextPanel();
        };
        // The document-AI recogniser needs its downloadable component.
        if (ZQOCRManager::engineType(job->languageStringKey) != 2) {
            run();
            return;
        }
        QPointer<ZQExtractTextController> again = from;
        // The first callback starts the request over with all its checks, the second runs it now,
        // and the third gives the panel back when neither happens.
        withDocumentAIComponent(
            [again, job] {
                if (again && again->pageOCRAction)
                    again->pageOCRAction(again, job);
            },
            run, [this, alive] {
                if (!alive.expired())
                    releaseExtractTextPanel();
            });
    };
    panel->updateSaveButtonState();
    // A new language reads the selected area again. The call is queued so that the panel's own
    // handler can return first, and it is tied to the view, which makes Qt drop it if the view is
    // deleted.
    panel->languageChangeAction = [this, alive](ZQExtractTextController*, const std::shared_ptr<ZQOCRModel>&) {
        if (!alive.expired())
            QMetaObject::invokeMethod(view(), [this, alive] {
                if (!alive.expired())
                    recognizeSelectedArea();
            }, Qt::QueuedConnection);
    };
}

namespace {
// Quick requests (an area dragged out and changed again) collapse into the last one.
constexpr int kAreaRecognitionDelayMs = 150;

// The area of the page view's selection worth recognising, if any.
std::optional<TPDFListView::AreaSelection> recognisableArea(TPDFListView& pages)
{
    const TPDFListView::AreaSelection area = pages.areaSelection();
    const std::shared_ptr<TPDFDocument> shown = pages.document();
    // The page test also turns down kNotFound, the index set when the selection is cleared. Both
    // sides must reach 2: an area of 1.5 by 40 is refused, one of 2 by 2 is taken.
    if (!shown || area.pageIndex >= shown->pageCount() || area.rect.width() < 2 || area.rect.height() < 2)
        return std::nullopt;
    return area;
}
}  // namespace

// Entry for a dragged area and for a language change. It starts nothing itself but sets a short
// timer, and it drops the request when no extract-text tool is active, when a recognition is
// already running or when no usable area is selected.
void ZQMainViewController::recognizeSelectedArea()
{
    const ZQPDFSubToolMode tool = m_viewManager->subToolMode();
    if (tool != ZQPDFSubToolMode::toolsExtractText && tool != ZQPDFSubToolMode::scanExtractText)
        return;
    TPDFListView* pages = listView();
    if (!m_extractTextPanel || m_extractTextPanel->isRuning || !pages || !recognisableArea(*pages))
        return;
    const std::weak_ptr<bool> alive = m_alive;
    // A request under the same name replaces the waiting one: calls at 0, 100 and 200 ms give a
    // single start at about 350 ms.
    restartDeferred(QStringLiteral("areaRecognition"), kAreaRecognitionDelayMs, [this, alive] {
        if (!alive.expired())
            startAreaRecognition();
    });
}

// Runs when the timer fires. The conditions are tested again because the panel, the selection or
// the manager may have changed during the wait.
void ZQMainViewController::startAreaRecognition()
{
    QPointer<ZQExtractTextController> panel = m_extractTextPanel;
    TPDFListView* pages = listView();
    if (!panel || panel->isRuning || !pages || !recognisableArea(*pages) || ZQOCRManager::shared()->isBusy())
        return;
    // The document-AI recogniser needs its downloadable component, and the conversion library
    // held while it reads.
    if (ZQOCRManager::engineType(panel->model->languageStringKey) != 2) {
        recognizeArea(false);
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    // The first callback goes back through recognizeSelectedArea(), so the tool and the area are
    // checked anew; the second reads at once with the library held. The last does nothing, which
    // leaves the area selected.
    withDocumentAIComponent(
        [this, alive] {
            if (!alive.expired())
                recognizeSelectedArea();
        },
        [this] { recognizeArea(true); }, [] {});
}

// Draws the page, cuts the area out as an image and passes that to the manager; the text comes
// back into the panel's own record. Everything that can fail is tried before the panel is marked
// busy and the library held, so the early returns have nothing to undo.
void ZQMainViewController::recognizeArea(bool holdLibrary)
{
    QPointer<ZQExtractTextController> panel = m_extractTextPanel;
    QPointer<TPDFListView> pages = listView();
    const std::optional<TPDFListView::AreaSelection> chosen = pages ? recognisableArea(*pages) : std::nullopt;
    if (!panel || panel->isRuning || !chosen || ZQOCRManager::shared()->isBusy())
        return;
    const std::shared_ptr<TPDFPage> page = pages->document()->pageAtIndex(chosen->pageIndex);
    if (!page)
        return;
    // Whole points, the area widened outward.
    const QRectF rect = QRectF(chosen->rect.toAlignedRect());
    // The area at twice its size, cut from the page drawn top down.
    const QRectF box = page->boundsForBox(kTPDFDisplayBoxMediaBox);
    // Two pixels to the point: a page of 612 by 792 points is drawn as 1224 by 1584 pixels.
    constexpr double scale = 2.0;
    QImage whole;
    // `whole` is read right after this call, so the callback must have run by the time it returns;
    // an image still null ends the attempt.
    page->thumbnailOfSize(box.size() * scale, true, QColor(Qt::white), [&whole](const QImage& image) { whole = image; });
    if (whole.isNull())
        return;
    // Page coordinates rise from the bottom, image rows run down from the top, so y is measured
    // from the box's upper edge. In a box of 612 by 792 at the origin, an area at x 100, y 600,
    // 200 wide and 50 high has its upper edge at 650 and starts at row 792 - 650 = 142. Scaled,
    // the cut is at (200, 284), 400 by 100 pixels.
    const QRectF topDown(rect.x() - box.x(), box.bottom() - rect.bottom(), rect.width(), rect.height());
    QImage image = whole.copy(QRectF(topDown.topLeft() * scale, topDown.size() * scale).toAlignedRect());
    // Tells the recogniser the true resolution: 72 points to the inch times 2 is 144 dots per
    // inch, and divided by 0.0254 that rounds to 5669 dots per metre.
    image.setDotsPerMeterX(int(std::lround(72 * scale / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(72 * scale / 0.0254)));
    // This is the panel's record, not a copy: the text stored in it on completion is what the
    // panel's save handler later writes out.
    const std::shared_ptr<ZQOCRModel> model = panel->model;
    model->pageRange = {int64_t(chosen->pageIndex)};
    panel->areaView->indicatorLoading();
    panel->isDisable = true;
    panel->reloadOnMainThread();
    // While this is set, further area requests are dropped and releaseExtractTextPanel() leaves
    // the panel alone, so a page run that ends meanwhile cannot enable it too early.
    panel->isRuning = true;
    if (holdLibrary)
        holdConversionLibrary();
    const std::shared_ptr<ZQOCRManager> manager = ZQOCRManager::shared();
    manager->ocrDictionary.clear();
    const std::weak_ptr<bool> alive = m_alive;
    manager->recognizeImages(
        {image}, model, {},
        [this, alive, panel, pages, model, holdLibrary](std::shared_ptr<TPDFDocument>, QString text,
                                                        std::optional<ZQOCRFailure> error) {
            if (holdLibrary)
                unholdConversionLibrary();
            if (panel) {
                // A failure clears the text of the previous area, so the save button's state and
                // the list below do not go on offering it.
                model->text = error ? QString() : text.trimmed();
                panel->areaView->isNoDataFlag = true;
                panel->areaView->updateLanguages();
                panel->areaView->reloadData();
                panel->updateSaveButtonState();
                panel->areaView->indicatorEndLoading();
                panel->isDisable = false;
                panel->reloadOnMainThread();
                panel->isRuning = false;
            }
            if (error) {
                // The area stays selected for another try.
                ZQBatchManager::shared().itemDidFail(nullptr, ZQBatchError{error->code, error->localizedDescription});
                return;
            }
            if (alive.expired())
                return;
            if (panel)
                CustomAlertView::showToast(appLocalizedString(QStringLiteral("Text extraction completed!")), panel);
            closePopOperationWindow();
            if (pages) {
                // An empty rectangle with kNotFound is what recognisableArea() turns down, so a
                // later change of language does not read the finished area again.
                pages->setAreaSelection(QRectF(), TPDFListView::kNotFound);
                pages->setNeedsDisplayForVisiblePages();
            }
        });
}

// Proposes a name beside the document: "/docs/report.v2.pdf" gives "/docs/report.v2_OCR.txt", as
// only the last extension is dropped. A document without a path gets the localised "Untitled" in
// the home folder.
void ZQMainViewController::convertOCRSaveAsTXTWithText(const QString& text)
{
    QWidget* over = view() ? view()->window() : nullptr;
    if (!over)
        return;
    const QString file = documentFilePath();
    const QString base = file.isEmpty() ? appLocalizedString(QStringLiteral("Untitled")) : QFileInfo(file).completeBaseName();
    const QString folder = file.isEmpty() ? QDir::homePath() : QFileInfo(file).absolutePath();
    const QString proposed = QDir(folder).filePath(base + QStringLiteral("_OCR.txt"));
    const std::optional<QString> target =
        chooseSaveFile(chooseOCRTextFile, over, QString(), proposed, QStringLiteral("Text (*.txt)"), QStringLiteral("txt"));
    // No path means the save panel was dismissed, which needs no message.
    if (!target)
        return;
    if (!ZQExtractTextController::writeText(text, *target)) {
        ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(QStringLiteral("The file could not be saved.")),
                              QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
        return;
    }
    ZQTools::viewFileAt(*target);
}

// --- the scanned-page banner and the hint line ------------------------------------------------------

void ZQMainViewController::showOCREditAlert()
{
    // The banner is left out with no sub-tool, while cropping and in scan mode. It appears only
    // after a delay, and the mode is tested again when that has passed.
    const ZQPDFSubToolMode subTool = m_viewManager->subToolMode();
    ZQNAlertTipViewController* banners = m_alertTipViewController.get();
    if (!banners || subTool == ZQPDFSubToolMode::none || subTool == ZQPDFSubToolMode::editCrop
        || m_viewManager->toolMode() == ZQPDFToolsMode::scan)
        return;
    banners->viewManager = m_viewManager;
    const std::weak_ptr<bool> alive = m_alive;
    // The name is shared with closeOCREditAlert(), which cancels the waiting request by it; asking
    // again restarts the wait instead of adding a second banner.
    restartDeferred(QStringLiteral("OCREditAlert"), kOCREditAlertDelayMs, [this, alive] {
        ZQNAlertTipViewController* shown = alive.expired() ? nullptr : m_alertTipViewController.get();
        // Scan mode, chosen meanwhile, has the pages recognised from its own toolbar.
        if (!shown || m_viewManager->toolMode() == ZQPDFToolsMode::scan)
            return;
        shown->isShowOCRAlert = true;
        shown->listView = listView();
        // Stored in the banner controller and called on a later click, so the document is looked
        // up at that moment, not when the banner was raised.
        shown->OCRApplyCallback = [this, alive] {
            if (alive.expired())
                return;
            ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Subtbr"), QStringLiteral("Edit"),
                                                             QStringLiteral("Edit_OCRInfoBanner"), 2);
            // A scanned document has its pages recognised in place; others get the searchable PDF.
            TPDFListView* pages = listView();
            if (pages && isScannedDocument(pages->document()))
                showOCRScanFileWindow();
            else
                showOCRWindow();
        };
        shown->reloadAllAlerts();
    });
}

void ZQMainViewController::closeOCREditAlert()
{
    // A banner still to come does not come.
    cancelDeferred(QStringLiteral("OCREditAlert"));
    ZQNAlertTipViewController* banners = m_alertTipViewController.get();
    // No banner has been built, so there is none to take down and no layout to redo.
    if (!banners || !banners->OCRComponentAlert)
        return;
    banners->isShowOCRAlert = false;
    banners->reloadOCRAlert();
    banners->layoutAlerts();
}

// `text` is the untranslated key; it is localised here, so callers should not pass text already
// translated.
void ZQMainViewController::showOCRToolAlert(const QString& text)
{
    showMessageIn(listView(), appLocalizedString(text), 3);
}

// --- page OCR of the document, from the extract-text panel and from a scanned file's settings -------

void ZQMainViewController::convertOCRWithDocument(const std::shared_ptr<TPDFDocument>& document,
                                                  const std::shared_ptr<ZQOCRModel>& model)
{
    QWidget* window = view() ? view()->window() : nullptr;
    const std::weak_ptr<bool> alive = m_alive;
    // The empty argument is the cancel handler: runPageOCR() itself enables the panel again and
    // tells the user, so nothing is left to do for a cancelled run.
    runPageOCR(document, model, window, {}, [this, alive](std::optional<ZQOCRFailure> error) {
        if (!error || alive.expired())
            return;
        ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(QStringLiteral("Cancel conversion")), QString(),
                              {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
    });
}

// Unlike the searchable-PDF job, this one keeps its settings sheet up under the run, with the
// loading mark on it and the progress sheet over it.
void ZQMainViewController::convertOCRScanFileWithWindow(ZQOCRSettingWindowController* window,
                                                        const std::shared_ptr<TPDFDocument>& document,
                                                        const std::shared_ptr<ZQOCRModel>& model)
{
    QPointer<ZQOCRSettingWindowController> settings = window;
    QPointer<QWidget> over = window ? window->window() : nullptr;
    const std::weak_ptr<bool> alive = m_alive;
    // Serves both cancel and completion. The guarded pointers let it run when the sheet or its
    // controller has already gone; the loading mark comes off before the sheet is ended.
    const auto closeSettings = [settings, over] {
        if (over)
            ZQViewExtensions::endLoading(over);
        if (settings)
            settings->endOwnSheet();
    };
    runPageOCR(document, model, over, closeSettings, [this, alive, closeSettings](std::optional<ZQOCRFailure> error) {
        closeSettings();
        if (error)
            ZQBatchManager::shared().itemDidFail(nullptr, ZQBatchError{error->code, error->localizedDescription});
        if (!alive.expired())
            showOCREditAlert();
    });
}

// The in-place counterpart of showOCRWindow(), for scanned documents only. It keeps its sheet in a
// member of its own and also refuses while a page run is going.
void ZQMainViewController::showOCRScanFileWindow()
{
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> shown = pages ? pages->document() : nullptr;
    if (!canShowOCRWindow() || m_scanFileOCRSheet || isPageOCRRunning() || !isScannedDocument(shown))
        return;
    if (needsOwnerRightsFirst([this] { showOCRScanFileWindow(); }))
        return;
    ZQOCRSettingWindowController* controller = beginOCRSettingsSheet(nullptr, m_scanFileOCRSheet);
    if (!controller)
        return;
    // The pages are recognised where they are: the record asks for no new file.
    const std::weak_ptr<bool> alive = m_alive;
    controller->OCRAction = [this, alive](ZQOCRSettingWindowController* sheet, std::shared_ptr<ZQOCRModel> job) {
        TPDFListView* view = alive.expired() ? nullptr : listView();
        // The document can be gone by the time the user confirms; the sheet then just closes.
        if (!view || !view->document()) {
            sheet->endOwnSheet();
            return;
        }
        job->saveAsPDF = false;
        // The sheet is not ended here: closeSettings() in the next call removes both the loading
        // mark and the sheet.
        ZQViewExtensions::beginLoading(sheet->window());
        convertOCRScanFileWithWindow(sheet, view->document(), job);
    };
}

// The page run behind the panel and the scan sheet. `cancelled` is called when the user stops it
// and `ended` when the manager finishes, with the error if there was one; the shared runEnded flag
// lets only one of them through. Neither is called when no run starts, so a caller that must know
// has to ask isPageOCRRunning() afterwards.
void ZQMainViewController::runPageOCR(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<ZQOCRModel>& model,
                                      QPointer<QWidget> progressOver, std::function<void()> cancelled,
                                      std::function<void(std::optional<ZQOCRFailure>)> ended)
{
    TPDFListView* pages = listView();
    const std::shared_ptr<ZQOCRManager> manager = ZQOCRManager::shared();
    if (!document || !model || !pages || isPageOCRRunning() || manager->isBusy())
        return;
    // The record of the shown page recognises the page shown when the run starts.
    if (model->pageRangeType == ZQPageRange::currentPage) {
        // A page the document does not find falls back to index 0, the first page.
        const std::shared_ptr<TPDFPage> page = pages->currentPage();
        const uint64_t index = page ? document->indexForPage(page) : TPDFListView::kNotFound;
        model->pageRange = {int64_t(index < document->pageCount() ? index : 0)};
    }
    // The choice is turned into actual page indexes before the start, so the run does not depend
    // on where the user scrolls to later.
    model->pageRange = ZQOCRManager::pageIndexes(*document, *model);
    model->signatures = document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{});
    auto runEnded = std::make_shared<bool>(false);
    m_pageOCRRunEnded = runEnded;
    // The document-AI recogniser reads with the conversion library held.
    const bool held = ZQOCRManager::engineType(model->languageStringKey) == 2;
    // One hold needs exactly one release. Cancel, completion and the never-started case below each
    // release it, and runEnded makes sure that only one of them gets that far.
    if (held)
        holdConversionLibrary();
    m_pageOCRProgress = ComponentProgressWindowController::windowController();
    m_pageOCRProgress->setIsMinSize(true);
    m_pageOCRProgress->configProperty();
    m_pageOCRProgress->properties()->cancelString = appLocalizedString(QStringLiteral("Cancel"));
    m_pageOCRProgress->properties()->progress = 0;
    m_pageOCRProgress->reloadData();
    // Used by the Cancel button and by a "no" to the signature question. The flag is set before
    // the manager is told, so a completion raised by cancel() is ignored and the library is not
    // released twice.
    const auto cancelRun = [this, runEnded, held, cancelled] {
        if (*runEnded)
            return;
        *runEnded = true;
        if (m_pageOCRRunEnded == runEnded)
            m_pageOCRRunEnded.reset();
        ZQOCRManager::shared()->cancel();
        if (held)
            unholdConversionLibrary();
        if (m_pageOCRProgress)
            m_pageOCRProgress->endSheet();
        releaseExtractTextPanel();
        if (cancelled)
            cancelled();
        tellProcessingCanceled();
    };
    m_pageOCRProgress->setTarget(m_deferred.get(), [cancelRun](ComponentProgressWindowController*) { cancelRun(); });
    const std::weak_ptr<bool> alive = m_alive;
    QPointer<TPDFListView> target = pages;
    manager->ocrDictionary.clear();
    // Only moves the bar; the sheet is raised by the start callback handed to startPageOCR().
    manager->progress = [this, alive, runEnded](float fraction) {
        if (alive.expired() || *runEnded || !m_pageOCRProgress)
            return;
        m_pageOCRProgress->properties()->progress = fraction;
        m_pageOCRProgress->reloadData();
    };
    auto replaced = std::make_shared<std::optional<ZQPageExchange>>();
    manager->pagesReplaced = [replaced](const ZQPageExchange& made) { *replaced = made; };
    // Recognised in place, the pages the run recognised are replaced, and the signatures on them
    // go only when the user agreed; a no is the run cancelled.
    if (!model->saveAsPDF)
        manager->askBeforeReplacing = [this, alive, runEnded, document, cancelRun](const QList<int64_t>& indexes,
                                                                                    std::function<void(bool)> answer) {
            // A run that is already over still gets an answer, a no, so its pages are not
            // replaced.
            if (alive.expired() || *runEnded) {
                answer(false);
                return;
            }
            const std::shared_ptr<ZQMainDocument> owner = myDocument();
            // The names are those on the pages about to be replaced, which the manager passes in,
            // not those of the whole document.
            ZQSignatureRewritePrompt::askBeforeRemoving(
                orlo::DocumentController::shared().prompts(), owner.get(), appLocalizedString(QStringLiteral("OCR")),
                SignatureWidgetTools::signatureNamesOnPages(document, std::vector<int64_t>(indexes.begin(), indexes.end())),
                [alive, runEnded, cancelRun, answer](bool agreed) {
                    // Worked out before cancelRun(), which sets the flag. A yes given after the
                    // run was cancelled from the progress sheet still becomes a no in the answer
                    // below.
                    const bool going = !alive.expired() && !*runEnded;
                    if (going && !agreed)
                        cancelRun();
                    answer(going && agreed);
                });
        };
    // The manager keeps this handler, so the document is captured weakly and is not kept alive by
    // it.
    manager->OCRComplete = [this, alive, runEnded, target, model, ended, held, recognised = std::weak_ptr(document),
                            replaced](std::shared_ptr<TPDFDocument> result, QString, std::optional<ZQOCRFailure> error) {
        // A cancelled run has been answered already.
        if (alive.expired() || *runEnded)
            return;
        *runEnded = true;
        if (held)
            unholdConversionLibrary();
        if (m_pageOCRRunEnded == runEnded)
            m_pageOCRRunEnded.reset();
        // Pages recognised in place change the document; a failed run left it as it was.
        if (!model->saveAsPDF && !error && result && target) {
            if (const std::shared_ptr<TPDFDocument> shown = target->document())
                ZQNThumbnailManager::clearCache(*shown);
            target->layoutDocumentView();
            target->setNeedsDisplayForVisiblePages();
            // lock() gives null once the recognised document is gone, which cannot match a
            // document on show. The undo step is made only on the document whose pages were
            // exchanged.
            if (*replaced && target->document() == recognised.lock())
                pagesReplaced(*target, **replaced,
                              appLocalizedString(QStringLiteral("OCR"), QStringLiteral("Undo action name")));
            else
                markPDFDocumentEdited(true);
        }
        // The progress sheet comes down and the panel is freed before `ended` is called, because
        // that handler may put up an alert.
        if (m_pageOCRProgress)
            m_pageOCRProgress->endSheet();
        releaseExtractTextPanel();
        if (ended)
            ended(error);
    };
    // The callback raises the sheet only for a run that is really going. A null `progressOver`
    // gives a run without a visible sheet.
    manager->startPageOCR(document, model, [this, alive, runEnded, progressOver] {
        if (!alive.expired() && !*runEnded && m_pageOCRProgress && progressOver)
            m_pageOCRProgress->beginSheet(progressOver);
    });
    // The save panel was cancelled: no run, nothing to report.
    if (!*runEnded && !manager->isBusy()) {
        *runEnded = true;
        // The member would otherwise still name a run that never began.
        m_pageOCRRunEnded.reset();
        if (held)
            unholdConversionLibrary();
    }
}

// Enables the panel again after a page run. An area recognition in progress keeps it disabled and
// frees it in its own completion.
void ZQMainViewController::releaseExtractTextPanel()
{
    if (!m_extractTextPanel || m_extractTextPanel->isRuning)
        return;
    m_extractTextPanel->isDisable = false;
    m_extractTextPanel->reloadOnMainThread();
}

// Called once the pages are already exchanged: it records the undo step, marks the document as
// edited and refreshes what depends on the pages.
void ZQMainViewController::pagesReplaced(TPDFListView& view, const ZQPageExchange& replaced, const QString& name)
{
    const std::weak_ptr<bool> alive = m_alive;
    // The handler is kept with the step and refreshes the same things for the pages it is told
    // have changed, hence the `alive` test at that later time.
    const bool undoable = registerPageExchange(view, view.document(), replaced, name,
                                               [this, alive](TPDFListView&, const QList<int64_t>& changed) {
                                                   if (!alive.expired())
                                                       pagesExchanged(changed);
                                               });
    // The step is counted now, so that the document is edited as soon as the run is done.
    if (undoable)
        view.undoManager().closeEventGroupNow();
    else
        markPDFDocumentEdited(true);
    // Needed with or without an undo step, since the pages on show have changed either way.
    pagesExchanged(replaced.indexes);
}

// Brings thumbnails, signatures, banners and the undo commands in line after pages were exchanged,
// both right after a run and from the handler registered with the undo step.
void ZQMainViewController::pagesExchanged(const QList<int64_t>& indexes)
{
    // The set drops negative indexes and duplicates and puts the rest in order: {4, -1, 4, 2}
    // becomes {2, 4}.
    std::set<uint64_t> pages;
    for (const int64_t index : indexes)
        if (index >= 0)
            pages.insert(uint64_t(index));
    // With no valid index there are no thumbnails to redo, but the signatures and banners below
    // are refreshed all the same.
    if (!pages.empty())
        reloadIfThumDatasWithPageIndexs(pages);
    // The pages that went took their signatures with them, and those put back bring theirs: the
    // Signatures pane and banner follow what the document now holds.
    verifyDigitalSignatures();
    if (ZQNAlertTipViewController* banners = alertTipViewController()) {
        banners->reloadFormAlert();
        banners->reloadDigitalSignatureAlert();
        banners->reloadRedactAlert();
        banners->layoutAlerts();
    }
    updateUndoRedoState();
}
