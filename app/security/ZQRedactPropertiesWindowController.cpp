/*
 * Edits the look of redaction marks in a sheet, holding the values in the properties of its
 * controls until they are stored. loadValues fills the controls from readactAnnotation or, if that
 * is null, from the stored defaults. Changes to the controls lead to refreshMakePropertiesButton,
 * which compares them with the defaults again. OK writes to the mark or to the defaults, Cancel
 * writes nothing, and both then run the callback and close the sheet. The colour panel is shared
 * with other users, so the sheet takes it as target when a colour item is clicked and gives it
 * back on closing or destruction.
 */
#include "security/ZQRedactPropertiesWindowController.h"

#include "security/ZQSheetParts.h"
#include "widgets/ZQThemeFill.h"

#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/extensions/TPDFRedactAnnotationExtension.h"
#include "contentedit/ZQContentEditImages.h"
#include "controls/ComponentButton.h"
#include "menus/ComponentMenuitemProperty.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "selects/ComponentSelectProperties.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQSharedPanels.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {


QString localized(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

// Red is a starting value, which loadValues replaces. The delegate is told when the item is used,
// which leads to componentCColorDidChooseColor.
ComponentCColorItem* makeColorItem(QWidget* parent, QObject* delegate)
{
    auto* item = new ComponentCColorItem(parent);
    item->setProperties(std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal,
                                                                  true, QColor(Qt::red), true, true));
    item->delegate = delegate;
    item->setFixedSize(28, 28);
    item->reloadData();
    return item;
}

// Compares the 8-bit red, green, blue and alpha values, so two colours that differ in alpha alone
// are different. An unset or invalid shown colour equals nothing, not even an invalid stored one.
bool sameColor(const std::optional<QColor>& shown, const QColor& stored)
{
    return shown && shown->isValid() && shown->rgba() == stored.rgba();
}

// Shown sizes have no decimals: 12.0 is "12 pt".
QString sizeText(double size)
{
    // Halves round away from zero: 12.5 becomes "13 pt".
    return QString::number(std::llround(size)) + QStringLiteral(" pt");
}

}  // namespace

ZQRedactPropertiesWindowController::ZQRedactPropertiesWindowController(QObject* parent) : ZQNBaseWindowController(parent)
{
}

ZQRedactPropertiesWindowController::~ZQRedactPropertiesWindowController()
{
    // The shared panel outlives this object, so a sheet destroyed without closeSheet must still
    // withdraw as target. The test keeps it from removing a target that someone else has set
    // meanwhile.
    if (ZQSharedColorPanel::shared().target() == this)
        ZQSharedColorPanel::shared().setTarget(nullptr, nullptr);
}

QStringList ZQRedactPropertiesWindowController::fontSizeTexts()
{
    // The last entry equals kLargestFontSize, the cap used when sizes are read or set; change the
    // two together.
    static const int kSizes[] = {4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 24, 36, 48, 64, 72, 98, 144, 288};
    QStringList texts;
    for (const int size : kSizes)
        texts << sizeText(size);
    return texts;
}

