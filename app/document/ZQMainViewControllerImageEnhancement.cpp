// Colour enhancement of the scanned pages of the tab's document: the checks before it, the run
// behind its progress sheet, and what the tab shows after it.
#include "document/ZQMainViewController.h"

#include "conversion/ZQColourNetworkCheck.h"
#include "conversion/ZQConversionLibrary.h"
#include "document/ZQDocumentPageView.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "document/ZQNAlertTipViewController.h"
#include "feedback/ComponentProgressWindowController.h"
#include "inputs/ComponentProgressProperty.h"
#include "ocr/correction/ZQScannedDocumentOperation.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNThumbnail.h"
#include "platform/DocumentController.h"
#include "platform/MainQueue.h"
#include "shell/AppLocalizedString.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "tools/ZQAlertTool.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {
constexpr double kStartDebounceSeconds = 0.3;
// A first page that is never drawn holds the package's question back no longer than this.
constexpr int kFirstPageWaitMs = 3000;

orlo::DocumentPrompts& prompts()
{
    return orlo::DocumentController::shared().prompts();
}
}  // namespace

// One run: its hold of the conversion library is given back once, by its end or its cancel,
// whichever comes first, also when the tab has gone by then.
struct ZQMainViewController::EnhancementRun {
    bool held = false;
    bool ended = false;
    // The scanned-page route's operation; none on the OCR manager's route.
    std::weak_ptr<ZQScannedDocumentOperation> operation;
    void hold()
    {
        holdConversionLibrary();
        held = true;
    }
    // Clears the flag as it reads it, so a second call does nothing. Both cancelImageEnhancement()
    // and endEnhancementRun() call it, and a cancelled run can pass through both.
    void giveBack()
    {
        if (std::exchange(held, false))
            unholdConversionLibrary();
    }
};

// The answer has three states: yes, no and not known yet. Comparing with true counts an unknown
// answer as no, so nothing starts before the package has been asked.
bool ZQMainViewController::canEnhanceImages() const
{
    const ZQColourNetworkCheck& check = ZQColourNetworkCheck::shared();
    return check.answer(check.packagePath()) == true;
}

// Brings the toolbar item in line with the package's answer and, while there is none, sees that
// the question gets asked. It runs again on each change the check signals, which is how a late
// answer reaches the item.
void ZQMainViewController::refreshImageEnhancementItem()
{
    ZQColourNetworkCheck& check = ZQColourNetworkCheck::shared();
    // The flag makes the connection once. Without it each refresh would add another, and one
    // change would then run this method several times over.
    if (!std::exchange(m_watchesColourNetwork, true))
        QObject::connect(&check, &ZQColourNetworkCheck::changed, m_deferred.get(), [this] { refreshImageEnhancementItem(); });
    const QString package = check.packagePath();
    const std::optional<bool> has = check.answer(package);
    auto* pages = qobject_cast<ZQDocumentPageView*>(listView());
    // The package is read off the GUI thread, yet not while the first page is still coming.
    if (!has && pages && pages->drawnPageCount() == 0 && !m_colourAskWaitOver) {
        // Set while a wait is pending, so further refreshes before the first page don't add more
        // signals and timers.
        if (!std::exchange(m_colourAskWaitsForFirstPage, true)) {
            // The drawn page and the timer both call this. The first to come clears the flag and
            // asks; the other finds it cleared and returns.
            const auto askNow = [this] {
                if (!std::exchange(m_colourAskWaitsForFirstPage, false))
                    return;
                // Needed when the timer wins: the drawn count is still 0 then, and without this
                // flag the refresh below would start waiting again instead of asking.
                m_colourAskWaitOver = true;
                refreshImageEnhancementItem();
            };
            QObject::connect(pages, &ZQDocumentPageView::firstPageDrawn, m_deferred.get(), askNow, Qt::SingleShotConnection);
            QTimer::singleShot(kFirstPageWaitMs, m_deferred.get(), askNow);
        }
    } else if (!has) {
        check.ask(package, scannedPagemind.hasMagicColor);
    }
    if (!m_toolbarManager)
        return;
    const auto& item = m_toolbarManager->scan_imageEnhancement_Property;
    // Disabled for both no and unknown, while the reason further down is given just for a definite
    // no. While the answer is pending the item is grey with an empty reason.
    item->isDisabled = has != true;
    if (ZQPDFToolbarController* bar = m_pdfToolbarController.get()) {
        bar->secondToolBar.setDisabledReason(
            item->identifier,
            has == false ? QStringLiteral("Image enhancement needs the colour model, which is not installed") : QString());
        bar->secondToolBar.relayoutItemViews();
    }
}

