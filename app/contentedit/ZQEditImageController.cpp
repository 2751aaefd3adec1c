/*
 * Shows the properties of the selected image areas and applies edits to them. reloadData takes the
 * selection from the page view, works out one common value per control or a dash, and locks
 * controls during cropping. Edits from the inputs, selects, slider and buttons run inside
 * performGated, act on the view and end in finish, which as a rule reloads so that the controls
 * show what the view now holds. The ratio lock is state of the panel alone and only shapes later
 * size edits.
 */
#include "contentedit/ZQEditImageController.h"

#include "contentedit/ZQAnalyticsManager.h"
#include "contentedit/ZQContentEditImages.h"
#include "contentedit/ZQEditAreaValues.h"
#include "controls/ComponentButton.h"
#include "editing/model/TPDFEditArea.h"
#include "menus/ComponentMenuitemProperty.h"
#include "navigation/ComponentEmpty.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "selects/ComponentSelectProperties.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQLocalNumbers.h"


#include <algorithm>

namespace {
const QString kDegree = QStringLiteral("°");
const QString kPercent = QStringLiteral("%");
}  // namespace

ZQEditImageController::ZQEditImageController(QWidget* parent) : ZQContentEditPanel(ZQRightPanelKind::editImage, parent)
{
    emptyView = new ComponentEmpty(this);
    emptyView->setMinimumHeight(200);
    m_column->addWidget(emptyView);
    contendView = new QWidget(this);
    m_column->addWidget(contendView);
    // The sections are built into the content view's own column.
    QVBoxLayout* outer = m_column;
    // m_column is pointed at the inner layout for the time of the build, so the sections hide and
    // show together with contendView. The outer column is kept aside and put back at the end.
    m_column = new QVBoxLayout(contendView);
    m_column->setContentsMargins(0, 0, 0, 0);

    sizeLabel = addCaption(QStringLiteral("Size"));
    QWidget* sizeRow = addRow();
    auto makeInput = [&](const char* icon) {
        auto* input = new ComponentInputNumber(sizeRow);
        input->setProperties(std::make_shared<ComponentInputNumberProperty>(
            ComponentTextAlignment::center, ComponentSize::s, ComponentState::normal, false, false, false, true,
            ZQContentEditImages::image(QString::fromLatin1(icon)), false, std::nullopt, 1, 1000, QStringLiteral("100"),
            false, inputNumberValueType::decimal, true));
        input->delegate = this;
        input->setFixedHeight(28);
        sizeRow->layout()->addWidget(input);
        return input;
    };
    sizeWidthInput = makeInput("w_icon");
    sizeSyncButton = addButton(sizeRow, componentButtonType::textGray, ComponentSize::xxs, QStringLiteral("sync_Change_unlock"),
                               std::nullopt, true, [this](ComponentButton*) { sizeSyncButtonClicked(); });
    // addButton takes a single image, so the one for the locked state is set afterwards and needs
    // its own reload to take effect.
    sizeSyncButton->properties()->propertyInfo->leftIcon_press = ZQContentEditImages::image(QStringLiteral("sync_Change_lock"));
    sizeSyncButton->reloadData();
    sizeHeightInput = makeInput("h_icon");

    rotateLabel = addCaption(QStringLiteral("Rotate & Flip"));
    QWidget* rotateRow = addRow();
    rotateSelect = addSelect(rotateRow, true, QStringLiteral("100"), kDegree, QStringLiteral("0123456789-"),
                             {"0°", "45°", "-45°", "90°", "-90°"});
    const auto clicked = [this](ComponentButton* sender) { buttonClicked(sender); };
    // The left turn shows the image named for the right turn and the other way round.
    rotateLeftButton = addButton(rotateRow, componentButtonType::textGray, ComponentSize::s,
                                 QStringLiteral("pageEdit_rotateRight"), std::nullopt, false, clicked);
    rotateRightButton = addButton(rotateRow, componentButtonType::textGray, ComponentSize::s,
                                  QStringLiteral("pageEdit_rotateLeft"), std::nullopt, false, clicked);
    flipVerticalButton = addButton(rotateRow, componentButtonType::textGray, ComponentSize::s, QStringLiteral("flipVertical"),
                                   std::nullopt, false, clicked);
    flipHorizontalButton = addButton(rotateRow, componentButtonType::textGray, ComponentSize::s,
                                     QStringLiteral("flipHorizontal"), std::nullopt, false, clicked);

    opacityLabel = addCaption(QStringLiteral("Opacity"));
    addOpacityRow(&opacitySlider, &opacitySelect, QStringLiteral("100"));

    QWidget* actions = addRow();
    const auto textButton = [&](const char* key, bool keepPressState) {
        return addButton(actions, componentButtonType::default_, ComponentSize::s, QString(),
                         appLocalizedString(QString::fromLatin1(key)), keepPressState, clicked);
    };
    cropButton = textButton("Crop", false);
    replaceButton = textButton("Replace", false);
    // Several pictures: the extract button moves up beside nothing else.
    QWidget* extractRow = addRow();
    extractButton = addButton(extractRow, componentButtonType::default_, ComponentSize::s, QString(),
                              appLocalizedString(QStringLiteral("Extract")), true, clicked);
    // QLayout has no addStretch, so the cast relies on addRow giving the row a box layout. Both
    // stretches are added after the buttons and take up the space that is left at the end of each
    // row.
    static_cast<QBoxLayout*>(extractRow->layout())->addStretch();
    static_cast<QBoxLayout*>(actions->layout())->addStretch();
    buildAlignment();
    // Restored before the last stretch, which therefore lies below the content view and not inside
    // it.
    m_column = outer;
    m_column->addStretch();
    // Has to come last: it touches every control made above, including the alignment section, and
    // through reloadData does the first fill.
    updateUI();
}

