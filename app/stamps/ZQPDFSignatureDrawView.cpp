/*
 * Puts a signature pad together with its colour, width and trackpad controls and keeps them in
 * step. chooseColor, lineWidth and isTouchPad are the shared state: a control's handler changes
 * one of them, stores it if it is the colour or the width, and calls reloadData(), which pushes
 * the state to the controls and the pad. Changes to the ink reach the owner through
 * infoUpdateCallback, and a click on the trackpad box through touchPadInfoUpdateCallback.
 */
#include "stamps/ZQPDFSignatureDrawView.h"

#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "preferences/UserDefaults.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "stamps/ZQPDFSignatureImageView.h"

#include "cards/ComponentCColorProperty.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelectProperties.h"

#include "platform/SettingsStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

orlo::SettingsStore& settings() { return orlo::SettingsStore::standard(); }

}  // namespace

void ZQPDFSignatureDrawView::setUpColorRow(ComponentCColorGroup* row, const QList<QColor>& palette)
{
    // The row needs five colours: the first four become the swatches and the fifth the separate
    // last entry. A shorter palette leaves the row untouched, and colours after the fifth are not
    // used.
    if (palette.size() < 5)
        return;
    ComponentCColorGroup::Records swatches;
    for (int i = 0; i < 4; ++i)
        swatches.push_back(std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal,
                                                                     false, palette[i], true, true));
    row->setUpWithColorPropertys(swatches, std::make_shared<ComponentCColorProperty>(
                                               ComponentColorType::color, ComponentState::normal, true, palette[4],
                                               true, true));
}

namespace {

// A width with one decimal, as the select shows it ("1.0"), without the locale.
QString widthText(double width) { return QString::number(width, 'f', 1); }

}  // namespace

ZQPDFSignatureDrawView::ZQPDFSignatureDrawView(QWidget* parent) : QWidget(parent)
{
    // The setup loads the stored colour and width, and only then can reloadData() show them.
    setupProperty();
    reloadData();
}

