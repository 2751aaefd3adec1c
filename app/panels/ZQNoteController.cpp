/*
 * Builds the colour and icon sections, fills them from the view's active annotations and writes
 * the user's choices back. reloadData gathers the text annotations into notes, and list() passes
 * that same set to the bulk setters, so a choice goes to the notes found by the last reload. A
 * colour or icon choice changes those notes first and then the stored default, which reloadData
 * shows again once no note is selected.
 */
#include "panels/ZQNoteController.h"
#include "panels/ZQPanelImages.h"

#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/extensions/TPDFTextAnnotationExtension.h"
#include "cards/ComponentCSelector.h"
#include "cards/ComponentCSelectorProperty.h"
#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"

#include <QEvent>

namespace {

// Buttons are 32 wide, so a step of 40 leaves a gap of 8 and seven of them end at 6 * 40 + 32 =
// 272, the width viewWillLayout tests.
constexpr int kItemStep = 40;

struct IconButton {
    const char* image;
    const char* toolTip;
};
// Must stay in the order of kIconTypes, since both are indexed by button: the sixth entry shows
// note_7 and stands for icon type 4.
constexpr IconButton kButtons[7] = {
    {"note_1", "Comment"}, {"note_2", "Note"},          {"note_3", "Key"},    {"note_4", "Help"},
    {"note_5", "Paragraph"}, {"note_7", "New Paragraph"}, {"note_6", "Insert"},
};

}  // namespace

ZQNoteController::ZQNoteController(QWidget* parent) : ZQPropertyPanel(ZQRightPanelKind::note, parent)
{
    colorBGView = addSection(localized("Color"), &colorLabel);
    colorGroup = addColorGroup(colorBGView);
    typeBGView = addSection(localized("Icon"), &typeLabel);
    auto* icons = new QWidget(typeBGView);
    // The buttons are placed by hand, without a layout, so this minimum is what reserves room for
    // a second row.
    icons->setMinimumHeight(2 * kItemStep);
    typeBGView->layout()->addWidget(icons);
    for (size_t i = 0; i < typeItems.size(); ++i) {
        auto* item = new ComponentCSelector(icons);
        item->setProperties(std::make_shared<ComponentCSelectorProperty>(
            ComponentSize::m, ComponentState::normal, true, std::nullopt,
            ZQPanelImages::image(QString::fromLatin1(kButtons[i].image)), std::nullopt, QString()));
        item->setTarget(this, [this](ComponentCSelector* sender) { selectItemClick(sender); });
        item->setToolTip(localized(kButtons[i].toolTip));
        item->setGeometry(int(i) * kItemStep, 0, 32, 32);
        typeItems[i] = item;
    }
    typeBGView->installEventFilter(this);
    // Needs typeItems filled, because it moves the seventh button.
    viewWillLayout();
    contentLayout()->addStretch();
}

ZQAnnotationList ZQNoteController::list() const
{
    return {notes.begin(), notes.end()};
}

void ZQNoteController::viewWillLayout()
{
    // At exactly 272 the last button still wraps to (0, 40); from 273 it sits at (240, 0).
    const bool oneRow = typeBGView->width() > 272;
    typeItemGTopConst = oneRow ? 0 : kItemStep;
    typeItemGLeftConst = oneRow ? 6 * kItemStep : 0;
    typeItems[6]->move(typeItemGLeftConst, typeItemGTopConst);
}

bool ZQNoteController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == typeBGView && event->type() == QEvent::Resize)
        viewWillLayout();
    return ZQPropertyPanel::eventFilter(watched, event);
}

void ZQNoteController::reloadData()
{
    ZQRightSidePanel::reloadData();
    if (!pdfView)
        return;
    // Cleared after the view check, so a reload without a view keeps the earlier notes.
    notes.clear();
    for (const auto& annotation : pdfView->activeAnnotations())
        if (auto note = std::dynamic_pointer_cast<TPDFTextAnnotation>(annotation))
            notes.push_back(note);
    annotations = list();
    showPalette(colorGroup, kPaletteKey);

    // Stays empty when the notes have different icons; an empty optional equals no icon type, so
    // no button is then shown pressed.
    std::optional<int64_t> icon;
    if (notes.empty()) {
        showColor(colorGroup, userDefaultsColor(QStringLiteral("SKAnchoredNoteColor")).value_or(QColor(255, 126, 126)),
                  false);
        icon = userDefaultsInt(kIconKey).value_or(0);
    } else {
        const auto& first = notes.front();
        showColor(colorGroup, first->color(), annotationsDiffer(annotations, AnnotationPropertyKind::color));
        if (!annotationsDiffer(annotations, AnnotationPropertyKind::iconType))
            icon = first->iconType();
    }
    for (size_t i = 0; i < typeItems.size(); ++i) {
        typeItems[i]->properties()->state = icon == kIconTypes[i] ? ComponentState::pressed : ComponentState::normal;
        typeItems[i]->reloadData();
    }
}

void ZQNoteController::selectItemClick(ComponentCSelector* sender)
{
    int64_t type = 0;
    for (size_t i = 0; i < typeItems.size(); ++i)
        if (typeItems[i] == sender)
            type = kIconTypes[i];
    // The closure keeps the type rather than the button, and calls list() when it runs, not when
    // the click arrives.
    performGated([this, type] {
        TPDFAnnotationBulkSetters::updateIconType(list(), pdfView, type);
        orlo::SettingsStore& store = orlo::SettingsStore::standard();
        store.setValue(kIconKey, qint64(type));
        store.synchronize();
        reloadData();
    });
}

void ZQNoteController::applyColor(ComponentCColorGroup*, const std::optional<QColor>& color, bool reload)
{
    TPDFAnnotationBulkSetters::updateColor(list(), pdfView, color);
    TPDFTextAnnotationExtension::updateDefaultColor(color);
    postToolbarColorChange();
    if (reload)
        reloadData();
}