void ZQMainViewController::showImageEnhancement()
{
    if (!canEnhanceImages())
        return;
    if (!m_enhancementDebounce)
        m_enhancementDebounce = std::make_unique<DebounceManager>();
    QPointer<QObject> alive = m_deferred.get();
    m_enhancementDebounce->debounce(kStartDebounceSeconds, [this, alive] {
        if (alive)
            startImageEnhancement();
    });
}

// Entry for the debounced click, for a granted permission, for a finished download and for Retry.
// Each passes all the checks again; m_enhancement being set means a run is under way, and the call
// is dropped.
void ZQMainViewController::startImageEnhancement()
{
    TPDFListView* pages = listView();
    if (!pages || !pages->document() || m_enhancement)
        return;
    QPointer<QObject> alive = m_deferred.get();
    if (checkPermissionThen(PermissionKind::documentChanges, [this, alive](bool granted, const QString&) {
            if (alive && granted)
                startImageEnhancement();
        }))
        return;
    // The last argument is empty because, unlike the correction, this start has switched no tool
    // mode on that would need giving back.
    withDocumentAIComponent(
        [this, alive] {
            if (alive)
                startImageEnhancement();
        },
        [this] {
            // The library is asked off the GUI thread: it answers only between conversions.
            const std::weak_ptr<bool> alive = m_alive;
            // The function and the path are copied here, on the calling thread, so the background
            // task reads no member of the tab. The tab is looked at again only back on the main
            // queue, after the alive check.
            orlo::GlobalQueue::async([this, alive, has = scannedPagemind.hasMagicColor,
                                      package = ZQColourNetworkCheck::shared().packagePath()] {
                // An unset function counts as no colour network. With the network every page is
                // enhanced by doImageEnhancement2(), without it just the scanned pages by
                // doImageEnhancement().
                const bool colourNetwork = has && has(package);
                orlo::MainQueue::async([this, alive, colourNetwork] {
                    if (alive.expired())
                        return;
                    if (colourNetwork)
                        doImageEnhancement2();
                    else
                        doImageEnhancement();
                });
            });
        },
        [] {});
}

// Registers the run and prepares its progress window, without showing it. From here on
// m_enhancement turns away a second start, so each path that gives up later has to pass through
// endEnhancementRun() or cancelImageEnhancement().
std::shared_ptr<ZQMainViewController::EnhancementRun> ZQMainViewController::beginEnhancementRun()
{
    auto run = std::make_shared<EnhancementRun>();
    m_enhancement = run;
    m_enhancementProgress = ComponentProgressWindowController::windowController();
    m_enhancementProgress->setIsMinSize(true);
    m_enhancementProgress->configProperty();
    m_enhancementProgress->properties()->cancelString = appLocalizedString(QStringLiteral("Cancel"));
    m_enhancementProgress->properties()->progress = 0;
    m_enhancementProgress->reloadData();
    m_enhancementProgress->setTarget(m_deferred.get(), [this](ComponentProgressWindowController*) { cancelImageEnhancement(); });
    return run;
}

void ZQMainViewController::showEnhancementProgress(const EnhancementRun& run, double fraction)
{
    // Progress is posted from elsewhere and can arrive after a cancel or the end. Such a late
    // value is dropped here.
    if (run.ended || !m_enhancementProgress)
        return;
    m_enhancementProgress->properties()->progress = fraction;
    m_enhancementProgress->reloadData();
}

