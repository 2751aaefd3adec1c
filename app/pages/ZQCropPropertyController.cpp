/*
 * Builds the crop panel and keeps its numbers, switches and Apply button in step with the
 * preview's selection. A typed number or a flipped switch changes the shared ZQCropManager state
 * and the preview's selection, then `reloadData` reads both back into the controls and the
 * delegate is told. Apply changes no page itself: it hands the request to the delegate, choosing
 * the call by the switches. The preview view, the original view and the delegate are set from
 * outside and may be null, in which case the steps that need them are skipped.
 */
#include "pages/ZQCropPropertyController.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentSwitch.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropManager.h"
#include "pdfview/ZQCropTools.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQPageRangeSelectView.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

using ZQCropPanelNumbers::Field;

namespace {

// The starting text, 100 for sizes and 0 for margins, stands only until `reloadData` has a preview
// page to take numbers from.
ComponentInputNumber* numberInput(QWidget* parent, QObject* delegate, bool size)
{
    auto* input = new ComponentInputNumber(parent);
    input->setProperties(std::make_shared<ComponentInputNumberProperty>(
        size ? ComponentTextAlignment::center : ComponentTextAlignment::left, ComponentSize::s, ComponentState::normal,
        false, false, false, false, std::nullopt, false, std::nullopt, 0, 1000, size ? "100" : "0", false,
        inputNumberValueType::integer, true));
    input->delegate = delegate;
    input->setMinimumSize(96, 32);
    input->reloadData();
    return input;
}

QLabel* heading(QWidget* parent, const char* key)
{
    auto* label = new QLabel(appLocalizedString(QString::fromLatin1(key)), parent);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

}  // namespace

// The widgets must exist before `reloadData`, which uses them unchecked. With no preview attached
// yet, this first call sets the switches and stops there.
ZQCropPropertyController::ZQCropPropertyController(QWidget* parent) : QWidget(parent)
{
    m_syncChangeBounds = ZQCropManager::syncChangeBounds();
    setupUI();
    reloadData();
}

void ZQCropPropertyController::setupUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading(this, "Auto-Crop White Margins"));
    // `target` refers to the member itself, so the pointer is stored where `switchAction` later
    // compares it with the sender.
    const auto switchRow = [&](const char* key, ComponentSwitch*& target) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(appLocalizedString(QString::fromLatin1(key)), this), 1);
        target = new ComponentSwitch(this);
        target->setProperties(std::make_shared<ComponentSwitchProperty>(ComponentSize::s, false, false, QString()));
        target->setFixedSize(36, 20);
        target->setTarget(this, [this](ComponentSwitch* sender) { switchAction(sender); });
        row->addWidget(target);
        layout->addLayout(row);
    };
    switchRow("Content-based Crop", separateSwitch);
    switchRow("Ratio Fixed Crop", autoSwitch);
    separateSwitch->setToolTip(appLocalizedString(QStringLiteral("Crop to fit the white space on each page.")));
    autoSwitch->setToolTip(appLocalizedString(QStringLiteral("Uniform crop ratio for all pages.")));

    layout->addWidget(heading(this, "Page Size"));
    auto* size = new QHBoxLayout;
    sizeWidthInput = numberInput(this, this, true);
    sizeHeightInput = numberInput(this, this, true);
    sizeSyncButton = new ComponentButton(this);
    sizeSyncButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::textGray, ComponentSize::xxs, ComponentState::normal, false, true, false, false,
        std::nullopt, ComponentLibrary::shared()->image(QStringLiteral("sync_Change_unlock")), true, QString()));
    sizeSyncButton->setFixedSize(24, 24);
    sizeSyncButton->setTarget(this, [this](ComponentButton*) { sizeSyncButtonClicked(); });
    size->addWidget(sizeWidthInput);
    size->addWidget(sizeSyncButton);
    size->addWidget(sizeHeightInput);
    layout->addLayout(size);

    layout->addWidget(heading(this, "Page Margins"));
    auto* margins = new QGridLayout;
    pageLeftInput = numberInput(this, this, false);
    pageTopInput = numberInput(this, this, false);
    pageRightInput = numberInput(this, this, false);
    pageBottomInput = numberInput(this, this, false);
    const std::pair<ComponentInputNumber*, const char*> marginInputs[] = {
        {pageLeftInput, "Left Margin"}, {pageTopInput, "Top Margin"},
        {pageRightInput, "Right Margin"}, {pageBottomInput, "Bottom Margin"}};
    int i = 0;
    for (const auto& [input, tip] : marginInputs) {
        input->setToolTip(appLocalizedString(QString::fromLatin1(tip)));
        // Two columns filled row by row: left and top in the first row, right and bottom in the
        // second.
        margins->addWidget(input, i / 2, i % 2);
        ++i;
    }
    layout->addLayout(margins);

    layout->addWidget(heading(this, "Page Range"));
    pangeRangeSelectView = BaseXibView::create<ZQPageRangeSelectView>();
    pangeRangeSelectView->setParent(this);
    pangeRangeSelectView->setMinimumHeight(32);
    layout->addWidget(pangeRangeSelectView);

    cropButton = new ComponentButton(this);
    cropButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::primary, ComponentSize::m, ComponentState::normal, true, false, false, false,
        appLocalizedString(QStringLiteral("Apply")), std::nullopt, false, QString()));
    cropButton->setMinimumHeight(32);
    cropButton->setTarget(this, [this](ComponentButton*) { cropAction(); });
    layout->addWidget(cropButton);
    layout->addStretch(1);
}

