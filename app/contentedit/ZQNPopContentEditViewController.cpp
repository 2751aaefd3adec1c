/*
 * Builds the strip of controls for a content-editing selection, shows the panel that fits its kind
 * and turns clicks into calls on the list view. reloadData takes the kind from editContentPopMode,
 * lays out the panel and, for text, reads colour, style, font and size back from the view. Many
 * commands first pass through guarded, which may hold them back and run them again later, then
 * change the view and call updatePDFViewCallback. The pop-up lists are made on first use and
 * report their choice to componentGroupDidSelect by row number.
 */
#include "contentedit/ZQNPopContentEditViewController.h"

#include "contentedit/ZQAnalyticsManager.h"
#include "contentedit/ZQContentEditImages.h"
#include "panels/ZQPanelValues.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQPopToolbarFrame.h"
#include "widgets/ZQSharedPanels.h"

#include "cards/ComponentCSelector.h"
#include "controls/ComponentButton.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelectProperties.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQShortcutText.h"

#include <QApplication>
#include <QHBoxLayout>

namespace {

constexpr int kListWidth = 72;
constexpr int kListRowHeight = 36;

QPointer<ZQNPopContentEditViewController>& sharedInstance()
{
    static QPointer<ZQNPopContentEditViewController> instance;
    return instance;
}

std::shared_ptr<ComponentButtonProperty> iconButtonRecord(const QString& icon, bool keepPress)
{
    return std::make_shared<ComponentButtonProperty>(componentButtonType::textGray, ComponentSize::s,
                                                     ComponentState::normal, false, true, false, false, std::nullopt,
                                                     ZQContentEditImages::image(icon), keepPress, QString());
}

std::shared_ptr<ComponentCSelectorProperty> selectorRecord(const QString& icon)
{
    return std::make_shared<ComponentCSelectorProperty>(ComponentSize::m, ComponentState::normal, true, std::nullopt,
                                                        ZQContentEditImages::image(icon), std::nullopt, QString());
}

std::shared_ptr<ComponentMenuitemProperty> menuItem(const QString& text, const QString& identifier)
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, std::nullopt, text, identifier,
                                                       QVariant());
}

// Both kinds share textPopView, so reloadData reads the font state for either of them.
bool isTextKind(EditContentPopType type)
{
    return type == EditContentPopType::text || type == EditContentPopType::multiText;
}

}  // namespace

ZQNPopContentEditViewController* ZQNPopContentEditViewController::shared()
{
    QPointer<ZQNPopContentEditViewController>& instance = sharedInstance();
    if (!instance) {
        instance = new ZQNPopContentEditViewController;
        // Its widgets must go while the application still runs.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, instance, [] { releaseShared(); });
    }
    return instance;
}

void ZQNPopContentEditViewController::releaseShared()
{
    // At quit this can run twice, from this class's own connection and from the toolbar frame's
    // releaseShared; the second time the QPointer is null and delete does nothing.
    delete sharedInstance().data();
}

ZQNPopContentEditViewController::ZQNPopContentEditViewController(QObject* parent) : ZQNBaseViewController(parent) {}

ZQNPopContentEditViewController::~ZQNPopContentEditViewController()
{
    // The pop-up lists are windows of their own.
    for (QPointer<ComponentGroup>* list : {&extractGroupView, &fontPopover, &ObjectPopover})
        if (*list) {
            (*list)->removeGroupView();
            // Asks the QPointer again after removeGroupView: had that call deleted the list, the
            // pointer would be null here and delete would do nothing.
            delete list->data();
        }
}

// Makes the widgets and groups them into four panels, one of which is shown at a time. Icons,
// records and click targets come later from initContentView and the per-kind update methods, so
// properties() must not be relied on straight after this.
QWidget* ZQNPopContentEditViewController::loadView()
{
    const ZQPopToolbarParts parts = makePopToolbarParts();
    QWidget* root = parts.root;
    contentBox = parts.contentBox;
    operationBox = parts.operationBox;
    paneBox = parts.paneBox;
    lineBox = parts.lineBox;
    paneSelectorItem = parts.paneSelector;

    // The components take the size their owner gives them.
    fontColorItem = new ComponentCColorItem;
    fontColorItem->setFixedSize(24, 24);
    fontNameSelect = new ComponentSelect;
    fontNameSelect->setFixedSize(140, 28);
    fontBoldSelectorItem = new ComponentCSelector;
    fontBoldSelectorItem->setFixedSize(28, 28);
    fontItalicSelectorItem = new ComponentCSelector;
    fontItalicSelectorItem->setFixedSize(28, 28);
    // The buttons need no size here, because setButton fixes them at 28 by 28.
    fontSizeZoomOutButton = new ComponentButton;
    fontSizeZoomInButton = new ComponentButton;
    fontAlightButton = new ComponentButton;
    textPopView = popToolbarPanel(operationBox, {fontColorItem, fontNameSelect, fontBoldSelectorItem,
                                                 fontItalicSelectorItem, fontSizeZoomOutButton, fontSizeZoomInButton,
                                                 fontAlightButton});
    rotaLeftButton = new ComponentButton;
    rotaRightButton = new ComponentButton;
    horizontalMirrorButton = new ComponentButton;
    verticalMirrorButton = new ComponentButton;
    cropButton = new ComponentButton;
    replaceButton = new ComponentButton;
    extractButton = new ComponentButton;
    imagePopView = popToolbarPanel(operationBox, {rotaLeftButton, rotaRightButton, horizontalMirrorButton,
                                                  verticalMirrorButton, cropButton, replaceButton, extractButton});
    alightButton = new ComponentButton;
    alightView = popToolbarPanel(operationBox, {alightButton});
    cropRestButton = new ComponentButton;
    cropSureButton = new ComponentButton;
    cropPopView = popToolbarPanel(operationBox, {cropRestButton, cropSureButton});
    return root;
}

