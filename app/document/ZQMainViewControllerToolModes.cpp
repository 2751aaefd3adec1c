// The translation of the toolbar's mode and sub-tool into the page view's tool mode and
// annotation type, and what each mode starts besides.

#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQNAlertTipViewController.h"

#include "annotations/defaults/CAnnotationType.h"
#include "contentedit/ZQContentEditCallbacks.h"
#include "document/TPDFDocument.h"
#include "pages/ZQCropManager.h"
#include "pages/ZQCropModeHost.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "preferences/ZQPDFViewManager.h"

#include <QTimer>

#include <map>

namespace {

// The page view's tool modes this translation sets.
enum : int64_t {
    kToolNone = 0,
    kToolAnnotate = 4,
    kToolForm = 6,
    kToolContentEditing = 7,
    kToolLink = 8,
    kToolRedact = 9,
    kToolSignatureField = 11,
    kToolTextArea = 12,
    kToolCrop = 13,
    kToolImageCorrection = 14,
};

// The page view's type of a digital-signature field being placed.
constexpr int64_t kDigitalSignatureFieldType = 209;

// The guides of the modes.
enum : int64_t { kGuideAIToolsItem = 6, kGuideConvert = 11, kGuideEditPDF = 14, kGuideProtect = 17, kGuideTools = 18 };

constexpr int kModeGuideDelayMs = 350;
constexpr int kContentRedrawDelayMs = 100;

// Sub-tool to annotation type, for the markup, form and fill modes; a sub-tool not listed leaves
// the type as it is.
const std::map<int64_t, int64_t>& annotationTypes(ZQPDFToolsMode mode)
{
    static const std::map<int64_t, int64_t> markup = {{1, 8},  {2, 9},  {3, 10}, {4, 11}, {5, 3},   {6, 1},  {7, 14},
                                                      {8, 16}, {9, 6},  {10, 7}, {11, 5}, {12, 4},  {14, 12}, {15, 13}};
    static const std::map<int64_t, int64_t> form = {{0, 0},    {20, 102}, {21, 101}, {22, 100},
                                                    {23, 104}, {24, 103}, {25, 105}, {26, 106}};
    static const std::map<int64_t, int64_t> fill = {{27, 202}, {28, 201}, {29, 203}, {30, 204},
                                                    {31, 205}, {32, 207}, {33, 13}};
    static const std::map<int64_t, int64_t> none;
    switch (mode) {
    case ZQPDFToolsMode::markup:
        return markup;
    case ZQPDFToolsMode::form:
        return form;
    case ZQPDFToolsMode::fill:
        return fill;
    default:
        return none;
    }
}

void setTypeFor(TPDFListView& view, ZQPDFToolsMode mode, int64_t subTool)
{
    const auto& types = annotationTypes(mode);
    if (const auto found = types.find(subTool); found != types.end())
        view.setAnnotationType(found->second);
}

}  // namespace