void ZQEditImageController::updateUI()
{
    sizeLabel->setText(appLocalizedString(QStringLiteral("Size")));
    rotateLabel->setText(appLocalizedString(QStringLiteral("Rotate & Flip")));
    opacityLabel->setText(appLocalizedString(QStringLiteral("Opacity")));
    for (QLabel* label : {sizeLabel, rotateLabel, opacityLabel})
        applyCaptionTheme(label);
    rotateLeftButton->setToolTip(appLocalizedString(QStringLiteral("Rotate Left")));
    rotateRightButton->setToolTip(appLocalizedString(QStringLiteral("Rotate Right")));
    flipVerticalButton->setToolTip(appLocalizedString(QStringLiteral("Flip Vertical")));
    flipHorizontalButton->setToolTip(appLocalizedString(QStringLiteral("Flip Horizontal")));
    emptyView->setProperties(std::make_shared<ComponentEmptyProperty>(
        componentEmptyType(9), ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
        appLocalizedString(QStringLiteral("Add Image")),
        appLocalizedString(QStringLiteral("Select an area on the page to insert the image.")), 108));
    // The crop text set here is provisional. The reloadData call at the end replaces it with
    // "Cancel Crop" if the view is in crop mode, so a language change during cropping keeps the
    // right label.
    for (auto [button, key] : {std::pair{cropButton, "Crop"}, std::pair{replaceButton, "Replace"},
                               std::pair{extractButton, "Extract"}}) {
        button->properties()->buttonText = appLocalizedString(QString::fromLatin1(key));
        button->reloadData();
    }
    updateSyncTip();
    reloadData();
}