// Gives the button a new record in the normal state, so an earlier pressed look is lost. An empty
// action leaves the previous target in place and an empty tip leaves the previous tooltip, which
// lets callers change only the look.
void ZQNPopContentEditViewController::setButton(ComponentButton* button, const QString& icon, bool keepPress,
                                                const QString& tip, std::function<void()> action)
{
    button->setProperties(iconButtonRecord(icon, keepPress));
    if (action)
        button->setTarget(this, [action = std::move(action)](ComponentButton*) { action(); });
    if (!tip.isEmpty())
        button->setToolTip(appLocalizedString(tip));
    button->setFixedSize(28, 28);
    button->reloadData();
}

// Sets up the controls whose command is the same for any selection. The crop and replace buttons
// are left out, as their icon and command depend on whether one picture or several are selected.
void ZQNPopContentEditViewController::initContentView()
{
    const std::pair<ComponentCSelector*, std::pair<const char*, void (ZQNPopContentEditViewController::*)()>> selectors[] = {
        {paneSelectorItem, {"ZQNImageNameListViewPopPane", &ZQNPopContentEditViewController::paneButtonClicked}},
        {fontBoldSelectorItem, {"ZQNImageNameContentBold", &ZQNPopContentEditViewController::fontBoldButtonClicked}},
        {fontItalicSelectorItem, {"ZQNImageNameContentItalic", &ZQNPopContentEditViewController::fontItalicButtonClicked}},
    };
    for (const auto& [selector, what] : selectors) {
        selector->setProperties(selectorRecord(QString::fromLatin1(what.first)));
        // The member pointer is copied into the closure because the table is local and gone by the
        // time a click arrives.
        selector->setTarget(this, [this, action = what.second](ComponentCSelector*) { (this->*action)(); });
    }
    setButton(fontSizeZoomOutButton, "ZQNImageNameListViewPopFontSizeZoomOut", false, {}, [this] { fontSizeZoomOutButtonClicked(); });
    setButton(fontSizeZoomInButton, "ZQNImageNameListViewPopFontSizeZoomIn", false, {}, [this] { fontSizeZoomInButtonClicked(); });
    fontColorItem->setProperties(std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal,
                                                                           false, QColor(Qt::transparent), true, true));
    // Clicks on the colour swatch come back through componentCColorDidChooseColor rather than
    // through a target.
    fontColorItem->delegate = this;
    setButton(fontAlightButton, "ZQNImageNameListViewPopAlightLeft", false, {}, [this] { fontAlightButtonClicked(); });
    setButton(rotaLeftButton, "ZQNImageNameContentRotateLeft", false, {}, [this] { rotateLeftButtonClicked(); });
    setButton(rotaRightButton, "ZQNImageNameContentRotateRight", false, {}, [this] { rotateRightButtonClicked(); });
    setButton(horizontalMirrorButton, "ZQNImageNameContentHorMirr", false, {}, [this] { horizontalMirrorButtonClicked(); });
    setButton(verticalMirrorButton, "ZQNImageNameContentVerMirr", false, {}, [this] { verticalMirrorButtonClicked(); });
    // With keepPress on, the button stays pressed while its list is open; componentGroupDidDismiss
    // puts it back to normal.
    setButton(alightButton, "ZQNImageNameObjectPopAlightLeft", true, {}, [this] { alightButtonClicked(); });
    setButton(cropRestButton, "ZQNImageNameContentCropRest", false, {}, [this] { cropRestClicked(); });
    setButton(cropSureButton, "ZQNImageNameContentCropSure", false, {}, [this] { cropSureClicked(); });
}

void ZQNPopContentEditViewController::updateUIThemeColor()
{
    applyPopToolbarTheme(lineBox, contentBox);
}