void ZQMainViewController::updatePDFViewAnnotationMode()
{
    TPDFListView* view = listView();
    if (!view)
        return;
    const ZQPDFToolsMode mode = m_viewManager->toolMode();
    const int64_t subTool = int64_t(m_viewManager->subToolMode());
    const int64_t previous = view->toolMode();
    view->setHidden(false);
    // A mode left by choosing another gives back what it took; the toolbar keeps the choice.
    if (mode != ZQPDFToolsMode::edit || ZQPDFSubToolMode(subTool) != ZQPDFSubToolMode::editCrop) {
        ZQCropModeHost::leave(*view);
        endTakenMode(TakenMode::crop, false);
    }
    if (mode != ZQPDFToolsMode::protect || ZQPDFSubToolMode(subTool) != ZQPDFSubToolMode::protectRedact)
        endTakenMode(TakenMode::redaction, false);
    if (m_imageCorrectionController
        && (mode != ZQPDFToolsMode::scan || ZQPDFSubToolMode(subTool) != ZQPDFSubToolMode::scanImageCorrection))
        removeImageCorrectionController(false);

    switch (mode) {
    case ZQPDFToolsMode::none:
        view->setToolMode(kToolNone);
        view->setAnnotationType(0);
        break;
    case ZQPDFToolsMode::markup:
        if (subTool == 0) {
            view->setToolMode(kToolNone);
            view->setAnnotationType(0);
        } else if (subTool == int64_t(ZQPDFSubToolMode::measure)) {
            view->setToolMode(kToolAnnotate);
            view->setAnnotationType(userDefaultsInt(kMeasureTypeKey).value_or(kCAnnotationTypeMeasureDistance));
            refreshMeasureInfo();
        } else {
            view->setToolMode(kToolAnnotate);
            setTypeFor(*view, mode, subTool);
        }
        break;
    case ZQPDFToolsMode::pageEdit:
        if (subTool == 0)
            view->setAnnotationType(0);
        break;
    case ZQPDFToolsMode::edit: {
        const auto enterContentEditing = [&] {
            if (view->toolMode() != kToolContentEditing)
                view->setToolMode(kToolContentEditing);
            if (ZQContentEditCallbacks* editing = contentEditing())
                editing->beginContentEditing();
        };
        switch (ZQPDFSubToolMode(subTool)) {
        case ZQPDFSubToolMode::none:
            if (m_document && !m_document->allowsDocumentChanges()) {
                // A document that may not be changed is not edited; what was selected is let go.
                if (!view->activeAnnotations().empty()) {
                    view->updateActiveAnnotations({});
                    view->setNeedsDisplayAnnotationViewForVisiblePages();
                }
                break;
            }
            enterContentEditing();
            view->setShouAddEditAreaType(0);
            QTimer::singleShot(kContentRedrawDelayMs, m_deferred.get(), [this] {
                if (TPDFListView* shown = listView())
                    shown->setNeedsDisplayForVisiblePages();
            });
            view->undoManager().removeAllActions();
            break;
        case ZQPDFSubToolMode::editText:
        case ZQPDFSubToolMode::editImage:
            enterContentEditing();
            // A press on the page then draws a new text or picture area.
            view->setShouAddEditAreaType(ZQPDFSubToolMode(subTool) == ZQPDFSubToolMode::editText ? 1 : 2);
            view->undoManager().removeAllActions();
            break;
        case ZQPDFSubToolMode::editLink:
            view->setToolMode(kToolLink);
            view->setAnnotationType(kCAnnotationTypeLink);
            break;
        case ZQPDFSubToolMode::editCrop: {
            // The crop editor takes the page view's place.
            const bool entering = !ZQCropModeHost::controllerBeside(*view);
            if (entering)
                beginTakenMode(TakenMode::crop);
            view->setHidden(true);
            view->setToolMode(kToolCrop);
            // Exit and Escape bring the page view back as it is, crops applied and undoable:
            // edit mode's own entry would start content editing and clear the undo history.
            const auto leaveCrop = [this](TPDFListView& shown) {
                ZQCropModeHost::leave(shown);
                shown.setToolMode(kToolNone);
                shown.setHidden(false);
                m_viewManager->setSubToolMode(ZQPDFSubToolMode::none);
                endTakenMode(TakenMode::crop, true);
            };
            const std::weak_ptr<bool> alive = m_alive;
            ZQCropModeHost::enter(
                *view,
                [this, leaveCrop, alive] {
                    if (TPDFListView* shown = alive.lock() ? listView() : nullptr)
                        leaveCrop(*shown);
                },
                [this, alive](const std::vector<int64_t>& chosen, const QRectF& rect) {
                    if (alive.expired())
                        return;
                    // The ratio-fixed switch still on: the selection is the automatic one (a
                    // change of it turns the panel back to manual), so the white margins go,
                    // every page keeping one size over its own content.
                    if (ZQCropManager::shared().cropAutoOn) {
                        cropWhiteMarginsWithProgress(chosen);
                        return;
                    }
                    // The crop's undo step is its count: counted now, and taken back by Undo.
                    if (autoCropPagesAtIndexs(chosen, rect))
                        if (TPDFListView* shown = listView())
                            shown->undoManager().closeEventGroupNow();
                });
            if (!ZQCropModeHost::controllerBeside(*view)) {
                // No preview (no page to show): the tab is given back as it was, not left blank.
                leaveCrop(*view);
                break;
            }
            // The crop panel is tied to the preview that is there now.
            if (entering)
                refreshRightSide();
            break;
        }
        default:
            break;
        }
        const int64_t editor = int64_t(m_viewManager->editType());
        if (editor >= 1 && editor <= 4) {
            // A document-mark editor shows its own preview instead; the watermark and background
            // editors lie over the whole tab.
            view->setHidden(true);
            view->setToolMode(kToolNone);
            enterMarkEditMode();
        } else if (m_markEditMode) {
            leaveMarkEditMode();
        }
        if (subTool == 0 && previous != kToolContentEditing)
            showGuideInfoWindow(kGuideEditPDF);
        break;
    }
    case ZQPDFToolsMode::form:
        view->setToolMode(kToolForm);
        setTypeFor(*view, mode, subTool);
        break;
    case ZQPDFToolsMode::fill:
        if (subTool == 0) {
            view->setToolMode(kToolNone);
        } else {
            view->setToolMode(kToolAnnotate);
            setTypeFor(*view, mode, subTool);
        }
        break;
    case ZQPDFToolsMode::convert:
        view->setToolMode(kToolNone);
        if (subTool == 0)
            showGuideInfoWindow(kGuideConvert);
        break;
    case ZQPDFToolsMode::protect:
        view->setToolMode(kToolNone);
        if (subTool == int64_t(ZQPDFSubToolMode::protectDigitalSign)) {
            view->setAnnotationType(kDigitalSignatureFieldType);
            view->setToolMode(kToolSignatureField);
            showDigitalSignatureFieldHint();
        } else if (subTool == int64_t(ZQPDFSubToolMode::protectRedact)) {
            if (!m_modeRecord)
                enterRedactionMode();
            view->setAnnotationType(kCAnnotationTypeRedact);
            view->setToolMode(kToolRedact);
        }
        break;
    case ZQPDFToolsMode::tools:
        view->setToolMode(subTool == int64_t(ZQPDFSubToolMode::toolsExtractText) ? kToolTextArea : kToolNone);
        if (subTool == int64_t(ZQPDFSubToolMode::toolsExtractText))
            showExtractTextTip();
        break;
    case ZQPDFToolsMode::scan:
        refreshImageEnhancementItem();
        view->setToolMode(subTool == int64_t(ZQPDFSubToolMode::scanImageCorrection) ? kToolImageCorrection
                          : subTool == int64_t(ZQPDFSubToolMode::scanExtractText)   ? kToolTextArea
                                                                                      : kToolNone);
        if (subTool == int64_t(ZQPDFSubToolMode::scanExtractText))
            showExtractTextTip();
        // Image correction's mode stands in the page view's place while it is on.
        if (subTool == int64_t(ZQPDFSubToolMode::scanImageCorrection)) {
            if (m_imageCorrectionController)
                view->setHidden(true);
            else if (!m_modeRecord)
                afterStartImageCorrection();
        }
        break;
    }

    // Leaving content editing commits every edit before the mode ends.
    if (previous == kToolContentEditing && view->toolMode() != kToolContentEditing)
        if (ZQContentEditCallbacks* editing = contentEditing())
            editing->endContentEditing();

    // The scanned-page banner is offered while a markup or editing tool is chosen; closed by the
    // user in markup, it comes back there only while it is still up.
    const bool toolChosen = subTool != 0;
    if (mode == ZQPDFToolsMode::edit) {
        if (toolChosen)
            showOCREditAlert();
        else if (previous != kToolContentEditing)
            closeOCREditAlert();
    } else if (mode == ZQPDFToolsMode::markup) {
        const ZQNAlertTipViewController* banners = m_alertTipViewController.get();
        const bool offered = toolChosen || previous == kToolAnnotate;
        const bool stillUp = banners && banners->OCRComponentAlert && banners->OCRComponentAlert->parentWidget()
                             && banners->OCRComponentAlert->isVisible();
        if (offered && banners && (banners->isInitiativeShowMarkupOCRAlert || stillUp))
            showOCREditAlert();
        else
            closeOCREditAlert();
    } else {
        closeOCREditAlert();
    }

    if (mode == ZQPDFToolsMode::protect)
        QTimer::singleShot(kModeGuideDelayMs, m_deferred.get(), [this] { showProtectGuideIfIdle(); });
    else if (mode == ZQPDFToolsMode::tools)
        QTimer::singleShot(kModeGuideDelayMs, m_deferred.get(), [this] { showToolsGuideIfIdle(); });
}