// Creates and lays out the controls but gives the labels no text and the fields no real values:
// updateUILanguage and loadValues do that. Other methods take a null titleLabel, overlayTextarea
// or makePropertiesButton as the sign that this has not run yet.
void ZQRedactPropertiesWindowController::initContentView()
{
    QWidget* host = window();
    if (auto* base = qobject_cast<ZQBaseWindow*>(host); base && base->contentView())
        host = base->contentView();
    host->setObjectName(QStringLiteral("ZQRedactPropertiesWindowController"));
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);

    titleLabel = new QLabel(host);
    subLabel = new QLabel(host);
    outlineColorLabel = new QLabel(host);
    outlineColorItem = makeColorItem(host, this);
    fillColorLabel = new QLabel(host);
    fillColorItem = makeColorItem(host, this);
    overlayTextLabel = new QLabel(host);
    overlayTextarea = new ComponentTextarea(host);
    overlayTextarea->setProperties(std::make_shared<ComponentTextareaProperty>(
        ComponentSize::s, ComponentState::normal, false, QString(), -1, QString(), false, true));
    overlayTextarea->delegate = this;
    overlayTextarea->setFixedHeight(64);
    fontColorLabel = new QLabel(host);
    fontColorItem = makeColorItem(host, this);
    fontSizeLabel = new QLabel(host);
    fontSizeComboSelect = new ComponentSelect(host);
    fontSizeComboSelect->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, true, QStringLiteral("12 pt"), QStringLiteral(" pt"), QStringLiteral("0123456789 pt")));
    fontSizeComboSelect->delegate = this;
    fontSizeComboSelect->setFixedSize(110, 28);
    // The entries come from sizeText, as does the text that setSizeText writes, so menu and field
    // show a size in the same form.
    MenuItems sizes;
    for (const QString& text : fontSizeTexts())
        sizes.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, text, text, QVariant()));
    fontSizeComboSelect->updateMenuItemsArr(sizes);
    alignementLabel = new QLabel(host);
    const auto alignButton = [host](const char* image) {
        return ZQSheetParts::makeButton(host, componentButtonType::textGray, 0,
                                        ZQContentEditImages::image(QString::fromLatin1(image)), true);
    };
    alightLeftButton = alignButton("ZQNImageNameListViewPopAlightLeft");
    alightCenteButton = alignButton("ZQNImageNameListViewPopAlightCenter");
    alightRightButton = alignButton("ZQNImageNameListViewPopAlightRight");
    makePropertiesButton = ZQSheetParts::makeButton(host, componentButtonType::default_);
    cancelButton = ZQSheetParts::makeButton(host, componentButtonType::default_);
    okButton = ZQSheetParts::makeButton(host, componentButtonType::primary);

    // The row counter moves on with the last cell of each row: a label uses row, the control
    // beside it row++, so both land on the same line.
    int row = 0;
    grid->addWidget(titleLabel, row++, 0, 1, 2);
    grid->addWidget(subLabel, row++, 0, 1, 2);
    grid->addWidget(outlineColorLabel, row, 0);
    grid->addWidget(outlineColorItem, row++, 1, Qt::AlignLeft);
    grid->addWidget(fillColorLabel, row, 0);
    grid->addWidget(fillColorItem, row++, 1, Qt::AlignLeft);
    grid->addWidget(overlayTextLabel, row++, 0, 1, 2);
    grid->addWidget(overlayTextarea, row++, 0, 1, 2);
    grid->addWidget(fontColorLabel, row, 0);
    grid->addWidget(fontColorItem, row++, 1, Qt::AlignLeft);
    grid->addWidget(fontSizeLabel, row, 0);
    grid->addWidget(fontSizeComboSelect, row++, 1, Qt::AlignLeft);
    auto* alignments = new QHBoxLayout;
    alignments->setSpacing(4);
    for (ComponentButton* button : {alightLeftButton, alightCenteButton, alightRightButton})
        alignments->addWidget(button);
    alignments->addStretch();
    grid->addWidget(alignementLabel, row, 0);
    grid->addLayout(alignments, row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makePropertiesButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    grid->addLayout(buttons, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    host->setMinimumWidth(400);

    // The button handlers hold a guarded pointer, which turns null when the controller is
    // destroyed; a click arriving after that does nothing.
    QPointer<ZQRedactPropertiesWindowController> self = this;
    const std::pair<ComponentButton*, void (ZQRedactPropertiesWindowController::*)()> actions[] = {
        {alightLeftButton, &ZQRedactPropertiesWindowController::alightLeftButtonClicked},
        {alightCenteButton, &ZQRedactPropertiesWindowController::alightCenterButtonClicked},
        {alightRightButton, &ZQRedactPropertiesWindowController::alightRightButtonClicked},
        {okButton, &ZQRedactPropertiesWindowController::okButtonClicked},
        {cancelButton, &ZQRedactPropertiesWindowController::cancelButtonClicked},
        {makePropertiesButton, &ZQRedactPropertiesWindowController::makePropertiesButtonClicked},
    };
    // The init capture "action = action" copies the member pointer into the lambda, because C++17
    // does not let a structured binding be captured by name.
    for (const auto& [button, action] : actions)
        button->setTarget(this, [self, action = action](ComponentButton*) {
            if (self)
                (self.data()->*action)();
        });
    // Return stands for OK and Escape for Cancel.
    okButton->setKeyEquivalent(QStringLiteral("\r"));
    cancelButton->setKeyEquivalent(QStringLiteral("\x1b"));
}

// loadValues uses the controls without null checks, so initContentView must have run by now. It
// also reads readactAnnotation here, so a mark assigned later is not shown.
void ZQRedactPropertiesWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    loadValues();
}