void ZQNPopContentEditViewController::updateUILanguage()
{
    // Before loadView has run there are no buttons to give tips to.
    if (!isViewLoaded())
        return;
    setPopToolbarTips({
        {paneSelectorItem, "Properties Panel", "F4"},
        {fontBoldSelectorItem, "Bold", "⌘B"},
        {fontItalicSelectorItem, "Italic", "⌘I"},
        {fontSizeZoomOutButton, "Reduce font size", "⌥⌘-"},
        {fontSizeZoomInButton, "Larger font size", "⌥⌘+"},
        {fontColorItem, "Font Color", ""},
        {alightButton, "Alignment", ""},
        {fontAlightButton, "Text Alignment", ""},
        {rotaLeftButton, "Rotate Left", ""},
        {rotaRightButton, "Rotate Right", ""},
        // The horizontal-mirror picture turns the picture upside down, as its tip says.
        {horizontalMirrorButton, "Flip Vertical", ""},
        {verticalMirrorButton, "Flip Horizontal", ""},
        {cropRestButton, "Reset", ""},
        {cropSureButton, "Confirm", ""},
    });
    // Has to follow the general tips, which name this button "Text Alignment"; with several text
    // areas it lines up the areas themselves instead.
    if (editType == EditContentPopType::multiText)
        fontAlightButton->setToolTip(appLocalizedString(QStringLiteral("Alignment")));
    if (editType == EditContentPopType::image) {
        cropButton->setToolTip(appLocalizedString(QStringLiteral("Crop")));
        replaceButton->setToolTip(appLocalizedString(QStringLiteral("Replace")));
        extractButton->setToolTip(appLocalizedString(QStringLiteral("Export")));
    } else if (editType == EditContentPopType::multiImage) {
        // With several pictures these two buttons have other jobs, set in
        // updateMultipleImageControls, so the tips follow the job and not the member's name.
        cropButton->setToolTip(appLocalizedString(QStringLiteral("Export")));
        replaceButton->setToolTip(appLocalizedString(QStringLiteral("Alignment")));
    }
}

// --- layout and reading the selection ---

void ZQNPopContentEditViewController::showPanel(QWidget* panel)
{
    // The panel is dereferenced only past this check, so the helper has to answer false for the
    // null that the path kind passes in.
    if (!showPopToolbarPanel(operationBox, {textPopView.data(), imagePopView.data(), alightView.data(), cropPopView.data()},
                             panel))
        return;
    // The picture kinds use set widths, the others what the panel asks for. The difference of 36
    // between 248 and 212 equals the change in rightConstraint between the two picture kinds,
    // where extractButton is shown or hidden.
    operationWidthConstraint = editType == EditContentPopType::image        ? 248
                               : editType == EditContentPopType::multiImage ? 212
                                                                            : panel->sizeHint().width();
    operationBox->setFixedWidth(int(operationWidthConstraint));
    // Comes after the fixed width, so that the whole strip shrinks or grows with the operation
    // box.
    view()->adjustSize();
    view()->update();
}

void ZQNPopContentEditViewController::updateContentLayout()
{
    // Called for its effect and not its answer: the widgets touched below have to exist first.
    view();
    rightOffsetConstraint = 49;
    // Undoes what a previous crop selection left behind, since only the crop branch hides this
    // box.
    paneBox->show();
    // Forgets the alignment chosen for the previous selection before applyObjectAlignment runs, so
    // that it is not applied to the new one.
    objectAlign = ObjectAlignType::none;
    applyObjectAlignment();
    switch (editType) {
    case EditContentPopType::text:
    case EditContentPopType::multiText:
        showPanel(textPopView);
        updateTextControls();
        // Sets only the look and the tip. The empty action keeps the old target, and reloadData
        // gives the button its target for one or several areas right after this layout.
        setButton(fontAlightButton, "ZQNImageNameListViewPopAlightLeft", false, "Text Alignment", {});
        break;
    case EditContentPopType::image:
        updateSingleImageControls();
        showPanel(imagePopView);
        break;
    case EditContentPopType::multiImage:
        updateMultipleImageControls();
        showPanel(imagePopView);
        break;
    case EditContentPopType::mixed:
        showPanel(alightView);
        break;
    case EditContentPopType::imageCrop:
        showPanel(cropPopView);
        rightOffsetConstraint = 0;
        paneBox->hide();
        // A second adjustment is needed because showPanel measured the strip while paneBox was
        // still visible.
        view()->adjustSize();
        break;
    case EditContentPopType::path:
        // A path has no commands of its own here, so the strip keeps just the properties button in
        // paneBox.
        showPanel(nullptr);
        break;
    case EditContentPopType::none:
        break;
    }
}

void ZQNPopContentEditViewController::updateSingleImageControls()
{
    rightConstraint = 36;
    setButton(cropButton, "ZQNImageNameContentCrop", false, "Crop", [this] { cropImageButtonClicked(); });
    setButton(replaceButton, "ZQNImageNameContentReplace", false, "Replace", [this] { replaceImageButtonClicked(); });
    setButton(extractButton, "ZQNImageNameContentExtract", false, "Export", [this] { extractImageButtonClicked(); });
    // Needed after a selection of several pictures, which hides this button.
    extractButton->show();
}