void ZQMainViewController::toolbarViewModeChanged()
{
    updatePDFViewAnnotationMode();
    const ZQPDFToolsMode mode = m_viewManager->toolMode();
    // The measurement windows stay while a measurement is chosen, and through markup mode.
    const bool measuring = m_viewManager->subToolMode() == ZQPDFSubToolMode::measure;
    if (mode == ZQPDFToolsMode::markup)
        return;
    if (!measuring)
        hideMeasureFloatingWindows();
}

void ZQMainViewController::updatePDFViewToolsType(int64_t type)
{
    m_viewManager->setViewToolsType(ZQPDFViewToolsType(type));
}

void ZQMainViewController::showProtectGuideIfIdle()
{
    if (m_viewManager->toolMode() == ZQPDFToolsMode::protect && m_viewManager->subToolMode() == ZQPDFSubToolMode::none)
        showGuideInfoWindow(kGuideProtect);
}

void ZQMainViewController::showToolsGuideIfIdle()
{
    if (m_viewManager->toolMode() != ZQPDFToolsMode::tools || m_viewManager->subToolMode() != ZQPDFSubToolMode::none)
        return;
    // Once compare has been introduced, the next visit to the tools introduces the AI tools.
    showGuideInfoWindow(ZQGuideInfoWindowController::availableShow(kGuideTools) ? kGuideTools : kGuideAIToolsItem);
}