void ZQRedactPropertiesWindowController::updateUILanguage()
{
    if (!titleLabel)
        return;
    window()->setWindowTitle(localized("Redact Properties"));
    // The "Font Color" key has no colon of its own, so a full-width one (U+FF1A) is added to its
    // translation.
    const std::pair<QLabel*, QString> texts[] = {
        {titleLabel, localized("Redact Properties")},
        {subLabel, localized("Mark Color")},
        {outlineColorLabel, localized("Redaction Mark Outline Color:")},
        {fillColorLabel, localized("Redact Area Fill Color:")},
        {overlayTextLabel, localized("Overlay Text:")},
        {alignementLabel, localized("Text Alignment")},
        {fontSizeLabel, localized("Font Size")},
        {fontColorLabel, QStringLiteral("%1\uFF1A").arg(localized("Font Color"))},
    };
    for (const auto& [label, text] : texts)
        label->setText(text);
    // The titles are set before the default button is measured, as its width follows from its
    // text. It stays between 120 and 170: a hint of 90 gives 120, 150 stays 150, and 200 gives
    // 170.
    for (const auto& [button, text] : {std::pair{okButton, "OK"}, std::pair{cancelButton, "Cancel"},
                                        std::pair{makePropertiesButton, "Make Properties Default"}}) {
        button->properties()->buttonText = localized(text);
        button->configProperty(true);
    }
    // The default button takes its own width, but no more than 170.
    makePropertiesButton->setFixedWidth(std::min(170, std::max(makePropertiesButton->sizeHint().width(), 120)));
    overlayTextarea->properties()->placeholderString = localized("Enter text...");
    overlayTextarea->reloadData();
}

void ZQRedactPropertiesWindowController::updateUIThemeColor()
{
    if (!titleLabel)
        return;
    fillWithThemeColor(window(), QStringLiteral("colorBg/popup"));
    styleThemeLabel(titleLabel, "mac/body-m-medium", "colorText/1");
    styleThemeLabel(subLabel, "mac/body-s-medium", "colorText/2");
    styleThemeLabel(overlayTextLabel, "mac/body-s-medium", "colorText/2");
    for (QLabel* label : {outlineColorLabel, fillColorLabel})
        styleThemeLabel(label, "mac/body-s-regular", "comp-form/colorText-label");
    // The labels for font colour, size and alignment are left out above because their colour
    // depends on whether there is an overlay text; this call styles them.
    refreshOverlayEnabling();
}

// The comparison is made again each time the sheet is put up, because the stored defaults may have
// changed since the values were loaded. The flag set to false here is worked out anew by the
// refresh if the view exists.
void ZQRedactPropertiesWindowController::own_beginSheetModalFor(QWidget* parent, Handler completionHandler)
{
    ZQNBaseWindowController::own_beginSheetModalFor(parent, std::move(completionHandler));
    isChangeProperites = false;
    refreshMakePropertiesButton();
}

void ZQRedactPropertiesWindowController::loadValues()
{
    using Defaults = TPDFRedactAnnotationExtension;
    if (const TPDFRedactAnnotation* mark = readactAnnotation.get()) {
        // A missing outline or text colour is shown as red, a missing fill as transparent. The
        // transparent fill has alpha 0, which okButtonClicked turns back into no fill, so an
        // untouched mark without fill stays without one.
        outlineColorItem->properties()->color = mark->borderColor().value_or(QColor(Qt::red));
        fillColorItem->properties()->color = mark->interiorColor().value_or(QColor(Qt::transparent));
        fontColorItem->properties()->color = mark->fontColor().value_or(QColor(Qt::red));
        // A mark whose size is above the cap is shown at the cap: 400 appears as "288 pt".
        setSizeText(std::min<double>(mark->fontSize(), kLargestFontSize));
        setAlignment(mark->alignment());
        overlayTextarea->properties()->text = mark->overlayText();
        makePropertiesButton->setVisible(true);
    } else {
        outlineColorItem->properties()->color = Defaults::defaultOutlineColor();
        fillColorItem->properties()->color = Defaults::defaultFillColor();
        fontColorItem->properties()->color = Defaults::defaultTextColor();
        setSizeText(Defaults::defaultFontSize());
        setAlignment(Defaults::defaultFontAlignment());
        overlayTextarea->properties()->text = Defaults::defaultOverlayText();
        // Without a mark the button has no use, since OK itself stores the values as the defaults.
        makePropertiesButton->setVisible(false);
    }
    overlayTextarea->reloadData();
    for (ComponentCColorItem* item : {outlineColorItem, fillColorItem, fontColorItem})
        item->reloadData();
    isChangeProperites = false;
    // Both refreshes read the controls, so they come after all values have been filled in.
    refreshMakePropertiesButton();
    refreshOverlayEnabling();
}