void ZQNPopContentEditViewController::updateMultipleImageControls()
{
    // Export and alignment take over the crop and replace buttons, and the seventh button goes
    // away. Code that anchors a list or sets a tip must therefore look at editType, as
    // extractImageButtonClicked and alightButtonClicked do.
    rightConstraint = 0;
    setButton(cropButton, "ZQNImageNameContentExtract", false, "Export", [this] { extractImageButtonClicked(); });
    setButton(replaceButton, "ZQNImageNameObjectPopAlightLeft", false, "Alignment", [this] { alightButtonClicked(); });
    extractButton->hide();
}

void ZQNPopContentEditViewController::updateTextControls()
{
    setupPopFontSelect(fontNameSelect, this);
    // During reloadData this still shows the font of the previous selection; the new one is filled
    // in at the end, once the fonts have been read.
    updateFontNameSelect();
}

// Builds the text of the font box: no font gives "-", family Helvetica with style Bold gives
// "Helvetica-Bold", and an empty style gives the family alone. No font stands for a selection
// whose areas differ or that reports none.
QString ZQNPopContentEditViewController::fontSelectText(const std::optional<TPDFFont>& font)
{
    if (!font)
        return QStringLiteral("-");
    const QString family = font->familyName().value_or(QString());
    const std::optional<QString> style = font->styleName();
    if (style && style->isEmpty())
        return family;
    return family + QStringLiteral("-") + style.value_or(QString());
}

void ZQNPopContentEditViewController::updateFontNameSelect()
{
    // The select has no record until it has been set up, and then there is nothing to write the
    // text into.
    if (!fontNameSelect || !fontNameSelect->properties())
        return;
    fontNameSelect->properties()->text = fontSelectText(nimbraFont);
    fontNameSelect->reloadData();
}

void ZQNPopContentEditViewController::setFontColor(const std::optional<QColor>& color)
{
    // Remembered so that reloadData can compare and redraw the swatch only on a change; no value
    // means the areas have no common colour.
    fontColor = color;
    fontColorItem->properties()->color = color;
    fontColorItem->reloadData();
}

void ZQNPopContentEditViewController::updateSelectorState(ComponentCSelector* selector, bool isOn)
{
    selector->properties()->state = isOn ? ComponentState::pressed : ComponentState::normal;
    selector->reloadData();
}

void ZQNPopContentEditViewController::reloadData()
{
    // The caller fills editContentPopMode first. The kind must be copied before the layout,
    // because updateContentLayout and showPanel choose by editType.
    editType = editContentPopMode.popType;
    updateContentLayout();
    // The remaining kinds have no font controls to fill.
    if (!isTextKind(editType))
        return;
    // The view may be gone; the reads below then fall back to empty lists or fixed values instead
    // of using it.
    TPDFListView* pdfView = listView;
    const TPDFEditAreaList areas = pdfView ? pdfView->selectedEditTextAreas() : TPDFEditAreaList{};

    // Stays empty unless the selected areas share one colour: red, red, blue ends with none, and
    // the loop stops at the first difference because color is then empty.
    std::optional<QColor> color;
    if (!areas.empty()) {
        color = pdfView->editingSelectionFontColorWithTextArea(areas.front());
        for (size_t i = 1; i < areas.size() && color; ++i)
            if (!colorsEqual(pdfView->editingSelectionFontColorWithTextArea(areas[i]), color))
                color.reset();
    }
    if (!colorsEqual(color, fontColor))
        setFontColor(color);

    // A style counts as on only if no area lacks it, so {true, false} is off. An empty list gives
    // true, the same answer as the one used without a view.
    const auto allOn = [](const std::vector<bool>& states) {
        return std::all_of(states.begin(), states.end(), [](bool on) { return on; });
    };
    const bool bold = pdfView ? allOn(pdfView->boldStates(areas)) : true;
    // isBold remembers the last state read, so the selector is redrawn only when the answer
    // changes; italic works the same way below.
    if (bold != isBold) {
        isBold = bold;
        updateSelectorState(fontBoldSelectorItem, bold);
        ZQAnalyticsManager::manager().trackEditTextEvent();
    }
    const bool italic = pdfView ? allOn(pdfView->italicStates(areas)) : true;
    if (italic != isItalic) {
        isItalic = italic;
        updateSelectorState(fontItalicSelectorItem, italic);
        ZQAnalyticsManager::manager().trackEditTextEvent();
    }
    if (!areas.empty()) {
        isStrikeoutLine = false;
        isUnderLine = false;
    }

    // With several areas the button opens the list that lines up the areas against each other;
    // with one it opens the list for the text inside it.
    if (editType == EditContentPopType::multiText) {
        setButton(fontAlightButton, "ZQNImageNameObjectPopAlightLeft", true, "Alignment", [this] { alightButtonClicked(); });
    } else {
        setButton(fontAlightButton, "ZQNImageNameListViewPopAlightLeft", false, "Text Alignment",
                  [this] { fontAlightButtonClicked(); });
        const std::vector<int64_t> alignments = pdfView ? pdfView->alignments(areas) : std::vector<int64_t>{};
        // The common alignment of the areas: {2, 2} gives 2, while {1, 2} and an empty list both
        // give 0, which is left.
        fontAlight = !alignments.empty() && std::all_of(alignments.begin(), alignments.end(),
                                                        [&](int64_t a) { return a == alignments.front(); })
                         ? alignments.front()
                         : 0;
    }

    const std::vector<TPDFFont> fonts = pdfView ? pdfView->fonts(areas).value_or(std::vector<TPDFFont>{}) : std::vector<TPDFFont>{};
    std::optional<TPDFFont> common;
    if (!fonts.empty()) {
        common = fonts.front();
        // Fonts are the same when family and style names match. The break is required: after the
        // reset common is empty, and another turn of the loop would dereference it.
        for (size_t i = 1; i < fonts.size(); ++i)
            if (fonts[i].familyName() != common->familyName() || fonts[i].styleName() != common->styleName()) {
                common.reset();
                break;
            }
    }
    nimbraFont = common;
    updateFontNameSelect();

    const std::vector<double> sizes = pdfView ? pdfView->fontSizes(areas).value_or(std::vector<double>{}) : std::vector<double>{};
    // One entry of -1.0 disables both size buttons; sizes that merely differ between areas, such
    // as 12 and 18, leave them enabled.
    const bool mixedSizes = std::find(sizes.begin(), sizes.end(), -1.0) != sizes.end();
    for (ComponentButton* button : {fontSizeZoomOutButton.data(), fontSizeZoomInButton.data()}) {
        button->properties()->isDisabled = mixedSizes;
        button->reloadData();
    }
}

