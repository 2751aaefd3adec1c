// Scanned-page correction in the tab: the checks before it, and the mode that takes the page
// view's place until it is left.
#include "document/ZQMainViewController.h"

#include "conversion/ZQConversionLibrary.h"
#include "conversion/ZQResourceDownloadManager.h"
#include "ocr/correction/ZQImageCorrectionController.h"
#include "pdfview/TPDFListView.h"
#include "preferences/ZQPDFViewManager.h"
#include "shell/AppLocalizedString.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQAppearance.h"
#include "tools/extensions/ZQViewExtensions.h"

#include <QPointer>
#include <QTimer>

namespace {
constexpr double kStartDebounceSeconds = 0.3;
}  // namespace

void ZQMainViewController::afterStartImageCorrection()
{
    // The manager is made on the first call and kept, so later calls share the one delay. A fresh
    // one for each call would let two quick clicks start the correction twice.
    if (!m_imageCorrectionDebounce)
        m_imageCorrectionDebounce = std::make_unique<DebounceManager>();
    QPointer<QObject> alive = m_deferred.get();
    // A tool chosen within the delay wins over the correction.
    m_imageCorrectionDebounce->debounce(kStartDebounceSeconds, [this, alive] {
        if (alive && m_viewManager->subToolMode() == ZQPDFSubToolMode::scanImageCorrection)
            startImageCorrection();
    });
}

// Runs its checks from the top on each call. A granted permission and a finished download both
// call it again instead of going on from where they stopped, so whatever changed in the meantime
// is checked anew.
void ZQMainViewController::startImageCorrection()
{
    if (m_imageCorrectionController)
        return;
    // Switches the tool off only while it is still the correction. If the user has picked another
    // tool since, that choice stays and just the toolbar is redrawn.
    const auto giveToolBack = [this] {
        if (m_viewManager->subToolMode() == ZQPDFSubToolMode::scanImageCorrection)
            m_viewManager->setSubToolMode(ZQPDFSubToolMode::none);
        if (ZQPDFToolbarController* bar = m_pdfToolbarController.get())
            bar->reloadToolbarStates();
    };
    if (!listView() || !listView()->document()) {
        giveToolBack();
        return;
    }
    QPointer<QObject> alive = m_deferred.get();
    // A true return means the start now depends on the permission callback, so this call ends
    // here. The tool is given back at once and comes back on in showImageCorrectionController() if
    // the start succeeds.
    if (checkPermissionThen(PermissionKind::documentChanges, [this, alive](bool granted, const QString&) {
            if (alive && granted)
                startImageCorrection();
        })) {
        giveToolBack();
        return;
    }
    withDocumentAIComponent(
        [this, alive] {
            if (alive)
                startImageCorrection();
        },
        [this] { showImageCorrectionController(); }, giveToolBack);
}

// Asks for the component behind a veil over the view, then takes one of three ways: proceed when
// it is there, giveBack with an alert when the check failed, or giveBack with a download that is
// handed again when it is missing.
void ZQMainViewController::withDocumentAIComponent(std::function<void()> again, std::function<void()> proceed,
                                                   std::function<void()> giveBack)
{
    // A check set in documentAIComponentCheck replaces the resource manager's. Either way the
    // answer comes as two flags, missing and then failed.
    const auto check = documentAIComponentCheck ? documentAIComponentCheck
                                                : [](std::function<void(bool, bool)> answer) {
                                                      ZQResourceDownloadManager::checkResource(
                                                          ZQResourceDownloadType::ocr, ZQResourceDownloadManager::shared(),
                                                          [answer](bool missing, const std::optional<ZQResourceError>& error) {
                                                              answer(missing, error.has_value());
                                                          });
                                                  };
    QPointer<QWidget> cover = view();
    const QColor veil = ZQAppearance::isDarkMode() ? QColor::fromRgbF(0, 0, 0, 0.5) : QColor::fromRgbF(1, 1, 1, 0.5);
    if (cover)
        ZQViewExtensions::beginLoadingWithBackgroundColor(cover, veil);
    QPointer<QObject> alive = m_deferred.get();
    check([this, alive, cover, again = std::move(again), proceed = std::move(proceed),
           giveBack = std::move(giveBack)](bool missing, bool failed) {
        // The veil comes off before the tab is checked, on its own guarded pointer, so it is
        // lifted on each outcome for as long as the view exists.
        if (cover)
            ZQViewExtensions::endLoading(cover);
        if (!alive)
            return;
        // Failure is looked at before missing: an answer of (true, true) shows the network alert
        // and starts no download.
        if (failed) {
            giveBack();
            ZQAlertTool::runModel(ZQAlertTool::Warning,
                                  appLocalizedString(QStringLiteral("Please check your network connection and try again.")),
                                  QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
            return;
        }
        if (missing) {
            giveBack();
            ZQResourceDownloadManager::downloadAfterDelayWithProgress(ZQResourceDownloadType::ocr, view()->window(), again);
            return;
        }
        proceed();
    });
}

bool ZQMainViewController::showImageCorrectionController()
{
    // An old controller is taken down first, with the toolbar left alone because this method
    // reloads it at its end.
    if (m_imageCorrectionController)
        removeImageCorrectionController(false);
    TPDFListView* pages = listView();
    QWidget* box = bottomContendBox();
    if (!pages || !box || m_modeRecord)
        return false;
    beginTakenMode(TakenMode::imageCorrection);
    // Set again here because startImageCorrection() may have given the tool back while it waited
    // for a permission or a download.
    m_viewManager->setSubToolMode(ZQPDFSubToolMode::scanImageCorrection);
    auto controller = std::make_unique<ZQImageCorrectionController>();
    QPointer<QObject> alive = m_deferred.get();
    // The thumbnails and banners follow a corrected page, and its undo and redo.
    controller->pagesExchanged = [this, alive](const QList<int64_t>& indexes) {
        if (alive)
            pagesExchanged(indexes);
    };
    // Cancel runs inside the mode's own button: the mode is taken down after it returns.
    const bool shown = controller->showInTab(pages, box, [this, alive] {
        QTimer::singleShot(0, alive, [this] { removeImageCorrectionController(true); });
    });
    if (!shown) {
        // Undoes beginTakenMode(). The controller is still a local here, so it is destroyed on
        // return and no library hold has been taken yet.
        endTakenMode(TakenMode::imageCorrection, true);
        return false;
    }
    m_imageCorrectionController = std::move(controller);
    holdConversionLibrary();
    m_holdsConversionLibrary = true;
    updateUndoRedoState();
    if (ZQPDFToolbarController* bar = m_pdfToolbarController.get())
        bar->reloadToolbarStates();
    return true;
}

void ZQMainViewController::removeImageCorrectionController(bool toolbarToo)
{
    // The page view is shown again even when there is no controller, so this can be called in any
    // state.
    if (TPDFListView* pages = listView())
        pages->show();
    updateUndoRedoState();
    if (!m_imageCorrectionController)
        return;
    m_imageCorrectionController->removeFromTab();
    m_imageCorrectionController.reset();
    endTakenMode(TakenMode::imageCorrection, toolbarToo);
    // The flag is cleared as it is read, so the hold taken in showImageCorrectionController() is
    // given back once, however often this runs.
    if (std::exchange(m_holdsConversionLibrary, false))
        unholdConversionLibrary();
}