// Identifies an input by pointer, so an input added to the panel needs a branch here before its
// edits have any effect.
std::optional<Field> ZQCropPropertyController::fieldOf(const ComponentInputNumber* input) const
{
    if (input == sizeWidthInput)
        return Field::width;
    if (input == sizeHeightInput)
        return Field::height;
    if (input == pageLeftInput)
        return Field::left;
    if (input == pageRightInput)
        return Field::right;
    if (input == pageTopInput)
        return Field::top;
    if (input == pageBottomInput)
        return Field::bottom;
    return std::nullopt;
}

// Copies state into the controls and never writes to the selection or the manager, so it can
// follow any change. The switches are refreshed even when there is no preview page; everything
// after that needs one, and the controls otherwise keep their last values.
void ZQCropPropertyController::reloadData()
{
    const ZQCropManager& state = ZQCropManager::shared();
    separateSwitch->properties()->open = state.cropSeparateOn;
    autoSwitch->properties()->open = state.cropAutoOn;
    separateSwitch->reloadData();
    autoSwitch->reloadData();
    const auto page = pdfView ? pdfView->currentSelectionPage() : nullptr;
    if (!page)
        return;
    const QRectF bounds = page->bounds();
    const QRectF selection = pdfView->selectionRect();
    for (ComponentInputNumber* input :
         {sizeWidthInput, sizeHeightInput, pageLeftInput, pageRightInput, pageTopInput, pageBottomInput}) {
        // The dereference relies on `fieldOf` knowing each of the six inputs in this list.
        const auto number = ZQCropPanelNumbers::shown(*fieldOf(input), bounds.size(), selection);
        // The limit follows the page: a width of 595.28 gives 595 for width, left and right.
        input->properties()->maxSize = int(number.maximum);
        input->properties()->text = number.text;
        input->reloadData();
    }
    sizeSyncButton->properties()->state = m_syncChangeBounds ? ComponentState::pressed : ComponentState::normal;
    sizeSyncButton->reloadData();
    // The comparison is exact, so even a fraction of a point that the rounded numbers do not show
    // enables Apply.
    cropButton->properties()->isDisabled = !ZQCropPanelNumbers::applyEnabled(pageCropBounds, selection);
    cropButton->properties()->state = ComponentState::normal;
    cropButton->reloadData();
    pageBounds = bounds;
    sizeSyncButton->setToolTip(syncButtonToolTip());
}

QString ZQCropPropertyController::syncButtonToolTip() const
{
    return appLocalizedString(m_syncChangeBounds ? QStringLiteral("Click to Unclock") : QStringLiteral("Click to Lock"));
}

// Switching one on turns the other off through `setMode`, and switching it off returns to manual.
// The other switch's display catches up in the `reloadData` that `updateSelectionFromSwitches`
// runs.
void ZQCropPropertyController::switchAction(ComponentSwitch* sender)
{
    ZQCropManager& state = ZQCropManager::shared();
    if (sender == separateSwitch)
        state.setMode(sender->properties()->open ? ZQCropMode::contentBased : ZQCropMode::manual);
    else if (sender == autoSwitch)
        state.setMode(sender->properties()->open ? ZQCropMode::ratioFixed : ZQCropMode::manual);
    updateSelectionFromSwitches();
}