// --- commands ---

bool ZQNPopContentEditViewController::guarded(std::function<void()> again)
{
    // False lets the command go on, so without a callback nothing is held back. True tells the
    // caller to stop at once, as the work is now up to the callback.
    if (!hasPermissionCallback)
        return false;
    // The callback may keep the closure and call it long afterwards; the QPointer makes that call
    // do nothing if the controller has been deleted meanwhile. The closure repeats the whole
    // command, which asks guarded again, so the callback has to answer false that time for the
    // work to happen.
    QPointer<ZQNPopContentEditViewController> self(this);
    return hasPermissionCallback([self, again = std::move(again)] {
        if (self)
            again();
    });
}

// Shared path of bold and italic; style carries the four list view methods to use. With two areas
// of which one is bold, shownOn is false and only the plain one is set, so both end up bold; a
// further click, once reloadData has noted that, toggles the whole selection.
void ZQNPopContentEditViewController::applyTextStyle(bool shownOn, const TextStyle& style, ComponentCSelector* selector)
{
    TPDFListView* pdfView = listView;
    const TPDFEditAreaList areas = pdfView ? pdfView->selectedEditTextAreas() : TPDFEditAreaList{};
    if (pdfView) {
        // Shown on: every area is reversed; otherwise the areas without it get it.
        if (shownOn)
            (pdfView->*style.toggle)();
        else
            for (const auto& area : areas)
                if (!(pdfView->*style.isOn)(area))
                    (pdfView->*style.set)(true, area);
    }
    if (updatePDFViewCallback)
        updatePDFViewCallback();
    if (pdfView) {
        // Read after the change, so these are the new states. Only switching the selector off is
        // done here; isBold and isItalic are left to reloadData.
        const std::vector<bool> states = (pdfView->*style.states)(areas);
        if (!states.empty() && !states.front())
            updateSelectorState(selector, false);
    }
    ZQAnalyticsManager::manager().trackEditTextEvent();
}

void ZQNPopContentEditViewController::fontBoldButtonClicked()
{
    if (guarded([this] { fontBoldButtonClicked(); }))
        return;
    static const TextStyle bold{&TPDFListView::toggleSelectionBold, &TPDFListView::isBoldCurrentSelectionByRangeEditArea,
                                &TPDFListView::setCurrentSelectionIsBold, &TPDFListView::boldStates};
    // isBold is read after guarded, so a command that was held back goes by the state at the time
    // it finally runs.
    applyTextStyle(isBold, bold, fontBoldSelectorItem);
}

void ZQNPopContentEditViewController::fontItalicButtonClicked()
{
    if (guarded([this] { fontItalicButtonClicked(); }))
        return;
    static const TextStyle italic{&TPDFListView::toggleSelectionItalic, &TPDFListView::isItalicCurrentSelectionByRangeEditArea,
                                  &TPDFListView::setCurrentSelectionIsItalic, &TPDFListView::italicStates};
    applyTextStyle(isItalic, italic, fontItalicSelectorItem);
}

// Common frame of the simple commands: ask guarded, work on the view, report the change, count the
// event. The method pointer again names the button's own method, so a postponed command starts
// over from there. The update callback and the event follow even when there is no view; a null
// event sends nothing.
void ZQNPopContentEditViewController::runCommand(void (ZQNPopContentEditViewController::*again)(),
                                                 const std::function<void(TPDFListView&)>& work,
                                                 void (ZQAnalyticsManager::*event)())
{
    if (guarded([this, again] { (this->*again)(); }))
        return;
    if (TPDFListView* pdfView = listView)
        work(*pdfView);
    if (updatePDFViewCallback)
        updatePDFViewCallback();
    if (event)
        (ZQAnalyticsManager::manager().*event)();
}