void ZQEditImageController::reloadData()
{
    ZQRightSidePanel::reloadData();
    TPDFListView* view = pdfView;
    // Without a view the list is empty, which leads to the empty state below. Code further down
    // may use front() only because it tests the count first.
    areas = view ? view->selectedEditImageAreas() : TPDFEditAreaList{};
    const size_t n = areas.size();
    emptyView->setVisible(n == 0);
    contendView->setVisible(n > 0);
    cropButton->setVisible(n == 1);
    replaceButton->setVisible(n == 1);
    // The extract button's distance from the rotate section: 96 under crop and replace, 16 alone.
    cropButton->parentWidget()->setVisible(n == 1);
    alignmentBGView->setVisible(n >= 2);
    // False for exactly two areas, true from three on.
    if (n >= 2)
        setMultipleSelection(n != 2);

    // A value left unset means the areas disagree. Two pictures of 100 x 50 and 100 x 80 give
    // width 100 and no height, so the height input shows "-".
    std::optional<double> width, height, angle, opacity;
    if (n == 1) {
        width = areas.front()->bounds().width();
        height = areas.front()->bounds().height();
        if (view) {
            angle = view->imageRotations(areas)->front();
            // Kept between 0 and 1, so the select shows 0 to 100 and the slider gets a fraction in
            // its range.
            opacity = std::clamp(view->opacities(areas)->front(), 0.0, 1.0);
        }
    } else if (n >= 2) {
        const auto& first = areas.front();
        if (!editAreasDifferInWidth(areas))
            width = first->bounds().width();
        if (!editAreasDifferInHeight(areas))
            height = first->bounds().height();
        // The first area speaks for all once they agree within the tolerance, so the others may
        // differ from the number shown by up to 0.01.
        if (!imageAreasDifferInRotation(areas, view))
            angle = view->imageRotations({first})->front();
        if (!editAreasDifferInOpacity(areas, view))
            opacity = view->opacityOfEditArea(first);
    }
    const QString dash = QStringLiteral("-");
    for (auto [input, value] : {std::pair{sizeWidthInput, width}, std::pair{sizeHeightInput, height}}) {
        input->properties()->text = value ? localNumberText(*value, 1) : dash;
        // Tells the input that its dash stands for several values.
        input->properties()->multiState = !value;
    }
    // The same test decides in buttonClicked whether the crop button enters or leaves crop mode,
    // so the label and the action agree.
    const bool cropping = view && view->isEditImage();
    // Crop mode leaves only the crop button working.
    sizeWidthInput->properties()->isDisabled = cropping;
    sizeHeightInput->properties()->isDisabled = cropping;
    sizeWidthInput->reloadData();
    sizeHeightInput->reloadData();
    for (ComponentButton* button : {sizeSyncButton, rotateLeftButton, rotateRightButton, flipVerticalButton,
                                    flipHorizontalButton, replaceButton, extractButton}) {
        button->properties()->isDisabled = cropping;
        // isDisabled only reaches the button at the reloadData loop further down; setEnabled makes
        // Qt stop delivering clicks at once. Both must follow the crop state, or a button could
        // look one way and act another.
        button->setEnabled(!cropping);
    }
    rotateSelect->properties()->isDisabled = cropping;
    opacitySelect->properties()->isDisabled = cropping;
    opacitySlider->properties()->isDisabled = cropping;
    for (QWidget* control : std::initializer_list<QWidget*>{rotateSelect, opacitySlider, opacitySelect})
        control->setEnabled(!cropping);
    // The lock is written back from the field on each reload, so the button cannot drift from what
    // changeSize will do.
    sizeSyncButton->properties()->state = syncChangeBounds ? ComponentState::pressed : ComponentState::normal;
    rotateSelect->properties()->text = angle ? localNumberText(*angle, 0) : dash;
    rotateSelect->reloadData();
    // Opacity is a fraction in the view and a percentage in the select: 0.35 is shown as 35.
    opacitySelect->properties()->text = opacity ? localNumberText(*opacity * 100, 0) : dash;
    // The slider has no dash to show, so mixed opacities put it at 0 while the select beside it
    // shows "-".
    opacitySlider->properties()->percent = opacity.value_or(0);
    opacitySelect->reloadData();
    opacitySlider->reloadData();
    cropButton->properties()->buttonText =
        appLocalizedString(cropping ? QStringLiteral("Cancel Crop") : QStringLiteral("Crop"));
    for (ComponentButton* button : {sizeSyncButton, rotateLeftButton, rotateRightButton, flipVerticalButton,
                                    flipHorizontalButton, cropButton, replaceButton, extractButton})
        button->reloadData();
    updateSyncTip();
}

void ZQEditImageController::updateSyncTip()
{
    sizeSyncButton->setToolTip(appLocalizedString(syncChangeBounds ? QStringLiteral("Click to Unclock")
                                                                   : QStringLiteral("Click to Lock")));
}

// Last step of an edit. The analytics event is sent whether or not the controls are refreshed, so
// a path that changes nothing but still gets here is counted too.
void ZQEditImageController::finish(bool refresh)
{
    if (refresh)
        reloadData();
    ZQAnalyticsManager::manager().trackEditImageEvent();
}

// Runs without performGated, since it changes only the panel and not the document. Existing bounds
// stay as they are until the next size edit.
void ZQEditImageController::sizeSyncButtonClicked()
{
    syncChangeBounds = !syncChangeBounds;
    sizeSyncButton->properties()->state = syncChangeBounds ? ComponentState::pressed : ComponentState::normal;
    sizeSyncButton->reloadData();
    updateSyncTip();
}