void ZQMainViewController::showDigitalSignatureFieldHint()
{
    showHintUntilDeclined(kDigitalSignatureKey,
                          appLocalizedString(QStringLiteral(
                              "Using your mouse, click and drag to draw the area where you would like the signature to "
                              "appear. Once you finish dragging out the desired area, you will be taken to the next step "
                              "of the signing process.")));
}

void ZQMainViewController::showHintUntilDeclined(const QString& key, const QString& message, const QString& informativeText)
{
    if (orlo::SettingsStore::standard().contains(key))
        return;
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Informational;
    alert.message = message;
    alert.informativeText = informativeText;
    alert.buttons = {appLocalizedString(QStringLiteral("OK"))};
    alert.suppressionTitle = appLocalizedString(QStringLiteral("Do not show this message again"));
    alert.suppressionAnswer = [key](bool suppressed) {
        if (!suppressed)
            return;
        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
        settings.setValue(key, QStringLiteral("YES"));
        settings.synchronize();
    };
    orlo::DocumentController::shared().prompts().runAlert(myDocument().get(), alert, [](int) {});
}

void ZQMainViewController::showExtractTextTip()
{
    // After the toolbar's own reports of the change.
    const std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(0, m_deferred.get(), [this, alive] {
        if (!alive.expired())
            showOCRToolAlert(QStringLiteral("Drag to select the area with text, then click [Extract]"));
    });
}