// Closes a run and tells the caller whether there is still a window to report in. A null result
// means the tab has gone or is in no window, and the callers then show nothing.
QWidget* ZQMainViewController::endEnhancementRun(const std::shared_ptr<EnhancementRun>& run, const std::weak_ptr<bool>& alive)
{
    // The run's own state is settled before the alive check, so the library hold goes back even if
    // the tab closed during the work.
    run->ended = true;
    run->giveBack();
    if (alive.expired())
        return nullptr;
    // Compared first because, after a cancel, a new run may already stand in m_enhancement. An old
    // run that ends late must not clear it.
    if (m_enhancement == run)
        m_enhancement.reset();
    if (m_enhancementProgress)
        m_enhancementProgress->endSheet();
    return view() ? view()->window() : nullptr;
}

void ZQMainViewController::tellEnhancementFailed(QWidget* window)
{
    orlo::AlertRequest alert;
    alert.message = appLocalizedString(QStringLiteral("Processing failed"));
    alert.buttons = {appLocalizedString(QStringLiteral("Cancel")), appLocalizedString(QStringLiteral("Retry"))};
    alert.window = window;
    const std::weak_ptr<bool> alive = m_alive;
    prompts().runAlert(myDocument().get(), alert, [this, alive](int button) {
        // Buttons are numbered from 0 in the order of the list above, so 1 is Retry. It goes back
        // to startImageEnhancement() and repeats the permission and component checks.
        if (button == 1 && !alive.expired())
            startImageEnhancement();
    });
}

// The route without the colour network: finds the scanned pages, asks about their signatures, then
// hands them to the OCR manager. The run is registered before the search, so a second click
// meanwhile starts nothing.
void ZQMainViewController::doImageEnhancement()
{
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> shown = pages ? pages->document() : nullptr;
    if (!shown || m_enhancement)
        return;
    auto model = std::make_shared<ZQOCRModel>();
    model->ocrType = 2;
    model->pageRangeType = ZQPageRange::custom;
    model->signatures = shown->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{});
    const std::shared_ptr<EnhancementRun> run = beginEnhancementRun();

    const std::weak_ptr<bool> alive = m_alive;
    // Held weakly, so a long search or an open question doesn't keep a closed document in memory.
    // Each later step locks it again and checks the result.
    const std::weak_ptr<TPDFDocument> weakShown = shown;
    // Which pages are scans is the engine's judgement of each page: asked off the GUI thread.
    orlo::GlobalQueue::async([this, alive, run, model, weakShown] {
        // Page indexes count from 0: in a document of four pages whose first and third are scans,
        // this ends as {0, 2}, which becomes the model's page range.
        QList<int64_t> scanned;
        if (const std::shared_ptr<TPDFDocument> document = weakShown.lock())
            for (uint64_t index = 0; index < document->pageCount(); ++index)
                if (const auto page = document->pageAtIndex(index); page && page->isImagePage())
                    scanned << int64_t(index);
        orlo::MainQueue::async([this, alive, run, model, weakShown, scanned] {
            const std::shared_ptr<TPDFDocument> document = weakShown.lock();
            if (alive.expired() || run->ended || !document)
                return;
            model->pageRange = scanned;
            // The scanned pages are replaced: their signatures go only when the user agreed.
            askBeforeReplacingSigned(document, scanned, appLocalizedString(QStringLiteral("Image Enhancement")),
                                     [this, alive, run, model, weakShown](bool agreed) {
                                         if (agreed)
                                             enhanceScannedPages(run, model, weakShown);
                                         else
                                             endEnhancementRun(run, alive);
                                     });
        });
    });
}