namespace {
constexpr auto kTextEvent = &ZQAnalyticsManager::trackEditTextEvent;
constexpr auto kImageEvent = &ZQAnalyticsManager::trackEditImageEvent;
}  // namespace

void ZQNPopContentEditViewController::fontUnderLineButtonClicked()
{
    runCommand(&Self::fontUnderLineButtonClicked, [](TPDFListView& view) {
        for (const auto& area : view.selectedEditTextAreas())
            view.setCurrentSelectionShowUnderline(true, area);
    }, kTextEvent);
}

void ZQNPopContentEditViewController::fontStrikeoutLineButtonClicked()
{
    runCommand(&Self::fontStrikeoutLineButtonClicked, [](TPDFListView& view) {
        for (const auto& area : view.selectedEditTextAreas())
            view.setCurrentSelectionShowStrikeout(true, area);
    }, kTextEvent);
}

void ZQNPopContentEditViewController::fontSizeZoomOutButtonClicked()
{
    runCommand(&Self::fontSizeZoomOutButtonClicked, [](TPDFListView& view) { view.decreaseSelectionFontSize(); }, kTextEvent);
}

void ZQNPopContentEditViewController::fontSizeZoomInButtonClicked()
{
    runCommand(&Self::fontSizeZoomInButtonClicked, [](TPDFListView& view) { view.increaseSelectionFontSize(); }, kTextEvent);
}

void ZQNPopContentEditViewController::rotateLeftButtonClicked()
{
    // Positive degrees turn to the left, so the right-hand button passes -90.
    runCommand(&Self::rotateLeftButtonClicked, [](TPDFListView& view) { view.rotateSelectedImages(90); }, kImageEvent);
}

void ZQNPopContentEditViewController::rotateRightButtonClicked()
{
    runCommand(&Self::rotateRightButtonClicked, [](TPDFListView& view) { view.rotateSelectedImages(-90); }, kImageEvent);
}

// The button with the horizontal-mirror picture turns pictures upside down, as its tip says.
void ZQNPopContentEditViewController::horizontalMirrorButtonClicked()
{
    runCommand(&Self::horizontalMirrorButtonClicked, [](TPDFListView& view) { view.flipSelectedImagesVertically(); }, kImageEvent);
}

void ZQNPopContentEditViewController::verticalMirrorButtonClicked()
{
    runCommand(&Self::verticalMirrorButtonClicked, [](TPDFListView& view) { view.flipSelectedImagesHorizontally(); }, kImageEvent);
}

void ZQNPopContentEditViewController::cropImageButtonClicked()
{
    // Entering crop mode changes no picture yet, so no image event is passed.
    runCommand(&Self::cropImageButtonClicked, [](TPDFListView& view) { view.enterCropMode(); }, nullptr);
}

void ZQNPopContentEditViewController::replaceImageButtonClicked()
{
    runCommand(&Self::replaceImageButtonClicked, [](TPDFListView& view) { view.replaceSelectedImages(); }, kImageEvent);
}

void ZQNPopContentEditViewController::cropSureClicked()
{
    // Goes straight to the view: entering the crop from this toolbar has already passed guarded.
    if (listView)
        listView->applyCrop();
}

void ZQNPopContentEditViewController::cropRestClicked()
{
    if (listView)
        listView->resetCrop();
}

void ZQNPopContentEditViewController::paneButtonClicked()
{
    // The flag is this controller's own record of the pane, flipped on each click and handed to
    // the callback.
    isOpenPane = !isOpenPane;
    // The selector is drawn in its normal state whether the pane has just been opened or closed.
    updateSelectorState(paneSelectorItem, false);
    if (paneCallback)
        paneCallback(isOpenPane);
}

// Fills and shows one of the three pop-up lists. group is a reference to the member, so a list
// made here is kept and used again; the rows are rebuilt on each call and thus follow the current
// language.
ComponentGroup* ZQNPopContentEditViewController::showList(QPointer<ComponentGroup>& group, QWidget* anchor,
                                                          const QStringList& texts)
{
    MenuItems items;
    // The rows carry empty identifiers, because the choice is recognised by its position in the
    // list.
    for (const QString& text : texts)
        items.append(menuItem(appLocalizedString(text), QString()));
    if (!group) {
        group = new ComponentGroup;
        // The list does not close itself on a click; closing is done by this class, for example in
        // hideExtractMenu.
        group->clickedAutoHide = false;
        group->groupDelegate = this;
    }
    // Three export formats give 8 + 3 * 36 = 116 in height and 72 in width; the eight object
    // alignments give 296 by a width of 140.
    group->setGeometry(0, 0, group == extractGroupView ? kListWidth : 140, 8 + int(items.size()) * kListRowHeight);
    group->updateGroupInfo(items, true);
    // The point is the middle of the anchor's lower edge in its own coordinates, (14, 28) for a 28
    // by 28 button.
    group->showWithPoint(QPointF(anchor->width() / 2.0, anchor->height()), anchor, ComponentGroupPositionType::below);
    return group;
}