// Example with the lock on and a page 600 wide: an area at x 100, y 50, sized 200 x 100, is given
// width 300. The height becomes 100 * 300 / 200 = 150 and x becomes 100 - 50 = 50, so the centre
// stays at 200.
QRectF ZQEditImageController::resizedBounds(const QRectF& bounds, const QSizeF& page, bool width, double value,
                                            bool keepRatio)
{
    const double x = bounds.x(), y = bounds.y(), w = bounds.width(), h = bounds.height();
    if (width) {
        // Cut to the page before the ratio is applied, so the other side follows the width really
        // used. On a page 600 wide, asking for 900 makes a 200 x 100 area 600 x 300.
        const double w2 = std::min(value, page.width());
        // An area of no width has no ratio; the height is set to 0 instead of dividing by zero.
        const double h2 = keepRatio ? (w == 0 ? 0 : h * w2 / w) : h;
        double x2 = std::max(0.0, x - (w2 - w) / 2);
        // The order of the two limits is sound because w2 is at most the page width, so this one
        // is never negative. An area at x 500 going from 80 to 160 on a 600 page gets 460 first
        // and 440 here.
        x2 = std::min(x2, page.width() - w2);
        // y is passed on unchanged, so a height that follows the ratio grows or shrinks from that
        // edge and not from the centre.
        return {x2, y, w2, h2};
    }
    // The same steps with the axes exchanged. On a page 800 high, an area at y 700 going from 50
    // to 200 gets 625 first and then 600.
    const double h2 = std::min(value, page.height());
    const double w2 = keepRatio ? (h == 0 ? 0 : w * h2 / h) : w;
    double y2 = std::max(0.0, y - (h2 - h) / 2);
    y2 = std::min(y2, page.height() - h2);
    return {x, y2, w2, h2};
}

// A typed number gives all selected areas the same side, while a step works from each area's own
// side. Widths 100 and 140 stepped up become 101 and 141, so a mixed selection stays mixed.
void ZQEditImageController::changeSize(ComponentInputNumber* input, Step step)
{
    performGated([this, input, step] {
        // Tested inside the gated action, so it judges the panel as it is when the edit really
        // runs.
        if (areas.empty() || !pdfView || (input != sizeWidthInput && input != sizeHeightInput))
            return;
        const bool width = input == sizeWidthInput;
        // A typed text that is no number (or 0) leaves every area as it is.
        const std::optional<double> typed = numberInText(input->properties()->text, QString());
        // Asks the view for the selection again instead of using the areas field, which is only as
        // fresh as the last reloadData.
        for (const auto& area : pdfView->selectedEditImageAreas()) {
            const QRectF bounds = area->bounds();
            const double own = width ? bounds.width() : bounds.height();
            const std::optional<double> value = step == Step::typed ? typed : own + (step == Step::up ? 1 : -1);
            const std::shared_ptr<TPDFPage> page = area->page();
            // Also stops a step down that would reach zero: a side of 1 or less stays as it is.
            // Skipping comes before the updating flag is raised, so no path leaves the flag set.
            if (!value || *value <= 0 || !page)
                continue;
            // The flag encloses just this one bounds change and is lowered right after it; keep
            // the two calls paired.
            pdfView->setEditAreaBoundUpdating(true);
            pdfView->setBoundsEditArea(area, resizedBounds(bounds, page->bounds().size(), width, *value, syncChangeBounds));
            pdfView->setEditAreaBoundUpdating(false);
        }
        // Reloads even when every area was skipped, so a rejected text is replaced by the real
        // size.
        finish(true);
    });
}

void ZQEditImageController::componentInputNumberDidFinishEditing(ComponentInputNumber* input) { changeSize(input, Step::typed); }
void ZQEditImageController::componentInputNumberDidIncrease(ComponentInputNumber* input) { changeSize(input, Step::up); }
void ZQEditImageController::componentInputNumberDidDecrease(ComponentInputNumber* input) { changeSize(input, Step::down); }