// Changes the field alone; the callers refresh the defaults button afterwards.
void ZQRedactPropertiesWindowController::setSizeText(double size)
{
    fontSizeComboSelect->properties()->text = sizeText(size);
    fontSizeComboSelect->reloadData();
}

// The pressed states are the sheet's only record of the alignment, and alignmentValue reads them
// back. One button is pressed after each call: a value other than 1 or 2 falls to the left button,
// so 5 shows as left and reads back as 0.
void ZQRedactPropertiesWindowController::setAlignment(int64_t alignment)
{
    const std::pair<ComponentButton*, bool> states[] = {
        {alightCenteButton, alignment == 2}, {alightRightButton, alignment == 1},
        {alightLeftButton, alignment != 1 && alignment != 2}};
    for (const auto& [button, pressed] : states) {
        button->properties()->state = pressed ? ComponentState::pressed : ComponentState::normal;
        button->reloadData();
    }
}

// Can be called before the view exists and then gives 12. "18 pt" is stripped from both ends to
// "18" and gives 18; "12.5 pt" leaves "12.5", which is no whole number, and gives 12.
int ZQRedactPropertiesWindowController::fontSizeValue() const
{
    QString text = fontSizeComboSelect ? fontSizeComboSelect->properties()->text.value_or(QString()) : QString();
    const auto trimmed = [](QChar c) { return c == u' ' || c == u'p' || c == u't'; };
    while (!text.isEmpty() && trimmed(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && trimmed(text.back()))
        text.chop(1);
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        return 12;
    // The cap is applied to the 64-bit value before the cast, so a number too large for int
    // becomes 288 instead of being cut. One too large even for 64 bits fails to parse and has
    // already given 12.
    return int(std::min<qlonglong>(value, kLargestFontSize));
}

int64_t ZQRedactPropertiesWindowController::alignmentValue() const
{
    if (alightCenteButton && alightCenteButton->properties()->state == ComponentState::pressed)
        return 2;
    if (alightRightButton && alightRightButton->properties()->state == ComponentState::pressed)
        return 1;
    return 0;
}

// Size, alignment and font colour matter only with an overlay text, so they are shown as inactive
// while it is empty; a single space counts as text. Their values are kept meanwhile, and OK still
// writes them.
void ZQRedactPropertiesWindowController::refreshOverlayEnabling()
{
    if (!overlayTextarea)
        return;
    const bool hasText = !overlayTextarea->properties()->text.isEmpty();
    const char* colour = hasText ? "comp-form/colorText-label" : "comp-form/colorText-label-dis";
    for (QLabel* label : {fontColorLabel, fontSizeLabel, alignementLabel})
        styleThemeLabel(label, "mac/body-s-regular", colour);
    fontSizeComboSelect->properties()->isDisabled = !hasText;
    fontSizeComboSelect->reloadData();
    for (ComponentButton* button : {alightLeftButton, alightCenteButton, alightRightButton}) {
        button->properties()->isDisabled = !hasText;
        button->reloadData();
    }
    // The effect is created on the first call and then reused. The item owns it, and setting a new
    // one would delete the old.
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(fontColorItem->graphicsEffect());
    if (!dim) {
        dim = new QGraphicsOpacityEffect(fontColorItem);
        fontColorItem->setGraphicsEffect(dim);
    }
    dim->setOpacity(hasText ? 1.0 : 0.5);
}

// Works out isChangeProperites from the controls instead of noting that something was touched.
// With a default size of 12, going to 14 enables the button and going back to 12 disables it
// again, provided nothing else differs. Call it after a control or the stored defaults have
// changed.
void ZQRedactPropertiesWindowController::refreshMakePropertiesButton()
{
    if (!makePropertiesButton)
        return;
    using Defaults = TPDFRedactAnnotationExtension;
    isChangeProperites = !sameColor(outlineColorItem->properties()->color, Defaults::defaultOutlineColor()) ||
                         !sameColor(fillColorItem->properties()->color, Defaults::defaultFillColor()) ||
                         !sameColor(fontColorItem->properties()->color, Defaults::defaultTextColor()) ||
                         fontSizeValue() != Defaults::defaultFontSize() ||
                         alignmentValue() != Defaults::defaultFontAlignment() ||
                         overlayTextarea->properties()->text != Defaults::defaultOverlayText();
    // A mark for which isWhiteType gives "1" keeps the button disabled, whatever the values are.
    const bool white = readactAnnotation && Defaults::isWhiteType(*readactAnnotation) == QStringLiteral("1");
    makePropertiesButton->properties()->isDisabled = !isChangeProperites || white;
    makePropertiesButton->reloadData();
}

// The pressed state is set first because the refresh reads the alignment from it. The same order
// holds for the centre and right buttons.
void ZQRedactPropertiesWindowController::alightLeftButtonClicked()
{
    setAlignment(0);
    refreshMakePropertiesButton();
    window()->setFocus();
}

void ZQRedactPropertiesWindowController::alightCenterButtonClicked()
{
    setAlignment(2);
    refreshMakePropertiesButton();
    window()->setFocus();
}

void ZQRedactPropertiesWindowController::alightRightButtonClicked()
{
    setAlignment(1);
    refreshMakePropertiesButton();
    window()->setFocus();
}

void ZQRedactPropertiesWindowController::okButtonClicked()
{
    // The focus leaves the fields before they are read, so an edit that finishes on losing the
    // focus is included.
    window()->setFocus();
    const int size = fontSizeValue();
    const int64_t alignment = alignmentValue();
    if (TPDFRedactAnnotation* mark = readactAnnotation.get()) {
        mark->setBorderColor(outlineColorItem->properties()->color);
        const std::optional<QColor> fill = fillColorItem->properties()->color;
        // An unset, invalid or fully transparent fill means no fill, so the colour is removed from
        // the mark instead of being stored with alpha 0.
        if (fill && fill->isValid() && fill->alpha() > 0)
            mark->setInteriorColor(fill);
        else
            mark->removeInteriorColor();
        mark->setFontColor(fontColorItem->properties()->color);
        mark->setFontSize(size);
        mark->setAlignment(alignment);
        mark->setOverlayText(overlayTextarea->properties()->text);
    } else {
        // With no mark the values become the defaults for new ones. The call works although the
        // button is hidden, as it takes everything from the controls.
        makePropertiesButtonClicked();
    }
    // The mark is already updated when the callback runs. When the defaults were edited the
    // pointer passed is null, so the listener must accept that. It must not destroy this
    // controller, which still has to close the sheet.
    if (callback)
        callback(readactAnnotation);
    closeSheet();
}

// Stores the shown values as defaults at once; a later Cancel does not take them back.
void ZQRedactPropertiesWindowController::makePropertiesButtonClicked()
{
    window()->setFocus();
    const std::pair<ComponentCColorItem*, const char*> colours[] = {
        {outlineColorItem, "CAnnotationRedactBorderColor"},
        {fillColorItem, "ZQPDFAnnotationRedactFillColor"},
        {fontColorItem, "ZQPDFAnnotationRedactFontColor"}};
    // An unset or invalid colour is skipped, which leaves the default stored before in place.
    for (const auto& [item, key] : colours)
        if (const std::optional<QColor> colour = item->properties()->color; colour && colour->isValid())
            setUserDefaultsColor(colour, QString::fromLatin1(key));
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // The size is stored as a double and the alignment as a 64-bit integer; keep these types and
    // the key names in step with whatever reads them.
    store.setValue(QStringLiteral("ZQPDFAnnotationRedactFontSize"), double(fontSizeValue()));
    store.setValue(QStringLiteral("ZQPDFAnnotationRedactTextAlignment"), qlonglong(alignmentValue()));
    store.setValue(QStringLiteral("CAnnotationRedactOverlayString"), overlayTextarea->properties()->text);
    store.synchronize();
    // Comes after the store has been written, because the values are compared with the defaults
    // just saved.
    refreshMakePropertiesButton();
}

// The edits live in the controls until OK, so leaving the mark alone is enough to discard them.
// The callback gets the same pointer as after OK and cannot tell the two apart by it.
void ZQRedactPropertiesWindowController::cancelButtonClicked()
{
    window()->setFocus();
    if (callback)
        callback(readactAnnotation);
    closeSheet();
}

// Gives up the panel only if it still points here, so a target set by someone else is left alone.
void ZQRedactPropertiesWindowController::closeSheet()
{
    if (ZQSharedColorPanel::shared().target() == this)
        ZQSharedColorPanel::shared().setTarget(nullptr, nullptr);
    endOwnSheet();
}

// Opens the shared panel for the clicked item. The colour passed in is ignored; the panel starts
// from the one the item holds.
void ZQRedactPropertiesWindowController::componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>&)
{
    auto* item = qobject_cast<ComponentCColorItem*>(sender);
    if (!item)
        return;
    // The sender decides which method receives the panel's colours. An item that is none of the
    // three gives null, and the panel is left untouched.
    void (ZQRedactPropertiesWindowController::*action)(const QColor&) =
        item == fontColorItem     ? &ZQRedactPropertiesWindowController::fontColorChange
        : item == outlineColorItem ? &ZQRedactPropertiesWindowController::borderColorChange
        : item == fillColorItem    ? &ZQRedactPropertiesWindowController::fillColorChange
                                   : nullptr;
    if (!action)
        return;
    item->properties()->state = ComponentState::normal;
    item->reloadData();
    ZQSharedColorPanel& panel = ZQSharedColorPanel::shared();
    QPointer<ZQRedactPropertiesWindowController> self = this;
    // Setting the target replaces the previous handler, so from here on the panel's colours go to
    // this item and not to the one edited before.
    panel.setTarget(this, [self, action](const QColor& colour) {
        if (self)
            (self.data()->*action)(colour);
    });
    panel.setShowsAlpha(false);
    // If the item has no valid colour, the panel keeps the one it had.
    if (const std::optional<QColor> shown = item->properties()->color; shown && shown->isValid())
        panel.setColor(*shown);
    panel.orderFront();
}