void ZQMainViewController::enhanceScannedPages(const std::shared_ptr<EnhancementRun>& run,
                                               const std::shared_ptr<ZQOCRModel>& model,
                                               const std::weak_ptr<TPDFDocument>& weakShown)
{
    const std::weak_ptr<bool> alive = m_alive;
    const std::shared_ptr<TPDFDocument> document = weakShown.lock();
    // The question may have stood open for a while, so a cancel or a closed document is looked for
    // again before the library is held.
    if (run->ended || !document) {
        endEnhancementRun(run, alive);
        return;
    }
    run->hold();
    // The pages the run put in place of the document's, with those it took out.
    auto replaced = std::make_shared<ZQPageExchange>();
    const ZQOCRManager::Complete complete = [this, alive, run, replaced](std::shared_ptr<TPDFDocument> result, QString,
                                                                         std::optional<ZQOCRFailure> error) {
        QWidget* window = endEnhancementRun(run, alive);
        if (!window)
            return;
        if (error || !result)
            tellEnhancementFailed(window);
        else
            finishImageEnhancement(result, *replaced);
    };
    const std::shared_ptr<ZQOCRManager> manager = ZQOCRManager::shared();
    // Another job of the manager keeps its own callbacks: this run fails at once.
    if (manager->isBusy()) {
        complete(nullptr, QString(), ZQOCRManager::failure());
        return;
    }
    manager->ocrDictionary.clear();
    manager->progress = [this, alive, run](float fraction) {
        if (!alive.expired())
            showEnhancementProgress(*run, fraction);
    };
    manager->OCRComplete = complete;
    manager->pagesReplaced = [replaced](const ZQPageExchange& made) { *replaced = made; };
    // The sheet is opened from the manager's callback, not here, and not if the run was cancelled
    // before that callback came.
    manager->startImageEnhancement(document, model->pageRange, model, [this, alive, run] {
        QWidget* window = view() ? view()->window() : nullptr;
        if (!alive.expired() && !run->ended && window && m_enhancementProgress)
            m_enhancementProgress->beginSheet(window);
    });
}

// The route with the colour network. No run exists while the question is open, so a refusal has
// nothing to undo, unlike in doImageEnhancement().
void ZQMainViewController::doImageEnhancement2()
{
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> shown = pages ? pages->document() : nullptr;
    if (!shown || m_enhancement)
        return;
    // Every page is replaced: signatures on them go only when the user agreed.
    QList<int64_t> every;
    for (uint64_t index = 0; index < shown->pageCount(); ++index)
        every << int64_t(index);
    askBeforeReplacingSigned(shown, every, appLocalizedString(QStringLiteral("Image Enhancement")), [this](bool agreed) {
        if (agreed)
            enhanceEveryPage();
    });
}

