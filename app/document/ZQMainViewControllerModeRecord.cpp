// The one record of what a mode that takes the tab's layout over (crop, the mark editors,
// redaction, image correction) took away when it began, and the giving back from it when the mode ends, whichever
// way it ends.
#include "document/ZQMainViewController.h"

#include "document/ZQNAlertTipViewController.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "preferences/UserDefaults.h"
#include "toolbar/ZQPDFToolbarController.h"

namespace {

// The sub-tool that is the mode itself: the toolbar goes back to none rather than to it.
ZQPDFSubToolMode ownSubTool(ZQMainViewController::TakenMode mode)
{
    switch (mode) {
    case ZQMainViewController::TakenMode::crop:
        return ZQPDFSubToolMode::editCrop;
    case ZQMainViewController::TakenMode::redaction:
        return ZQPDFSubToolMode::protectRedact;
    case ZQMainViewController::TakenMode::imageCorrection:
        return ZQPDFSubToolMode::scanImageCorrection;
    case ZQMainViewController::TakenMode::markEdit:
        break;
    }
    return ZQPDFSubToolMode::none;
}

bool takesBanners(ZQMainViewController::TakenMode mode)
{
    // The redaction banner belongs to redaction mode; the banners stay there.
    return mode != ZQMainViewController::TakenMode::redaction;
}

}  // namespace

void ZQMainViewController::beginTakenMode(TakenMode mode)
{
    if (m_modeRecord)
        return;
    ModeRecord record;
    record.mode = mode;
    record.sidebar = m_viewManager->pdfSideBarType();
    record.rightPane = m_viewManager->showRightSide();
    record.banners = m_alertTipArea && !m_alertTipArea->isHidden();
    record.toolMode = m_viewManager->toolMode();
    record.subTool = m_viewManager->subToolMode() == ownSubTool(mode) ? ZQPDFSubToolMode::none : m_viewManager->subToolMode();
    m_modeRecord = record;

    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    if (record.sidebar != ZQPDFSidebarType::none) {
        // Kept in the settings too, so that a restart in the middle of the mode finds it.
        store.setValue(kSidebarOriginalKey, qlonglong(record.sidebar));
        store.synchronize();
        m_viewManager->setPdfSideBarType(ZQPDFSidebarType::none);
        toggleCloseLeftSide();
    }
    reloadSideBar();
    if ((mode == TakenMode::crop || mode == TakenMode::imageCorrection) && !record.rightPane) {
        m_viewManager->setShowRightSide(true);
        refreshToolbarRightViewInfo();
    }
    if (takesBanners(mode) && m_alertTipArea)
        m_alertTipArea->hide();
}

void ZQMainViewController::endTakenMode(TakenMode mode, bool toolbarToo)
{
    if (!m_modeRecord || m_modeRecord->mode != mode)
        return;
    const ModeRecord record = *std::exchange(m_modeRecord, std::nullopt);

    if (toolbarToo) {
        m_viewManager->setToolMode(record.toolMode);
        m_viewManager->setSubToolMode(record.subTool);
    }
    if (mode == TakenMode::markEdit)
        m_viewManager->setEditType(ZQPDFEditModeType::none);

    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    const std::optional<int64_t> kept = userDefaultsInt(kSidebarOriginalKey);
    store.remove(kSidebarOriginalKey);
    store.synchronize();
    const int64_t sidebar = kept && *kept >= 0 && *kept <= 7 ? *kept : int64_t(record.sidebar);
    if (sidebar != 0) {
        m_viewManager->setPdfSideBarType(ZQPDFSidebarType(sidebar));
        toggleOpenLeftSideWithPdfSideBarType(sidebar);
    }
    reloadSideBar();

    if (!record.rightPane && m_viewManager->showRightSide() && !SettingsManager::sharedInstance().autoExpandPropertyPanel) {
        m_viewManager->setShowRightSide(false);
        refreshToolbarRightViewInfo();
    } else if (record.rightPane && !m_viewManager->showRightSide()) {
        m_viewManager->setShowRightSide(true);
        refreshToolbarRightViewInfo();
    }

    if (takesBanners(mode) && m_alertTipArea)
        m_alertTipArea->setVisible(record.banners);
    if (ZQNAlertTipViewController* banners = m_alertTipViewController.get()) {
        banners->reloadAllAlerts();
        banners->layoutAlerts();
    }

    if (ZQPDFToolbarController* bar = m_pdfToolbarController.get()) {
        if (toolbarToo)
            bar->resetSecondToolbarItems(m_viewManager->toolMode());
        bar->reloadToolbarStates();
    }
}