void ZQPDFSignatureDrawView::setupProperty()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    infoContendView = new QWidget(this);
    // The name is set before the style sheet is built, because framedStyle() is given it.
    infoContendView->setObjectName(QStringLiteral("signatureDrawArea"));
    infoContendView->setAttribute(Qt::WA_StyledBackground);
    infoContendView->setStyleSheet(
        ZQPDFSignatureImageView::framedStyle(infoContendView->objectName(), QStringLiteral("rgb(246, 246, 248)")));
    infoContendView->setMinimumHeight(180);
    layout->addWidget(infoContendView, 1);

    drawView = new ZQDrawSignatureView(infoContendView);
    auto* area = new QVBoxLayout(infoContendView);
    area->setContentsMargins(1, 1, 1, 1);
    area->addWidget(drawView);
    tipLabel = new QLabel(infoContendView);
    tipLabel->setAlignment(Qt::AlignCenter);
    // The tip covers the whole pad, so without this it would take the presses meant for drawing.
    tipLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette tipPalette = tipLabel->palette();
    tipPalette.setColor(QPalette::WindowText, QColor(136, 140, 148));
    tipLabel->setPalette(tipPalette);
    clearButton = new ComponentButton(infoContendView);
    clearButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::default_, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        text("Clear"), std::nullopt, false, QString()));
    clearButton->setFixedSize(56, 24);
    clearButton->setTarget(this, [this](ComponentButton*) { clearButtonClicked(); });
    clearButton->hide();
    // The tip and the button float over the pad: the tip centred, the button at the top right.
    drawView->installEventFilter(this);
    // Neither widget is in a layout, so this places them whenever the pad is resized. With an area
    // 400 wide, the 56-wide button lands at x = 400 - 56 - 8 = 336. Raising both keeps them above
    // the pad.
    const auto place = [this] {
        tipLabel->setGeometry(infoContendView->rect());
        clearButton->move(infoContendView->width() - clearButton->width() - 8, 8);
        tipLabel->raise();
        clearButton->raise();
    };
    // The pad's callbacks hold this guarded pointer, so one that runs after the view has gone does
    // nothing.
    QPointer<ZQPDFSignatureDrawView> self = this;
    drawView->setStrokeRadius(lineWidth);
    // The flag is ignored: a finished stroke and a cleared pad both reach the owner as the same
    // report.
    drawView->touchEndCallback = [self](bool) {
        if (self && self->infoUpdateCallback)
            self->infoUpdateCallback(true);
    };
    const auto started = [self](bool) {
        if (!self)
            return;
        self->tipLabel->hide();
        self->clearButton->show();
    };
    drawView->touchBeginCallback = started;
    // A touch on the trackpad reports a change but no beginning, so the tip and the button have to
    // react to both callbacks.
    drawView->changeDrawCallback = started;
    drawView->drawViewDidFinishTouchMode = [self] {
        if (self)
            self->drawViewDidFinishTouchMode();
    };

    auto* controls = new QHBoxLayout;
    colorGroup = new ComponentCColorGroup(this);
    colorGroup->setFixedSize(150, 28);
    controls->addWidget(colorGroup);
    sizeSelect = new ComponentSelect(this);
    sizeSelect->setFixedSize(96, 28);
    controls->addWidget(sizeSelect);
    controls->addStretch();
    touchPadCheckbox = new ComponentCheckBox(this);
    touchPadCheckbox->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::m, ComponentState::normal, false, false, text("Trackpad"), componentCheckboxType::unselected));
    touchPadCheckbox->configProperty(true);
    touchPadCheckbox->setFixedHeight(24);
    touchPadCheckbox->setMinimumWidth(100);
    touchPadCheckbox->setTarget(this, [this](ComponentCheckBox*) { touchPadClicked(); });
    controls->addWidget(touchPadCheckbox);
    layout->addLayout(controls);

    isTouchPad = false;
    updateTip();

    const QVariant stored = settings().value(QString::fromLatin1(kLineWidthKey));
    bool number = false;
    const double width = stored.toDouble(&number);
    // A missing or non-numeric setting becomes 1.0. The result is written straight back, so the
    // setting holds a number from here on; the colour below is treated the same way, with black as
    // its default.
    lineWidth = number ? width : 1.0;
    storeWidth();
    chooseColor = userDefaultsColor(QString::fromLatin1(kColorKey)).value_or(QColor(0, 0, 0));
    setUserDefaultsColor(chooseColor, QString::fromLatin1(kColorKey));

    sizeSelect->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, true, QStringLiteral("1"), QStringLiteral(" pt"), QStringLiteral("0123456789 .pt")));
    // The texts carry the unit as the select shows it; parseWidth() takes it off again when one is
    // chosen.
    MenuItems widths;
    for (const char* w : {"0.1 pt", "0.5 pt", "1 pt", "2 pt", "3 pt", "4 pt"})
        widths.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                  ComponentState::normal, std::nullopt, std::nullopt,
                                                                  std::nullopt, QString::fromLatin1(w),
                                                                  QString::fromLatin1(w), QVariant()));
    sizeSelect->updateMenuItemsArr(widths);
    sizeSelect->delegate = this;

    setUpColorRow(colorGroup, ZQAnnotationPropertiesColorManager::manager().storedColors(QString::fromLatin1(kPaletteKey)));
    colorGroup->delegate = this;
    place();
    // The function is kept only once everything it touches exists; until then eventFilter() skips
    // resizes, which is why it is also run once directly above.
    m_place = place;
}

bool ZQPDFSignatureDrawView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == drawView && event->type() == QEvent::Resize && m_place)
        m_place();
    // The event is only observed, and the pad still gets its resize.
    return QWidget::eventFilter(watched, event);
}

void ZQPDFSignatureDrawView::updateTip()
{
    tipLabel->setText(isTouchPad ? text("Press any key on the keyboard to exit touchpad mode.")
                                 : text("Draw signature here"));
}

void ZQPDFSignatureDrawView::storeWidth()
{
    settings().setValue(QString::fromLatin1(kLineWidthKey), lineWidth);
    settings().synchronize();
}