void ZQEditImageController::applyAngleOrOpacity(ComponentSelect* select, bool typed)
{
    (void)typed;
    // A menu pick and a typed text share this path, since both leave their text in the select's
    // properties and it is read back from there.
    performGated([this, select] {
        const std::optional<QString> text = select->properties()->text;
        // Nothing was read, so nothing is refreshed.
        if (!text)
            return finish(false);
        // "-" (mixed) or any text that is no number changes nothing; the refresh shows the value.
        if (select == opacitySelect) {
            // The percent sign is optional in effect only for the parser; the number is divided
            // and limited here, so 35 becomes 0.35 and 150 becomes 1.
            if (const auto percent = numberInText(*text, kPercent); percent && pdfView)
                for (const auto& area : pdfView->editingAreas())
                    pdfView->setOpacityEditArea(area, std::clamp(*percent / 100, 0.0, 1.0));
        } else if (select == rotateSelect) {
            // The sign is turned on the way to the view: entering 45 passes -45.
            if (const auto angle = numberInText(*text, kDegree); angle && pdfView)
                pdfView->setSelectedImagesRotation(-*angle);
        }
        finish(true);
    });
}

void ZQEditImageController::componentSelectDidSelectWithView(ComponentSelect* select,
                                                             std::shared_ptr<ComponentMenuitemProperty> item)
{
    // A pick without an item keeps the text already there, which is then applied again.
    if (item)
        select->properties()->text = item->text;
    applyAngleOrOpacity(select, false);
}

void ZQEditImageController::componentSelectTextDidEndEditing(ComponentSelect* select) { applyAngleOrOpacity(select, true); }

void ZQEditImageController::componentSliderDidUpdate(ComponentSlider* slider)
{
    performGated([this, slider] {
        // The slider's percent is already a fraction, as reloadData fills it, so unlike the
        // select's text it is not divided by 100.
        if (pdfView)
            for (const auto& area : pdfView->editingAreas())
                pdfView->setOpacityEditArea(area, slider->properties()->percent);
        finish(true);
    });
}

// One handler serves all these buttons and tells them apart by pointer, so a new button needs a
// branch here as well as the shared callback.
void ZQEditImageController::buttonClicked(ComponentButton* sender)
{
    performGated([this, sender] {
        if (sender == extractButton) {
            // The format menu; the button stays pressed while it is open.
            showMenu(groupView, extractButton,
                     {appLocalizedString(QStringLiteral("jpg")), appLocalizedString(QStringLiteral("png")),
                      appLocalizedString(QStringLiteral("pdf"))},
                     {QStringLiteral("export_jpg_Key"), QStringLiteral("export_png_Key"), QStringLiteral("export_pdf_Key")});
            // Opening the menu is all this click does; the export itself follows in menuChoice
            // once a format is picked.
            return finish(true);
        }
        if (pdfView) {
            TPDFListView& view = *pdfView;
            // Turns are applied to each area separately, with a positive quarter for left and a
            // negative one for right. Flips and replace act on the whole selection in a single
            // call.
            if (sender == rotateLeftButton || sender == rotateRightButton)
                for (const auto& area : view.selectedEditImageAreas())
                    view.rotateWithEditImageArea(area, sender == rotateLeftButton ? 90 : -90);
            else if (sender == flipVerticalButton)
                view.flipSelectedImagesVertically();
            else if (sender == flipHorizontalButton)
                view.flipSelectedImagesHorizontally();
            else if (sender == cropButton)
                view.isEditImage() ? view.exitCropMode() : view.enterCropMode();
            else if (sender == replaceButton)
                view.replaceSelectedImages();
        }
        // Comes after the action because entering or leaving crop mode changes the crop label and
        // which controls are enabled.
        finish(true);
    });
}

// Picks from a menu other than the format menu are ignored here.
void ZQEditImageController::menuChoice(ComponentGroup* group, const QString& identifier)
{
    if (group == groupView)
        extractFormatChosen(identifier);
}

void ZQEditImageController::componentGroupDidDismiss(ComponentGroup* group)
{
    if (group != groupView)
        return;
    extractButton->properties()->state = ComponentState::normal;
    extractButton->reloadData();
}

void ZQEditImageController::extractFormatChosen(const QString& identifier)
{
    // The position of the key selects the format at the same position in the list below, so both
    // lists must keep one order. An unknown key gives -1 and nothing is extracted.
    static const QStringList kFormats{"export_jpg_Key", "export_png_Key", "export_pdf_Key"};
    const qsizetype index = kFormats.indexOf(identifier);
    if (index >= 0 && pdfView)
        pdfView->extractSelectedImages(QStringList{"jpg", "png", "pdf"}[index]);
}