namespace {
// The order carries meaning: the row number is passed on as the alignment number, so moving a text
// here would change what a click does.
const QStringList& textAlignmentTexts()
{
    static const QStringList texts{QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center"),
                                   QStringLiteral("Justify")};
    return texts;
}
// Rows are cast to ObjectAlignType by position and must keep the order of that type. The two
// distribution rows have to stay last, since a selection of two areas gets only the first six.
const QStringList& objectAlignmentTexts()
{
    static const QStringList texts{QStringLiteral("Left Align"),          QStringLiteral("Right Align"),
                                   QStringLiteral("Top Align"),           QStringLiteral("Vertical Center"),
                                   QStringLiteral("Horizontal Center"),   QStringLiteral("Bottom Align"),
                                   QStringLiteral("Distribute Vertically"), QStringLiteral("Distribute Horizontally")};
    return texts;
}
}  // namespace

void ZQNPopContentEditViewController::fontAlightButtonClicked()
{
    // A second click on the button closes the list instead of opening it again.
    if (fontPopover && fontPopover->isVisible()) {
        fontPopover->removeGroupView();
        return;
    }
    showList(fontPopover, fontAlightButton, textAlignmentTexts());
}

void ZQNPopContentEditViewController::alightButtonClicked()
{
    if (ObjectPopover && ObjectPopover->isVisible()) {
        ObjectPopover->removeGroupView();
        return;
    }
    // Distribution needs three areas.
    const QStringList texts = editContentPopMode.editAreas.size() > 2 ? objectAlignmentTexts()
                                                                      : objectAlignmentTexts().mid(0, 6);
    // Several buttons can open this list, depending on the kind, and it has to hang below the one
    // that is visible and was clicked.
    QWidget* anchor = editType == EditContentPopType::multiText    ? static_cast<QWidget*>(fontAlightButton)
                      : editType == EditContentPopType::multiImage ? static_cast<QWidget*>(replaceButton)
                                                                   : static_cast<QWidget*>(alightButton);
    showList(ObjectPopover, anchor, texts);
}

void ZQNPopContentEditViewController::chooseTextAlignment(int64_t alignment)
{
    // The alignment is captured by value, so a postponed run applies the row that was chosen then.
    if (guarded([this, alignment] { chooseTextAlignment(alignment); }))
        return;
    if (TPDFListView* pdfView = listView)
        for (const auto& area : pdfView->selectedEditTextAreas())
            pdfView->setCurrentSelectionAlignment(alignment, area);
    fontAlight = alignment;
    if (updatePDFViewCallback)
        updatePDFViewCallback();
    ZQAnalyticsManager::manager().trackEditTextEvent();
}

void ZQNPopContentEditViewController::chooseObjectAlignment(ObjectAlignType align)
{
    if (guarded([this, align] { chooseObjectAlignment(align); }))
        return;
    objectAlign = align;
    applyObjectAlignment();
    if (updatePDFViewCallback)
        updatePDFViewCallback();
    // Reached only after the alignment has been applied, so the list stays open while the command
    // is held back.
    if (ObjectPopover && ObjectPopover->isVisible())
        ObjectPopover->removeGroupView();
}

std::optional<int64_t> ZQNPopContentEditViewController::alignmentCode(ObjectAlignType align)
{
    // Translates the order of the list into the numbers alignEditAreas takes. Vertical Center is
    // row 3 and becomes 4, Horizontal Center is row 4 and becomes 1, and the two distribution rows
    // 6 and 7 change places.
    static constexpr int64_t kCodes[] = {0, 2, 3, 4, 1, 5, 7, 6};
    const auto raw = int64_t(align);
    // Guards the table access; a value outside 0 ... 7 has no code.
    if (raw < 0 || raw > 7)
        return std::nullopt;
    return kCodes[raw];
}

void ZQNPopContentEditViewController::applyObjectAlignment()
{
    // Codes are never negative: -1 stands for no alignment.
    const int64_t code = alignmentCode(objectAlign).value_or(-1);
    if (code < 0)
        return;
    if (listView)
        listView->alignEditAreas(code);
    ZQAnalyticsManager::manager().trackEditTextEvent();
}

void ZQNPopContentEditViewController::extractImageButtonClicked()
{
    if (guarded([this] { extractImageButtonClicked(); }))
        return;
    if (extractGroupView && extractGroupView->isVisible()) {
        hideExtractMenu();
        return;
    }
    // With several pictures extractButton is hidden and cropButton does the export, so the list is
    // hung below that one.
    ComponentButton* anchor = editType == EditContentPopType::multiImage ? cropButton : extractButton;
    showList(extractGroupView, anchor, {QStringLiteral("JPG"), QStringLiteral("PNG"), QStringLiteral("PDF")});
    extractButton->properties()->state = ComponentState::pressed;
    extractButton->reloadData();
}