// This and the two methods below differ only in the item they name; takeColor does the work for
// them.
void ZQRedactPropertiesWindowController::borderColorChange(const QColor& color)
{
    takeColor(outlineColorItem, color);
}

void ZQRedactPropertiesWindowController::fillColorChange(const QColor& color)
{
    takeColor(fillColorItem, color);
}

void ZQRedactPropertiesWindowController::fontColorChange(const QColor& color)
{
    takeColor(fontColorItem, color);
}

// An invalid colour is ignored and the item keeps its own. A valid one changes the item alone,
// since the mark is not written before OK. The item is updated first because the refresh compares
// its colour with the default.
void ZQRedactPropertiesWindowController::takeColor(ComponentCColorItem* item, const QColor& color)
{
    if (!color.isValid() || !item)
        return;
    window()->setFocus();
    item->properties()->color = color;
    item->reloadData();
    refreshMakePropertiesButton();
}

// The text decides both whether the font controls are active and whether the values differ from
// the defaults, so both are refreshed.
void ZQRedactPropertiesWindowController::componentTextareaTextDidChange(ComponentTextarea*)
{
    refreshOverlayEnabling();
    refreshMakePropertiesButton();
}

// The chosen entry is not looked at: the refresh takes the size from the select's own text through
// fontSizeValue.
void ZQRedactPropertiesWindowController::componentSelectDidSelectWithView(ComponentSelect*,
                                                                         std::shared_ptr<ComponentMenuitemProperty>)
{
    refreshMakePropertiesButton();
}

// Writes a typed size back as a whole number with its unit, the form fontSizeValue can read. Typed
// as 14.6 it becomes "15 pt" and reads as 15; left as it was, it would not parse as a whole number
// and would read as 12.
void ZQRedactPropertiesWindowController::componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select,
                                                                                   const QString& text)
{
    if (select == fontSizeComboSelect) {
        // What is not a number is 0, and no size is larger than the largest offered.
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        setSizeText(std::min<double>(ok && std::isfinite(value) ? value : 0, kLargestFontSize));
    }
    refreshMakePropertiesButton();
}
