// The tab's banner stack: where it sits (over the page view, which starts below it), what its
// buttons do in this tab, and the order it is filled in on each load report.

#include "document/ZQMainViewController.h"
#include "toolbar/ZQPDFToolbarController.h"

#include "config/TPDFKitConfig.h"
#include "pdfview/TPDFListView.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "document/ZQNAlertTipViewController.h"
#include "sidebar/ZQPDFSideBarController.h"

#include <QBoxLayout>
#include <QPointer>

#include <memory>

void ZQMainViewController::closeDisplayViewForPanes()
{
    // The display pane gives the left side back to the panes.
    if (!m_viewManager->showDisplayView())
        return;
    m_viewManager->setShowDisplayView(false);
    updatePDFDisplaySettingView();
    if (m_pdfToolbarController)
        m_pdfToolbarController->reloadViewItemState();
}

void ZQMainViewController::showSignaturesPane()
{
    closeDisplayViewForPanes();
    m_viewManager->setPdfSideBarType(ZQPDFSidebarType::signature);
    // Opens the left pane on it; the strip then shows its icon selected.
    zqPDFSideBarControllerDidSidebarTypeUpdated();
    reloadSideBar();
}

void ZQMainViewController::showSignatureValidation()
{
    verifyDigitalSignatures();
    showSignaturesPane();
}

void ZQMainViewController::setupAlertTips()
{
    TPDFListView* pages = listView();
    QWidget* host = view();
    auto* layout = qobject_cast<QBoxLayout*>(host->layout());
    if (!pages || !layout)
        return;
    if (!m_alertTipViewController)
        m_alertTipViewController = std::make_unique<ZQNAlertTipViewController>();
    ZQNAlertTipViewController& banners = *m_alertTipViewController;
    if (!m_alertTipArea) {
        // The banners' own strip, right above the page view; as high as the stack.
        auto* area = new QWidget(host);
        area->setObjectName(QStringLiteral("alertTipArea"));
        area->setFixedHeight(0);
        // Hidden while empty, so that it adds no spacing to the layout either.
        area->hide();
        layout->insertWidget(layout->indexOf(pages), area);
        m_alertTipArea = area;
    }

    QPointer<QObject> alive = m_deferred.get();
    banners.formFieldHighlightCallback = [this, alive] {
        if (!alive)
            return;
        TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
        config.setEnableFormFieldHighlight(!config.enableFormFieldHighlight());
        m_toolbarManager->reloadFormHighlightFieldsState();
        if (TPDFListView* shown = listView())
            shown->update();
    };
    // The owner password lifts the restrictions, as Remove Passwords does for a restricted file.
    banners.enterPasswordCallback = [this, alive] {
        if (alive)
            removeOwnerPassword();
    };
    banners.digitalDetailsCallback = [this, alive] {
        if (alive)
            showSignaturesPane();
    };
    // Applying the marks asks first, as the redaction toolbar's Apply does.
    banners.redactApplyCallback = [this, alive] {
        if (alive && m_pdfToolbarController)
            m_pdfToolbarController->showApplyRedactionAlert();
    };
    QPointer<QWidget> area = m_alertTipArea;
    banners.heightCallback = [this, alive, area](double height) {
        if (!area)
            return;
        area->setFixedHeight(int(height));
        // A mode that took the banners away keeps them away until it ends.
        const bool taken = alive && m_modeRecord && m_modeRecord->mode != TakenMode::redaction;
        area->setVisible(height > 0 && !taken);
    };
    banners.listView = pages;
    banners.subView = m_alertTipArea;
    banners.viewManager = m_viewManager;
    // A verification that finished before this load report is not lost.
    banners.signatures = signatureSummaries(pages->signatures());

    banners.reloadAllAlerts();
}