// Serves a second click on the button, a chosen format and the list's own dismissal, so that in
// each case the button loses its pressed look.
void ZQNPopContentEditViewController::hideExtractMenu()
{
    if (extractGroupView)
        extractGroupView->removeGroupView();
    extractButton->properties()->state = ComponentState::normal;
    extractButton->reloadData();
}

void ZQNPopContentEditViewController::chooseExtractFormat(qsizetype index)
{
    static const QStringList kTypes{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("pdf")};
    // An item that is not in the list arrives as -1 and is dropped. There is no guarded call,
    // because extractImageButtonClicked made it before showing the list.
    if (index < 0 || index >= kTypes.size())
        return;
    // The menu is closed before the export starts, so it is not left standing over the page
    // meanwhile.
    hideExtractMenu();
    if (listView)
        listView->extractSelectedImages(kTypes[index]);
}

void ZQNPopContentEditViewController::componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!group || !item)
        return;
    // The shared pointers are compared by address, so this finds the very row that was clicked
    // even if texts repeat, or gives -1. The branches check the range before using the number.
    const qsizetype index = group->menuItemArr.indexOf(item);
    if (group == extractGroupView) {
        chooseExtractFormat(index);
    } else if (group == fontPopover) {
        // The list's order is left, right, centre, justified: the alignment numbers themselves.
        if (index >= 0 && index < 4)
            chooseTextAlignment(index);
    } else if (group == ObjectPopover) {
        if (const auto align = index >= 0 && index < 8 ? std::optional<ObjectAlignType>(ObjectAlignType(index)) : std::nullopt)
            chooseObjectAlignment(*align);
    }
}

void ZQNPopContentEditViewController::componentGroupDidDismiss(ComponentGroup* group)
{
    if (group == extractGroupView) {
        hideExtractMenu();
        return;
    }
    // The alignment buttons keep their pressed look while their list is open.
    ComponentButton* button = group == fontPopover ? fontAlightButton.data() : group == ObjectPopover ? alightButton.data() : nullptr;
    // Skips the redraw when the button is not pressed, and does nothing for a list that is neither
    // of the two.
    if (button && button->properties()->state == ComponentState::pressed) {
        button->properties()->state = ComponentState::normal;
        button->reloadData();
    }
}

void ZQNPopContentEditViewController::closePopovers()
{
    for (ComponentGroup* list : {ObjectPopover.data(), fontPopover.data()})
        if (list && list->isVisible())
            list->removeGroupView();
}

// The swatch only opens the colour panel here. The colour passed in is ignored, which is why the
// repeated call can pass none; the chosen colour arrives later in fontColorChange.
void ZQNPopContentEditViewController::componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>&)
{
    if (sender != fontColorItem)
        return;
    // Done before guarded, so the swatch does not stay pressed while the command is held back.
    fontColorItem->properties()->state = ComponentState::normal;
    fontColorItem->reloadData();
    if (guarded([this] { componentCColorDidChooseColor(fontColorItem, std::nullopt); }))
        return;
    ZQSharedColorPanel& panel = ZQSharedColorPanel::shared();
    // The panel is shared, so the target is set again each time it is opened from here. Colours
    // chosen in it go to fontColorChange without passing guarded again.
    panel.setTarget(this, [this](const QColor& color) { fontColorChange(color); });
    panel.setShowsAlpha(false);
    panel.orderFront();
}

void ZQNPopContentEditViewController::fontColorChange(const QColor& color)
{
    // An invalid colour is ignored and leaves both the selection and the update callback alone.
    if (!color.isValid())
        return;
    if (listView)
        listView->setSelectionFontColor(color);
    if (updatePDFViewCallback)
        updatePDFViewCallback();
}

void ZQNPopContentEditViewController::componentSelectDidSelectWithView(ComponentSelect* select,
                                                                       std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (select != fontNameSelect)
        return;
    // The closure shares ownership of the item, so the row outlives its menu if the command runs
    // later.
    if (guarded([this, select, item] { componentSelectDidSelectWithView(select, item); }))
        return;
    if (!item)
        return;
    QString family, face;
    // A row marked "1" stands for a whole family: the name is taken from the select's text and the
    // first face of that family is used. With no faces known, value(0) gives an empty face instead
    // of failing.
    if (item->identifier == QLatin1String("1")) {
        family = select->properties()->text.value_or(QStringLiteral("Helvetica"));
        if (family.isEmpty())
            family = QStringLiteral("Helvetica");
        face = TPDFFont::fontNamesForFamilyName(family).value(0);
    } else if (item->identifier == QLatin1String("2")) {
        // A row marked "2" is a face, and its family is the text of the row above it in the
        // hierarchy. That link is weak, so if the parent row is gone Helvetica is used.
        const auto parent = item->superProperty.lock();
        family = parent ? parent->text : QStringLiteral("Helvetica");
        face = item->text;
    } else {
        return;
    }
    // The choice is remembered and shown in the font box before the view gets it, so the box is up
    // to date even when there is no view.
    nimbraFont = TPDFFont(family, face);
    updateFontNameSelect();
    if (listView)
        listView->setSelectionFont(*nimbraFont);
}