// Copies the state outwards only: it stores nothing and tells the owner nothing, so handlers can
// call it freely after a change. Each control's properties are set before its reload, which is
// what makes them show.
void ZQPDFSignatureDrawView::reloadData()
{
    touchPadCheckbox->properties()->checkboxType =
        isTouchPad ? componentCheckboxType::selected : componentCheckboxType::unselected;
    touchPadCheckbox->reloadData();
    sizeSelect->properties()->text = widthText(lineWidth);
    sizeSelect->reloadData();
    colorGroup->currentColor = chooseColor;
    colorGroup->refreshUI();
    drawView->setDrawColor(chooseColor);
    drawView->setStrokeRadius(lineWidth);
}

void ZQPDFSignatureDrawView::clear()
{
    // clearImage() runs the pad's end callback, so the owner's infoUpdateCallback is called from
    // in here, before the tip is back. The colour, the width and the trackpad mode survive a
    // clear.
    drawView->clearImage();
    reloadData();
    tipLabel->show();
    clearButton->hide();
}

void ZQPDFSignatureDrawView::clearButtonClicked()
{
    clear();
    if (infoUpdateCallback)
        infoUpdateCallback(true);
}

void ZQPDFSignatureDrawView::touchPadClicked()
{
    // The mode is read from the checkbox, not toggled, so the two cannot drift apart. The tip and
    // the pad are switched before the owner is told, so it finds them in the new mode.
    isTouchPad = touchPadCheckbox->properties()->checkboxType == componentCheckboxType::selected;
    updateTip();
    drawView->setIsAcceptsTouch(isTouchPad);
    if (touchPadInfoUpdateCallback)
        touchPadInfoUpdateCallback(isTouchPad);
}

void ZQPDFSignatureDrawView::drawViewDidFinishTouchMode()
{
    // The pad has reported the end of the mode, so the flag is lowered first; reloadData() then
    // unticks the checkbox from it.
    isTouchPad = false;
    updateTip();
    reloadData();
    if (infoUpdateCallback)
        infoUpdateCallback(true);
}

// Reads the number at the start of the text, with the unit removed: "1.5 pt" gives 1.5. The
// decimal sign is a point in any locale, so "1,5" stops at the comma and gives 1. Empty text or
// text without a leading number gives 0, which callers cannot tell from a typed 0.
double ZQPDFSignatureDrawView::parseWidth(const QString& value, const QString& unit)
{
    QString digits = value;
    if (!unit.isEmpty())
        digits = ComponentSelect::stringByDeleteCharString(digits, unit);
    // std::from_chars does not skip leading spaces, hence the trim.
    const QByteArray bytes = digits.trimmed().toLatin1();
    double number = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), number);
    if (error != std::errc() || bytes.isEmpty())
        return 0;
    (void)end;
    return number;
}

void ZQPDFSignatureDrawView::componentCColorDidChooseColor(QWidget*, const std::optional<QColor>& color)
{
    if (color) {
        chooseColor = *color;
        setUserDefaultsColor(chooseColor, QString::fromLatin1(kColorKey));
    }
    // Run even without a colour, so that the row goes back to showing the one still in use.
    reloadData();
}

void ZQPDFSignatureDrawView::componentSelectDidSelectWithView(ComponentSelect* select,
                                                              std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!item)
        return;
    const auto& unit = select && select->properties() ? select->properties()->textUnit : std::nullopt;
    // No clamping here: the menu's own entries run from 0.1 to 4.
    lineWidth = parseWidth(item->text, unit.value_or(QString()));
    storeWidth();
    reloadData();
}

void ZQPDFSignatureDrawView::takeTypedWidth(const QString& typed)
{
    const auto& unit = sizeSelect->properties()->textUnit;
    // Typed text can be anything, so it is held to 0 to 4: "7" becomes 4 and "abc" becomes 0. The
    // reload then replaces what was typed with the width in use, such as "4.0".
    lineWidth = std::clamp(parseWidth(typed, unit.value_or(QString())), 0.0, 4.0);
    storeWidth();
    reloadData();
}

void ZQPDFSignatureDrawView::componentSelectTextDidEndEditing(ComponentSelect* select)
{
    if (!select || !select->inputField)
        return;
    takeTypedWidth(select->inputField->text());
}