// Moves the preview's selection to fit the mode just set. In manual mode neither branch runs, so
// the selection stays where it was and only the display is refreshed. Nothing happens at all
// without a first preview page, since both boxes are placed on page index 0.
void ZQCropPropertyController::updateSelectionFromSwitches()
{
    const auto document = pdfView ? pdfView->document() : nullptr;
    const auto first = document ? document->pageAtIndex(0) : nullptr;
    if (!first)
        return;
    const ZQCropManager& state = ZQCropManager::shared();
    const auto original = originalPDFView ? originalPDFView->document() : nullptr;
    // Ratio-fixed needs the original document to measure the chosen pages; without it, the first
    // preview page's own content box is used instead.
    if (state.cropSeparateOn || (state.cropAutoOn && !original)) {
        pdfView->setAreaSelection(ZQCropTools::getPageForegroundBox(*first), 0);
    } else if (state.cropAutoOn) {
        const auto [numbers, current] = pangeRangeSelectView->selectedFileAttribute(original);
        // The range view gives one-based numbers, converted here to the indexes the box
        // calculation takes, so chooser numbers 2 and 3 become 1 and 2.
        const auto chosen = ZQCropping::chosenPageIndexes(std::vector<int64_t>(numbers.begin(), numbers.end()), current,
                                                          int64_t(originalPDFView->currentPageIndex()));
        // One box over the content of all chosen pages, measured in the original document but
        // shown on the preview's first page.
        pdfView->setAreaSelection(ZQCropTools::getDocumentPageForegroundBox(*original, chosen), 0);
    }
    pdfView->update();
    reloadData();
    // Told last, when the selection and the panel's controls already agree.
    if (delegate)
        delegate->zqCropControllerDidCropInfoUpdated(this);
}

// Applies one typed number to the selection. Text that does not parse counts as 0, so clearing the
// left margin moves the left edge to the page's edge while the right edge stays. An input that
// `fieldOf` does not know, or a preview without a page, leaves everything unchanged.
void ZQCropPropertyController::componentInputNumberDidValueChanged(ComponentInputNumber* input)
{
    const auto page = pdfView ? pdfView->currentSelectionPage() : nullptr;
    const auto field = fieldOf(input);
    if (!page || !field)
        return;
    const QRectF next = ZQCropPanelNumbers::selectionAfter(
        *field, ZQCropPanelNumbers::parsed(input->properties()->text), pdfView->selectionRect(), page->bounds().size(),
        m_syncChangeBounds);
    pdfView->setAreaSelection(next, pdfView->selectionPageIndex());
    pdfView->update();
    // Also puts the mode back to manual, so it has to run before `reloadData` for both switches to
    // show as off.
    ZQCropManager::shared().recordManualSelection(next);
    reloadData();
    if (delegate)
        delegate->zqCropControllerDidCropInfoUpdated(this);
}

// Flips the lock and saves it for later panels. The selection is not touched: the lock matters
// only when the next width or height is typed.
void ZQCropPropertyController::sizeSyncButtonClicked()
{
    m_syncChangeBounds = !m_syncChangeBounds;
    ZQCropManager::setSyncChangeBounds(m_syncChangeBounds);
    // Set here as well because `reloadData` returns before its own tooltip update when there is no
    // preview page.
    sizeSyncButton->setToolTip(syncButtonToolTip());
    reloadData();
}

void ZQCropPropertyController::cropAction()
{
    if (!delegate)
        return;
    // Read once for the two calls that take a rectangle; the content-based crop ignores it, as
    // each page uses its own content box.
    const QRectF r = pdfView ? pdfView->selectionRect() : QRectF(0, 0, 0, 0);
    const ZQCropManager& state = ZQCropManager::shared();
    // Both switches off means a manual crop of the selection. The range view is passed along
    // unread, so the delegate works out the pages at the moment of applying.
    if (state.cropSeparateOn)
        delegate->zqCropControllerDidCropSeparate(this, pangeRangeSelectView);
    else if (state.cropAutoOn)
        delegate->zqCropControllerDidCropAuto(this, pangeRangeSelectView, r);
    else
        delegate->zqCropControllerDidCrop(this, r, pangeRangeSelectView);
}