void ZQMainViewController::enhanceEveryPage()
{
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> shown = pages ? pages->document() : nullptr;
    // Looked at again because the signature question lies between this and the first check: the
    // document may have gone or another run may have begun.
    if (!shown || m_enhancement)
        return;
    const std::shared_ptr<EnhancementRun> run = beginEnhancementRun();
    if (QWidget* window = view() ? view()->window() : nullptr)
        m_enhancementProgress->beginSheet(window);
    auto operation = std::make_shared<ZQScannedDocumentOperation>();
    operation->pdfDocument = shown;
    operation->type = ZQScannedDocumentType::imageEnhancement;
    operation->pagemind = scannedPagemind;
    // Tells cancelImageEnhancement() which route this run is on. The pointer is weak, so the run
    // doesn't keep the operation alive.
    run->operation = operation;
    // At least 1, so that a document without pages can't cause a division by zero in the progress.
    const double pageCount = double(std::max<uint64_t>(shown->pageCount(), 1));
    run->hold();

    const std::weak_ptr<bool> alive = m_alive;
    const std::weak_ptr<TPDFDocument> weakShown = shown;
    ZQScannedDocumentManager::shared().add(
        operation,
        [this, alive, run, pageCount](int64_t position, const std::optional<QList<double>>&) {
            // Positions count from 0, hence the added 1: with four pages, position 0 shows 0.25
            // and position 3 shows 1. The value is posted to the main queue because it changes the
            // progress window.
            orlo::MainQueue::async([this, alive, run, done = double(position + 1), pageCount] {
                if (!alive.expired())
                    showEnhancementProgress(*run, done / pageCount);
            });
        },
        [this, alive, run, weakShown](const std::shared_ptr<TPDFDocument>& enhanced, bool success,
                                      const std::optional<ZQScannedDocumentError>& error) {
            // The run's end with the document changed (what its pages replaced), or none when it
            // failed.
            const auto end = [this, alive, run](const std::shared_ptr<TPDFDocument>& changed,
                                                const std::optional<ZQPageExchange>& replaced) {
                QWidget* window = endEnhancementRun(run, alive);
                if (window && changed && replaced)
                    finishImageEnhancement(changed, *replaced);
                else if (window)
                    tellEnhancementFailed(window);
            };
            // A cancel has already given the hold back, closed the sheet and told the user, so a
            // late result is dropped without a message.
            if (run->ended)
                return;
            const std::shared_ptr<TPDFDocument> document = weakShown.lock();
            if (alive.expired() || !view() || !view()->window() || !success || error || !enhanced || !document) {
                end(nullptr, std::nullopt);
                return;
            }
            // The operation's pages have their pictures' sizes; each goes in on a page of the size
            // of the place it takes, as the pages the OCR manager's route puts in do.
            std::vector<QSizeF> places;
            // Limited to the shorter of the two documents: with three enhanced pages for a
            // document of five, three sizes are kept and just the first three pages are exchanged.
            for (uint64_t index = 0; index < std::min(enhanced->pageCount(), document->pageCount()); ++index)
                places.push_back(document->pageAtIndex(index)->boundsForBox(kTPDFDisplayBoxMediaBox).size());
            // Drawing and rebuilding the pages is slow, so it is done off the GUI thread. The
            // sizes were read beforehand, and the document itself is not touched in this part.
            orlo::GlobalQueue::async([run, weakShown, enhanced, places, end] {
                // Drawn at one pixel a point, an enhanced page is its picture again.
                auto sized = TPDFDocument::create();
                // No places means nothing was made, which ends as a failure. After that one page
                // that can't be drawn or inserted stops the loop, and the whole result is given
                // up.
                bool made = !places.empty();
                for (size_t index = 0; made && index < places.size(); ++index) {
                    QImage picture;
                    if (const std::shared_ptr<TPDFPage> page = enhanced->pageAtIndex(index))
                        page->thumbnailOfSize(page->boundsForBox(kTPDFDisplayBoxMediaBox).size(), true, QColor(Qt::white),
                                              [&picture](const QImage& drawn) { picture = drawn; });
                    // The picture keeps its pixels and the page takes the old size: a picture of
                    // 1240 by 1754 goes onto a page of 595 by 842 points, if that was the size of
                    // the place. A null picture skips the insert.
                    made = !picture.isNull() &&
                           sized->insertPage(places[index], picture.convertToFormat(QImage::Format_ARGB32), index);
                }
                orlo::MainQueue::async([run, weakShown, sized, made, count = places.size(), end] {
                    // The user can cancel while the pages are being rebuilt. This is the last look
                    // before the document is changed.
                    if (run->ended)
                        return;
                    // On the GUI thread: the page view reads the document's page list as it changes.
                    const std::shared_ptr<TPDFDocument> document = weakShown.lock();
                    QList<int64_t> indexes;
                    ZQOCRManager::Pages pages;
                    for (size_t index = 0; index < count; ++index) {
                        indexes << int64_t(index);
                        // When the rebuild failed nothing is collected, so the list stays shorter
                        // than count and the exchange below is not tried.
                        if (std::shared_ptr<TPDFPage> page = made ? sized->pageAtIndex(index) : nullptr)
                            pages.push_back(std::move(page));
                    }
                    // The signatures on the pages replaced go with them, as with OCR in place.
                    const std::optional<ZQPageExchange> replaced =
                        made && document && pages.size() == count
                            ? ZQOCRManager::exchangeSignedPages(document, indexes, pages)
                            : std::nullopt;
                    end(replaced ? document : nullptr, replaced);
                });
            });
        });
}

// Brings the tab up to date after either route, then reports success. What it does depends on
// whether the result is the document on show and whether pages were taken out of it.
void ZQMainViewController::finishImageEnhancement(const std::shared_ptr<TPDFDocument>& result,
                                                  const ZQPageExchange& replaced)
{
    TPDFListView* pages = listView();
    if (pages && pages->document() == result) {
        // The thumbnails still show the old pages, so their cache is emptied before the view is
        // laid out and redrawn.
        ZQNThumbnailManager::clearCache(*result);
        pages->layoutDocumentView();
        pages->setNeedsDisplayForVisiblePages();
    }
    // With the pages taken out at hand, the change is passed on as a replacement under the name
    // its undo action shows.
    if (pages && pages->document() == result && !replaced.taken.empty()) {
        pagesReplaced(*pages, replaced,
                      appLocalizedString(QStringLiteral("Image Enhancement"), QStringLiteral("Undo action name")));
    } else {
        // Without an exchange to pass on, the document is marked as edited and each of its pages
        // is reported as changed: three pages give {0, 1, 2}.
        recordIsPDFDocumentEdited();
        QList<int64_t> all;
        for (uint64_t index = 0; index < result->pageCount(); ++index)
            all << int64_t(index);
        pagesExchanged(all);
    }
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Informational;
    alert.message = appLocalizedString(QStringLiteral("Image enhancement successful!"));
    alert.buttons = {appLocalizedString(QStringLiteral("OK"))};
    alert.window = view() ? view()->window() : nullptr;
    const std::weak_ptr<bool> alive = m_alive;
    prompts().runAlert(myDocument().get(), alert, [this, alive](int) {
        if (alive.expired())
            return;
        // The sidebar is reloaded once the alert has been answered, and just if there is one by
        // then.
        if (ZQNLeftSideViewController* left = botaViewController())
            left->scheduleReload();
    });
}

// Called from the progress window's Cancel. Emptying m_enhancement first lets a new run begin,
// while callbacks of the old one still hold their own pointer and see its ended flag.
void ZQMainViewController::cancelImageEnhancement()
{
    const std::shared_ptr<EnhancementRun> run = std::exchange(m_enhancement, nullptr);
    if (!run || run->ended)
        return;
    // Set before the operation is told to stop, so a completion that follows in enhanceEveryPage()
    // finds the run ended and returns without the failure alert.
    run->ended = true;
    // Stops between two pages; the pages are put in only once all are done, so none has changed.
    // The scanned-page route stops its own operation: the OCR manager may be running another
    // tab's job.
    if (const std::shared_ptr<ZQScannedDocumentOperation> operation = run->operation.lock())
        operation->cancel();
    else if (run->held)
        ZQOCRManager::shared()->cancel();
    run->giveBack();
    if (m_enhancementProgress)
        m_enhancementProgress->endSheet();
    tellProcessingCanceled();
}

void ZQMainViewController::tellProcessingCanceled()
{
    QWidget* window = view() ? view()->window() : nullptr;
    if (!window) {
        // With no window to carry an alert, a sound is the one sign of the cancel.
        prompts().beep();
        return;
    }
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Informational;
    alert.message = appLocalizedString(QStringLiteral("Processing canceled"));
    alert.buttons = {appLocalizedString(QStringLiteral("OK"))};
    alert.window = window;
    const std::weak_ptr<bool> alive = m_alive;
    // Posted rather than run here, so the Cancel handler of the progress sheet can return before
    // the next alert opens. The tab may go in between, hence the check.
    orlo::MainQueue::async([this, alive, alert] {
        if (!alive.expired())
            prompts().runAlert(myDocument().get(), alert, [](int) {});
    });
}
