/*
 * Builds the settings panels for watermarks and backgrounds and keeps them in step with a model.
 * The base class makes the common rows and reaches either model through the pointers that fields()
 * returns; the two subclasses add their own controls. A user's action runs from a control's
 * callback into the model, then through reportChange(), which redraws the controls from the model
 * and tells the delegate. During a redraw m_loading is set, and the control handlers that write
 * settings return at once. Templates under edit are compared with originalDataDict to decide
 * whether there is something to save. A constructor must set its model first, then call
 * buildChrome(), add its blocks and call reloadData() last.
 */
#include "pages/ZQMarkPropertyPanels.h"

#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "controls/ComponentButton.h"
#include "inputs/ComponentInputAddon.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelectProperties.h"
#include "document/TPDFDocument.h"
#include "fonts/TPDFFont.h"
#include "page/TPDFPage.h"
#include "platform/DocumentController.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQLocalNumbers.h"
#include "tools/ZQPageUnits.h"
#include "tools/marks/ZQMarkPreview.h"
#include "pages/ZQWatermarkSaveWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The width of the content. The panel itself is 16 wider, 280 in all, to leave the column its
// margin of 8 on both sides.
constexpr int kPanelWidth = 264;
// Bounds the X and Y offsets to -1000 to 1000 mm and the tile spacings to 0 to 1000 mm.
constexpr int kLengthLimitMm = 1000;
// The order matters: reloadData() looks a size up here and uses its index as the index of the menu
// entry. "12" is at index 3, so it selects the fourth entry.
const QStringList kFontSizes = {QStringLiteral("6"),  QStringLiteral("8"),  QStringLiteral("10"), QStringLiteral("12"),
                                QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
                                QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"),
                                QStringLiteral("30"), QStringLiteral("32"), QStringLiteral("34"), QStringLiteral("36"),
                                QStringLiteral("40"), QStringLiteral("48"), QStringLiteral("64"), QStringLiteral("80"),
                                QStringLiteral("96"), QStringLiteral("112")};

void alert(const QString& message, const QString& informative, const QStringList& buttons,
           std::function<void(int)> answer = {})
{
    zqMarkAlert(true, message, informative, buttons, std::move(answer));
}

// Takes the full path but shows the file name alone.
void showUnreadableFile(const QString& path)
{
    alert(QStringLiteral("The file \"%1\" could not be opened.").arg(QFileInfo(path).fileName()),
          QStringLiteral("It may be damaged or use a file format that OrloPDF doesn’t recognize."),
          {QStringLiteral("Cancel")});
}

void templateSaveFailure()
{
    alert(appLocalizedString(QStringLiteral("The template could not be saved.")),
          appLocalizedString(QStringLiteral("Your changes are kept. Check that the template folder can be written and try again.")),
          {appLocalizedString(QStringLiteral("OK"))});
}

// Equal stretch gives the parts equal shares of the width. The layout also makes them children of
// the new line, so the parent they were created with need not be the final one.
QWidget* rowOf(QWidget* parent, std::initializer_list<QWidget*> parts)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* part : parts)
        layout->addWidget(part, 1);
    return line;
}


// The first page of the PDF, drawn at four times its size (2000 pixels at most), at the
// page's size in points.
QImage firstPageImage(const std::shared_ptr<TPDFDocument>& document)
{
    const auto page = document ? document->pageAtIndex(0) : nullptr;
    if (!page)
        return {};
    const QSizeF size = page->bounds().size();
    // A page without area would give nothing to draw and no longer side to divide by.
    if (size.isEmpty())
        return {};
    // A page of 595 x 842 points becomes 2380 x 3368; the longer side is over 2000, so both shrink
    // by 2000 / 3368 to about 1413 x 2000.
    QSizeF thumb = size * 4;
    const double longer = std::max(thumb.width(), thumb.height());
    if (longer > 2000)
        thumb *= 2000 / longer;
    const QImage image = page->thumbnailOfSize(thumb);
    if (image.isNull())
        return {};
    // Back to one pixel per point, here 595 x 842. Drawing large and shrinking smoothly keeps more
    // of the fine detail than drawing at this size. The aspect ratio can be ignored, because both
    // sizes come from the same page.
    return image.scaled(size.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The key a control's text or tooltip is looked up with, kept for a change of language.
const char* const kTextKey = "zqTextKey";
// Holds the part of a label that is not looked up, such as " (mm) ", so that it can be put back
// behind the new translation.
const char* const kTextSuffix = "zqTextSuffix";
const char* const kToolTipKey = "zqToolTipKey";

// A check box or radio of the panels' size with the text of the key, unticked.
template <class Mark>
Mark* titledMark(QWidget* parent, const QString& key)
{
    auto* mark = new Mark(parent);
    // Check boxes and radios take the same property class, which is why one template can make
    // both.
    mark->setProperties(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::s, ComponentState::normal, false, false,
                                                                    appLocalizedString(key),
                                                                    componentCheckboxType::unselected));
    mark->setFixedHeight(24);
    mark->setProperty(kTextKey, key);
    return mark;
}

}  // namespace

// The answer receives the index of the chosen button in the given list, counted from 0, and may be
// left empty.
void zqMarkAlert(bool critical, const QString& message, const QString& informative, const QStringList& buttons,
                 std::function<void(int)> answer)
{
    orlo::AlertRequest request;
    request.style = critical ? orlo::AlertRequest::Style::Critical : orlo::AlertRequest::Style::Warning;
    request.message = message;
    request.informativeText = informative;
    request.buttons = buttons;
    // The callback is moved into the closure, so it stays valid however late the answer comes.
    orlo::DocumentController::shared().prompts().runAlert(nullptr, request, [answer = std::move(answer)](int chosen) {
        if (answer)
            answer(chosen);
    });
}

// --- the shared rows ---

ComponentSelect* ZQMarkPropertyPanel::makeFontSizeSelect(QWidget* parent)
{
    ComponentSelect* select = componentSelect(parent, true, QStringLiteral("12 pt"), QStringLiteral(" pt"),
                                              QStringLiteral("0123456789 pt"), kFontSizes);
    select->selectItemAtIndex(0, false);
    return select;
}

const QStringList& ZQMarkPropertyPanel::fontSizes()
{
    return kFontSizes;
}

QWidget* ZQMarkPropertyPanel::row(QWidget* parent, std::initializer_list<QWidget*> parts) { return rowOf(parent, parts); }

void ZQMarkPropertyPanel::showTemplateSaveFailure() { templateSaveFailure(); }

ZQMarkPropertyPanel::ZQMarkPropertyPanel(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(kPanelWidth + 16);
}

// Returns whole millimetres: 72 points are 25.4 mm and give 25. The rounding is for display; the
// model keeps its exact value until a number is entered.
int ZQMarkPropertyPanel::millimetreText(double points)
{
    return int(std::lround(ZQPageUnits::pointsToMillimetres(points)));
}

// Reads a number from a control's text. Empty or unreadable text gives 0, so callers cannot tell
// it from a typed zero.
double ZQMarkPropertyPanel::numberIn(const QString& text, const QString& unit)
{
    QString digits = text;
    // Removes each character of the unit wherever it stands, not the unit as a whole. With " pt",
    // both "12 pt" and a half-deleted "12 p" give "12".
    for (const QChar c : unit)
        digits.remove(c);
    digits = digits.trimmed();
    // The number format of the user's language is tried first; plain notation with a decimal point
    // is the fallback.
    if (const auto local = localNumberFromText(digits))
        return *local;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0;
}

// Keeps the key and the suffix on the label, because updateUILanguage() builds the text anew from
// these two.
QWidget* ZQMarkPropertyPanel::blockTitle(const QString& key, bool millimetres)
{
    const QString suffix = millimetres ? QStringLiteral(" (mm) ") : QString();
    auto* label = new QLabel(appLocalizedString(key) + suffix, this);
    label->setProperty(kTextKey, key);
    label->setProperty(kTextSuffix, suffix);
    label->setFont(ComponentLibrary::shared()->font(QStringLiteral("mac/body-s-medium")));
    return label;
}

// Makes a select whose entries use the same string as text and as value. The texts carry their
// unit, as in "50%", and numberIn() takes it off again.
ComponentSelect* ZQMarkPropertyPanel::componentSelect(QWidget* parent, bool creatable, const QString& text,
                                                      const std::optional<QString>& unit,
                                                      const std::optional<QString>& characters, const QStringList& items)
{
    auto* select = new ComponentSelect(parent);
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, creatable, text, unit, characters));
    MenuItems entries;
    for (const QString& item : items)
        entries.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                   ComponentState::normal, std::nullopt, std::nullopt,
                                                                   std::nullopt, item, item, QVariant()));
    select->updateMenuItemsArr(entries);
    // The selects share the panel as their delegate, so the callbacks tell them apart by comparing
    // pointers with the members.
    select->delegate = this;
    select->setFixedHeight(28);
    return select;
}

// Takes whole numbers between the two limits. Like the selects it reports to the panel, where the
// callback finds out by pointer which field changed.
ComponentInputNumber* ZQMarkPropertyPanel::componentNumberInput(QWidget* parent, int minimum, int maximum)
{
    auto* input = new ComponentInputNumber(parent);
    input->setProperties(std::make_shared<ComponentInputNumberProperty>(
        ComponentTextAlignment::left, ComponentSize::s, ComponentState::normal, false, false, false, false, std::nullopt,
        false, std::nullopt, minimum, maximum, QStringLiteral("0"), false, inputNumberValueType::integer, true));
    input->delegate = this;
    input->setFixedHeight(28);
    return input;
}

ComponentCheckBox* ZQMarkPropertyPanel::checkBox(QWidget* parent, const QString& key)
{
    return titledMark<ComponentCheckBox>(parent, key);
}

ComponentRadio* ZQMarkPropertyPanel::radio(QWidget* parent, const QString& key)
{
    return titledMark<ComponentRadio>(parent, key);
}

// Shows four swatches and a fifth, custom colour from the palette stored under the subclass's key.
// White stands in for colours the palette lacks: with three stored, the fourth swatch and the
// custom one are white.
ComponentCColorGroup* ZQMarkPropertyPanel::colourGroup(QWidget* parent)
{
    auto* group = new ComponentCColorGroup(parent);
    group->setFixedSize(kPanelWidth - 32, 32);
    group->delegate = this;
    const QList<QColor> palette = ZQAnnotationPropertiesColorManager::manager().storedColors(paletteKey());
    ComponentCColorGroup::Records swatches;
    std::shared_ptr<ComponentCColorProperty> custom;
    for (int i = 0; i < 5; ++i) {
        auto record = std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal, i == 4,
                                                                i < palette.size() ? palette[i] : QColor(Qt::white),
                                                                true, true);
        if (i < 4)
            swatches.push_back(record);
        else
            custom = record;
    }
    group->setUpWithColorPropertys(swatches, custom);
    return group;
}

// Writes the text into the control's properties, which shows only after reloadData(). The text
// need not be one of the menu's entries, so typed values like "13 pt" can be displayed.
void ZQMarkPropertyPanel::showSelectText(ComponentSelect* select, const QString& text)
{
    select->properties()->text = text;
    select->reloadData();
}

void ZQMarkPropertyPanel::showNumber(ComponentInputNumber* input, int value, bool enabled)
{
    input->properties()->text = QString::number(value);
    input->properties()->isDisabled = !enabled;
    input->reloadData();
}

void ZQMarkPropertyPanel::showChecked(ComponentMarkView* mark, bool checked)
{
    mark->properties()->checkboxType = checked ? componentCheckboxType::selected : componentCheckboxType::unselected;
    mark->reloadData();
}

// Also stores the key on the widget, which lets updateUILanguage() call this method again with it.
void ZQMarkPropertyPanel::setToolTipKey(QWidget* widget, const QString& key)
{
    // The library's controls show tooltips of their own.
    if (auto* component = qobject_cast<ComponentBaseXibView*>(widget))
        component->setToolTip(std::optional<QString>(appLocalizedString(key)));
    else
        widget->setToolTip(appLocalizedString(key));
    widget->setProperty(kToolTipKey, key);
}

void ZQMarkPropertyPanel::applyTheme()
{
    ComponentLibrary* theme = ComponentLibrary::shared();
    // The selector names the panel's object name, so the background applies to the panel and is
    // not inherited as a rule by its children. buildChrome() must have set that name and made the
    // title label before this runs.
    setStyleSheet(QStringLiteral("#markPropertyPanel { background: %1; }")
                      .arg(theme->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")).name(QColor::HexArgb)));
    QPalette titleColours = m_titleLabel->palette();
    titleColours.setColor(QPalette::WindowText, theme->getComponentColorFromKey(QStringLiteral("colorText/2")));
    m_titleLabel->setPalette(titleColours);
}

// Redraws without reportChange(): the model is the same, so the delegate has nothing to hear.
void ZQMarkPropertyPanel::updateUIThemeColor()
{
    applyTheme();
    reloadData();
}

void ZQMarkPropertyPanel::updateUILanguage()
{
    for (QWidget* widget : findChildren<QWidget*>()) {
        // Tooltips come before the test for a text key, because controls such as the rotation
        // select have a tooltip key only and would be skipped by the continue below.
        if (const QString tip = widget->property(kToolTipKey).toString(); !tip.isEmpty())
            setToolTipKey(widget, tip);
        const QString key = widget->property(kTextKey).toString();
        if (key.isEmpty())
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(appLocalizedString(key) + widget->property(kTextSuffix).toString());
        } else if (auto* mark = qobject_cast<ComponentMarkView*>(widget)) {
            mark->properties()->text = appLocalizedString(key);
            mark->reloadData();
        }
    }
    // A tab's identifier is its text key, so no separate property is needed here.
    for (const auto& tab : {m_firstTabProperty, m_fileTabProperty})
        tab->title = appLocalizedString(tab->identifier);
    m_tabs->refreshItems();
    m_saveButton->properties()->buttonText = appLocalizedString(QStringLiteral("Save as Template"));
    m_saveButton->reloadData();
    // The field exists only once addFileBlock() has run.
    if (m_fileInput) {
        m_fileInput->properties()->placeholder = appLocalizedString(QStringLiteral("Select File"));
        m_fileInput->reloadData();
    }
    // The subclass renews texts that have no stored key, then the reload rewrites the title and
    // the template button, whose wording depends on the mode.
    languageChanged();
    reloadData();
}

// Must run before the blocks are added, since it creates m_body, which they go into. The
// subclasses call it from their own constructors, after choosing a model.
void ZQMarkPropertyPanel::buildChrome(const QString& firstTabTitle)
{
    setObjectName(QStringLiteral("markPropertyPanel"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    const auto iconButton = [this](const QString& text) {
        auto* button = new ComponentButton(this);
        button->setProperties(std::make_shared<ComponentButtonProperty>(
            componentButtonType::textGray, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
            appLocalizedString(text), std::nullopt, false, QString()));
        button->setFixedHeight(24);
        return button;
    };
    m_leftTopButton = iconButton(QStringLiteral("Back"));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setFont(ComponentLibrary::shared()->font(QStringLiteral("mac/body-m-bold")));
    m_templateButton = iconButton(QStringLiteral("Templates"));
    header->addWidget(m_leftTopButton);
    header->addWidget(m_titleLabel, 1);
    header->addWidget(m_templateButton);
    column->addLayout(header);
    m_leftTopButton->setTarget(this, [this](ComponentButton*) { handleBack(); });
    m_templateButton->setTarget(this, [this](ComponentButton*) { templateClicked(); });

    m_tabsRow = new QWidget(this);
    auto* tabsLayout = new QHBoxLayout(m_tabsRow);
    tabsLayout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new ComponentTabs(m_tabsRow);
    // The tabs share the width the bar has when they are made.
    m_tabs->setFixedSize(kPanelWidth, 32);
    const auto tab = [](const QString& key) {
        return std::make_shared<ComponentTabsProperty>(ComponentTabsType::fullUnderline, ComponentState::normal, false,
                                                       appLocalizedString(key), key);
    };
    // An empty title still makes a tab, named "Text", although the row is then hidden.
    // reloadShared() and updateUILanguage() use both tab objects without testing for null.
    m_firstTabProperty = tab(firstTabTitle.isEmpty() ? QStringLiteral("Text") : firstTabTitle);
    // Its own key: the File menu's is the menu's title, which some languages word otherwise.
    m_fileTabProperty = tab(QStringLiteral("Tab File"));
    m_tabs->updateItemProperty({m_firstTabProperty, m_fileTabProperty});
    m_tabs->delegate = this;
    tabsLayout->addWidget(m_tabs);
    column->addWidget(m_tabsRow);
    // A panel of texts only has no choice between a text and a file.
    m_hasTabs = !firstTabTitle.isEmpty();
    m_tabsRow->setVisible(m_hasTabs);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("infoScrollView"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the width of the viewport, which is needed as the horizontal scroll
    // bar is switched off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(m_scroll);
    m_content->setObjectName(QStringLiteral("infoContendView"));
    m_body = new QVBoxLayout(m_content);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(8);
    m_scroll->setWidget(m_content);
    // The scroll area takes the height left over, so the header stays at the top and the save bar
    // at the bottom while the settings scroll between them.
    column->addWidget(m_scroll, 1);

    m_saveBar = new QWidget(this);
    auto* saveRow = new QHBoxLayout(m_saveBar);
    saveRow->setContentsMargins(0, 8, 0, 0);
    m_saveButton = new ComponentButton(m_saveBar);
    m_saveButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::default_, ComponentSize::m, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("Save as Template")), std::nullopt, false, QString()));
    m_saveButton->setFixedHeight(32);
    saveRow->addWidget(m_saveButton);
    m_saveButton->setTarget(this, [this](ComponentButton*) { showSaveAsTemplateWindow(); });
    column->addWidget(m_saveBar);
    applyTheme();
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
}

// Only the height takes effect, as a minimum for the scrolled content; the width is just
// remembered in m_contentSize. The view jumps back to the top, because the blocks on show may have
// changed.
void ZQMarkPropertyPanel::fitContentSize(const QSize& size)
{
    m_contentSize = size;
    m_content->setMinimumHeight(size.height());
    m_scroll->verticalScrollBar()->setValue(0);
}

// The block is made once and stays in the column; reloadShared() shows it for a file mark and
// hides it otherwise.
void ZQMarkPropertyPanel::addFileBlock()
{
    m_fileBlock = new QWidget(this);
    auto* layout = new QHBoxLayout(m_fileBlock);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_fileInput = new ComponentInput(m_fileBlock);
    m_fileInput->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::s, ComponentState::pressed, false, QString(), false, false, false, false,
        appLocalizedString(QStringLiteral("Select File")), std::nullopt, QString(), ComponentTextAlignment::natural, false,
        std::nullopt, std::nullopt, false));
    m_fileInput->delegate = this;
    m_fileInput->setFixedHeight(28);
    m_fileAddon = new ComponentInputAddon(m_fileBlock);
    m_fileAddon->setProperties(std::make_shared<ComponentInputAddonProperty>(
        ComponentSize::s, ComponentState::normal, false, false, false, InputAddonType::text, std::nullopt, std::nullopt,
        QStringLiteral("…")));
    setToolTipKey(m_fileAddon, QStringLiteral("Select File"));
    m_fileAddon->setFixedSize(32, 28);
    m_fileAddon->setTarget(this, [this](ComponentInputAddon*) { chooseURLAction(); });
    layout->addWidget(m_fileInput, 1);
    layout->addWidget(m_fileAddon);
    m_body->addWidget(m_fileBlock);
}

// Adds rotation, opacity and scale. The extra row goes below them: the watermark panel passes its
// front and behind radios, the background panel passes null.
void ZQMarkPropertyPanel::addAppearanceBlock(QWidget* extraRow)
{
    m_body->addWidget(blockTitle(QStringLiteral("Appearance")));
    // The minus sign is among the characters because rotations may be negative, unlike opacity and
    // scale.
    m_rotate = componentSelect(this, true, QStringLiteral("0°"), QStringLiteral("°"), QStringLiteral("0123456789-"),
                               {QStringLiteral("0°"), QStringLiteral("45°"), QStringLiteral("-45°"), QStringLiteral("90°"),
                                QStringLiteral("-90°")});
    setToolTipKey(m_rotate, QStringLiteral("Rotate"));
    m_opacity = componentSelect(this, true, QStringLiteral("100%"), QStringLiteral("%"), QStringLiteral("0123456789"),
                                {QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%")});
    setToolTipKey(m_opacity, QStringLiteral("Opacity"));
    m_body->addWidget(row(this, {m_rotate, m_opacity}));
    m_scaleCheck = checkBox(this, QStringLiteral("Scale"));
    m_scale = componentSelect(this, true, QStringLiteral("100%"), QStringLiteral("%"), QStringLiteral("0123456789"),
                              {QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("200%")});
    m_body->addWidget(row(this, {m_scaleCheck, m_scale}));
    if (extraRow)
        m_body->addWidget(extraRow);
    m_scaleCheck->setTarget(this, [this](ComponentCheckBox* box) {
        // Redrawing the box from the model must not write back to the model.
        if (m_loading)
            return;
        const bool on = box->properties()->checkboxType == componentCheckboxType::selected;
        *fields().isScale = on;
        // The subclass can clear settings that conflict with scaling, as the watermark does with
        // tiling, before the change is drawn and reported.
        if (on)
            scaleTurnedOn();
        reportChange();
    });
}

void ZQMarkPropertyPanel::addPositionBlock(QWidget* extraRow)
{
    m_body->addWidget(blockTitle(QStringLiteral("Position"), true));
    m_position = new ComponentCPosition(this);
    m_position->setFixedSize(72, 72);
    m_position->setProperties(std::make_shared<ComponentCPositionProperty>(3, 3, false, false, 1, 1));
    m_position->delegate = this;
    // Negative offsets are allowed, so a mark can be moved from its anchor in either direction.
    m_x = componentNumberInput(this, -kLengthLimitMm, kLengthLimitMm);
    m_y = componentNumberInput(this, -kLengthLimitMm, kLengthLimitMm);
    auto* numbers = new QWidget(this);
    auto* grid = new QGridLayout(numbers);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("X"), numbers), 0, 0);
    grid->addWidget(m_x, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y"), numbers), 1, 0);
    grid->addWidget(m_y, 1, 1);
    m_body->addWidget(row(this, {m_position, numbers}));
    if (extraRow)
        m_body->addWidget(extraRow);
}

// Any tab that is not the file tab counts as the first one, whose meaning, text or colour, the
// subclass decides.
void ZQMarkPropertyPanel::componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty> tab)
{
    if (m_loading || !tab)
        return;
    typeChosen(tab == m_fileTabProperty);
}

// An entry was picked from the menu. The subclass is asked first, with typed as false; a select it
// does not know goes on as if its text had been typed. Picking "45°" for the rotation is refused
// by the watermark's ownSelectChosen(), reaches the method below and is stored as 45.
void ZQMarkPropertyPanel::componentSelectDidSelectWithView(ComponentSelect* select,
                                                           std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (m_loading || !select)
        return;
    const QString text = item ? item->text : QString();
    if (ownSelectChosen(select, text, false))
        return;
    componentSelectTextDidEndEditingRemoveUnit(select, text);
}

void ZQMarkPropertyPanel::componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& text)
{
    if (m_loading || !select)
        return;
    // Fetched anew for each event, because the pointers lead into the current model and the panel
    // can be given another one. Rotation is stored in degrees, opacity and scale as fractions:
    // "50%" becomes 0.5.
    Fields f = fields();
    if (select == m_rotate)
        *f.rotation = numberIn(text, QStringLiteral("°"));
    else if (select == m_opacity)
        *f.opacity = numberIn(text, QStringLiteral("%")) / 100;
    else if (select == m_scale)
        *f.scale = numberIn(text, QStringLiteral("%")) / 100;
    else if (!ownSelectChosen(select, text, true))
        return;
    reportChange();
}

void ZQMarkPropertyPanel::componentInputNumberDidValueChanged(ComponentInputNumber* input)
{
    if (m_loading || !input)
        return;
    // The field shows millimetres while the model holds points, so 10 mm is stored as about 28.35.
    // Inputs other than X and Y are left to the subclass, which gets the value still in
    // millimetres.
    const double millimetres = numberIn(input->properties()->text, QString());
    if (input == m_x)
        *fields().x = ZQPageUnits::millimetresToPoints(millimetres);
    else if (input == m_y)
        *fields().y = ZQPageUnits::millimetresToPoints(millimetres);
    else
        ownNumberChanged(input, millimetres);
    reportChange();
}

void ZQMarkPropertyPanel::componentCColorDidChooseColor(QWidget*, const std::optional<QColor>& color)
{
    if (m_loading)
        return;
    // Choosing no colour is stored as transparent, so the subclass always receives a colour.
    colourChosen(color.value_or(QColor(Qt::transparent)));
    reportChange();
}

// Stores the palette and not the mark's colour, so neither the model nor the delegate is involved.
// A panel with an empty palette key stores nothing.
void ZQMarkPropertyPanel::componentCColorGroupColorsUpdates(ComponentCColorGroup*, const QList<QColor>& colors)
{
    if (!paletteKey().isEmpty())
        ZQAnnotationPropertiesColorManager::manager().updateDefaultColors(colors, paletteKey());
}

void ZQMarkPropertyPanel::componentCPositionDidChoose(ComponentCPosition*, int row, int column)
{
    if (m_loading)
        return;
    positionToFields(row, column);
    reportChange();
}

// Rows count from the top and the model's vertical value from the bottom: row 0 becomes 2, row 1
// stays 1 and row 2 becomes 0. Columns are taken as they are. A row or column outside 0 to 2
// leaves the model's value alone.
void ZQMarkPropertyPanel::positionToFields(int row, int column)
{
    Fields f = fields();
    if (row >= 0 && row <= 2)
        *f.vertical = 2 - row;
    if (column >= 0 && column <= 2)
        *f.horizontal = column;
}

// The order matters, because reloadData() also corrects the model. A typed opacity of 150% is
// stored as 1.5, cut to 1 during the reload, and only then does the delegate look at it.
void ZQMarkPropertyPanel::reportChange()
{
    reloadData();
    didUpdate();
}

// While a template is edited, Back appears, the tabs disappear so that its type cannot be
// switched, and the template button turns into Save. Save stays disabled until the model differs
// from the template.
void ZQMarkPropertyPanel::reloadHeader(const QString& addTitle)
{
    const bool editing = editSubType == ZQPDFEditSubModeType::edit;
    m_titleLabel->setText(appLocalizedString(editing ? QStringLiteral("Edit Template") : addTitle));
    m_leftTopButton->setVisible(editing);
    m_tabsRow->setVisible(m_hasTabs && !editing);
    m_saveBar->setVisible(!editing && !isInBatchMode);
    m_templateButton->properties()->buttonText = appLocalizedString(editing ? QStringLiteral("Save") : QStringLiteral("Templates"));
    m_templateButton->properties()->isDisabled = editing && !templateChanged();
    m_templateButton->setToolTip(appLocalizedString(editing ? QStringLiteral("Save") : QStringLiteral("Templates")));
    m_templateButton->reloadData();
}

// Draws the controls both panels have. It must run with m_loading set by the caller, since it
// changes many controls that report to this panel.
void ZQMarkPropertyPanel::reloadShared(bool fileType, bool positionDisabled)
{
    Fields f = fields();
    m_firstTabProperty->state = fileType ? ComponentState::normal : ComponentState::pressed;
    m_fileTabProperty->state = fileType ? ComponentState::pressed : ComponentState::normal;
    m_tabs->refreshItems();
    m_fileBlock->setVisible(fileType);
    m_fileInput->properties()->text = f.imagePath->value_or(QString());
    m_fileInput->reloadData();
    showSelectText(m_rotate, localNumberText(std::round(*f.rotation), 0) + QStringLiteral("°"));
    // Only the upper end is limited, and the limit is written into the model, not just shown.
    if (*f.opacity > 1)
        *f.opacity = 1;
    showSelectText(m_opacity, localNumberText(std::round(*f.opacity * 100), 0) + QLatin1Char('%'));
    showChecked(m_scaleCheck, *f.isScale);
    // The percentage can be edited only while the box is ticked.
    m_scale->properties()->isDisabled = !*f.isScale;
    showSelectText(m_scale, localNumberText(std::round(*f.scale * 100), 0) + QLatin1Char('%'));
    showNumber(m_x, millimetreText(*f.x));
    showNumber(m_y, millimetreText(*f.y));
    const int64_t vertical = *f.vertical;
    // The reverse of positionToFields(): 0 selects the bottom row 2, 1 the middle row, and 2 or
    // any other value the top row 0. An unknown horizontal value selects the first column.
    const int rowChosen = vertical == 0 ? 2 : vertical == 1 ? 1 : 0;
    const int columnChosen = *f.horizontal >= 0 && *f.horizontal <= 2 ? int(*f.horizontal) : 0;
    auto properties = m_position->properties();
    properties->selRow = rowChosen;
    properties->selColumn = columnChosen;
    properties->isDisabled = positionDisabled;
    m_position->isDisabledClear = positionDisabled;
    m_position->setEnabled(!positionDisabled);
    m_position->reloadData();
}

void ZQMarkPropertyPanel::setSaveEnabled(bool enabled)
{
    m_saveButton->properties()->isDisabled = !enabled;
    m_saveButton->reloadData();
}

// Copies the owner's page range into the model just before a template is stored. Without an answer
// the range becomes type 1 with no string.
void ZQMarkPropertyPanel::fetchPageRangeIntoModel()
{
    Fields f = fields();
    const std::optional<QVariantMap> info = fetchPageRangeInfo();
    if (!info) {
        *f.pageRangeType = 1;
        *f.pageRangeString = std::nullopt;
        return;
    }
    const QVariant type = info->value(QStringLiteral("pageRangeType"));
    // A QVariant holding a string also claims to convert to a number, so strings are refused
    // separately. An unusable type leaves the range in the model as it was.
    if (!type.canConvert<qlonglong>() || type.typeId() == QMetaType::QString)
        return;
    *f.pageRangeType = type.toLongLong();
    // Type 4 is the only one that carries a string. For other types an old string is cleared, so
    // it cannot be stored along with a range it does not belong to.
    if (*f.pageRangeType == 4) {
        const QVariant text = info->value(QStringLiteral("pageRangeString"));
        if (text.typeId() == QMetaType::QString)
            *f.pageRangeString = text.toString();
    } else {
        *f.pageRangeString = std::nullopt;
    }
}

// Needed only while a template is edited, where the reload judges again whether Save is enabled.
// For a new mark the range is fetched when the template is added.
void ZQMarkPropertyPanel::updatePageRangeInfo()
{
    if (editSubType != ZQPDFEditSubModeType::edit)
        return;
    fetchPageRangeIntoModel();
    reloadData();
}

// The completion gets 1000 for the first button, Save, and 1001 for any other answer. If the panel
// is not visible there is no alert and the completion is not called at all.
void ZQMarkPropertyPanel::showSaveTemplateAlert(std::function<void(int)> completion)
{
    if (!window() || !isVisible())
        return;
    alert(appLocalizedString(QStringLiteral("Save template changes?")),
          appLocalizedString(QStringLiteral("Do you want to apply the changes to the template? If not, the changes will be lost.")),
          {appLocalizedString(QStringLiteral("Save")), appLocalizedString(QStringLiteral("Cancel"))},
          [completion = std::move(completion)](int index) {
              if (completion)
                  completion(index == 0 ? 1000 : 1001);
          });
}

// Leaves the template editor at once when nothing changed. Otherwise it asks first, and each
// answer except Save gives up the changes, Cancel included.
void ZQMarkPropertyPanel::handleBack()
{
    if (originalDataDict && templateChanged()) {
        // The answer can come after the panel was destroyed; the QPointer is null by then and the
        // answer is ignored.
        QPointer<ZQMarkPropertyPanel> alive = this;
        showSaveTemplateAlert([alive](int response) {
            if (!alive)
                return;
            if (response == 1000)
                alive->saveTemplateAction();
            else
                alive->discardTemplateChanges();
        });
        return;
    }
    backClicked();
}

void ZQMarkPropertyPanel::chooseURLAction()
{
    orlo::FilePanelRequest request;
    // A PDF is accepted next to pictures, because importChosenFile() turns its first page into a
    // picture.
    request.allowedExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("pdf")};
    QPointer<ZQMarkPropertyPanel> alive = this;
    orlo::DocumentController::shared().prompts().runOpenPanel(request, [alive](std::optional<QStringList> chosen) {
        if (alive && chosen && !chosen->isEmpty())
            alive->importChosenFile(chosen->first());
    });
}

// Puts the chosen picture into the folder of this model and makes the model point to that file, so
// the mark does not depend on the user's original staying where it is. Nothing happens without a
// path or an image folder.
void ZQMarkPropertyPanel::importChosenFile(const QString& path)
{
    Fields f = fields();
    if (path.isEmpty() || f.imageFolder.isEmpty())
        return;
    const QFileInfo chosen(path);
    const QString folder = QDir(f.imageFolder).filePath(f.folderTag);
    QDir().mkpath(folder);
    // The name always ends in ".png", whatever was chosen: "scan.v2.jpg" becomes "scan.v2.png".
    // Two sources with the same base name therefore share one target.
    const QString target = QDir(folder).filePath(chosen.completeBaseName() + QStringLiteral(".png"));
    if (chosen.suffix().toLower() == QLatin1String("pdf")) {
        const auto document = TPDFDocument::createWithURL(path);
        // A document without pages gets the same message as an encrypted or locked one, and the
        // model keeps its picture.
        if (document->pageCount() == 0 || document->isEncrypted() || document->isLocked()) {
            alert(appLocalizedString(QStringLiteral("Cannot select encrypted files. Please try again.")), QString(),
                  {appLocalizedString(QStringLiteral("OK"))});
            return;
        }
        const QImage image = firstPageImage(document);
        if (image.isNull() || !ZQMarkPreview::writePng(image, target) || !QFileInfo::exists(target))
            return;
    } else {
        QImageReader reader(path);
        // Decodes the picture before any file in the folder is touched, so a file that cannot be
        // read changes nothing.
        if (reader.read().isNull()) {
            showUnreadableFile(path);
            return;
        }
        // The picture goes into the template's folder as it is; one there of the same name is
        // replaced, and a copy that fails keeps the picture the mark had.
        if (QFileInfo(target).canonicalFilePath() != chosen.canonicalFilePath()) {
            const QString staging = target + QStringLiteral(".part");
            // QFile::copy() does not overwrite, so a leftover from an earlier attempt would make
            // the copy fail.
            QFile::remove(staging);
            if (!QFile::copy(path, staging)) {
                showUnreadableFile(path);
                return;
            }
            // QFile::rename() does not replace an existing file either, so the old picture goes
            // first, once the full copy is ready beside it.
            QFile::remove(target);
            if (!QFile::rename(staging, target)) {
                QFile::remove(staging);
                showUnreadableFile(path);
                return;
            }
        }
    }
    *f.imagePath = target;
    didUpdate();
    reloadData();
}

// --- the watermark panel ---

ZQNWatermarkPropertyController::ZQNWatermarkPropertyController(QWidget* parent) : ZQMarkPropertyPanel(parent)
{
    // Starts from the manager's default model and not from a copy. What the user sets here is thus
    // kept in the default until a template is added.
    watermarkData = ZQWatermarkManager::manager().defaultWatermarkData;
    buildChrome(QStringLiteral("Text"));

    m_textBlock = new QWidget(this);
    auto* text = new QVBoxLayout(m_textBlock);
    text->setContentsMargins(0, 0, 0, 0);
    m_text = new ComponentTextarea(m_textBlock);
    m_text->setProperties(std::make_shared<ComponentTextareaProperty>(
        ComponentSize::s, ComponentState::normal, false, appLocalizedString(QStringLiteral("Please enter...")), -1,
        QString(), false, true));
    m_text->delegate = this;
    m_text->setFixedHeight(72);
    // reloadData() uses the index in this same list to select the entry, so the menu must keep its
    // order.
    const QStringList families = TPDFFont::familyNames();
    m_fontName = componentSelect(m_textBlock, false, QString(), std::nullopt, std::nullopt, families);
    if (!families.isEmpty())
        m_fontName->selectItemAtIndex(0, false);
    // Left empty, because the styles depend on the family; reloadData() fills them in.
    m_fontStyle = componentSelect(m_textBlock, false, QString(), std::nullopt, std::nullopt, {});
    m_fontSize = makeFontSizeSelect(m_textBlock);
    m_color = colourGroup(m_textBlock);
    text->addWidget(m_text);
    text->addWidget(m_fontName);
    text->addWidget(row(m_textBlock, {m_fontStyle, m_fontSize}));
    text->addWidget(m_color);
    body()->addWidget(m_textBlock);
    addFileBlock();

    m_front = radio(this, QStringLiteral("In front of text"));
    m_behind = radio(this, QStringLiteral("Behind text"));
    addAppearanceBlock(row(this, {m_front, m_behind}));

    m_tile = checkBox(this, QStringLiteral("Tile"));
    m_tileH = componentNumberInput(this, 0, kLengthLimitMm);
    m_tileV = componentNumberInput(this, 0, kLengthLimitMm);
    setToolTipKey(m_tileH, QStringLiteral("Horizontal spacing"));
    setToolTipKey(m_tileV, QStringLiteral("Vertical spacing"));
    addPositionBlock(row(this, {m_tile, m_tileH, m_tileV}));
    // Takes up spare height below the blocks, so they stay together at the top.
    body()->addStretch();

    // The radios form no group of their own. A click writes isFront, and the reload that follows
    // ticks one and unticks the other.
    for (ComponentRadio* side : {m_front, m_behind})
        side->setTarget(this, [this](ComponentRadio* chosen) {
            if (m_loading)
                return;
            watermarkData->isFront = chosen == m_front;
            reportChange();
        });
    m_tile->setTarget(this, [this](ComponentCheckBox* box) {
        if (m_loading)
            return;
        const bool on = box->properties()->checkboxType == componentCheckboxType::selected;
        watermarkData->isTilePage = on;
        // Tiling and scaling exclude each other; scaleTurnedOn() does the same in the other
        // direction.
        if (on)
            watermarkData->isScale = false;
        reportChange();
    });
    reloadData();
    // The content is taller for a text mark than for a file mark, because the text block with its
    // font and colour rows is hidden for files.
    fitContentSize(QSize(kPanelWidth, watermarkData && watermarkData->watermarkType == 1 ? 520 : 672));
}

void ZQNWatermarkPropertyController::languageChanged()
{
    m_text->properties()->placeholderString = appLocalizedString(QStringLiteral("Please enter..."));
    m_text->reloadData();
}

QTextEdit* ZQNWatermarkPropertyController::textAreaView() const
{
    return m_text->textView;
}

// Runs on each keystroke, so it updates only what depends on the text, the two save buttons,
// instead of reloading the panel. Empty text cannot be saved as a template.
void ZQNWatermarkPropertyController::componentTextareaTextDidChange(ComponentTextarea*)
{
    if (m_loading || !watermarkData)
        return;
    const QString typed = m_text->textView->toPlainText();
    watermarkData->text = typed;
    if (editSubType == ZQPDFEditSubModeType::edit)
        reloadHeader(QStringLiteral("Add Watermark"));
    setSaveEnabled(!typed.isEmpty());
    didUpdate();
}

// Returns true when the select belongs to this panel, so that the caller does not treat it as a
// shared one. The typed flag tells text entered by hand from a menu choice.
bool ZQNWatermarkPropertyController::ownSelectChosen(ComponentSelect* select, const QString& text, bool typed)
{
    if (select == m_fontName) {
        // Font names are taken from the menu only. Typed text is not stored, and the reload by the
        // caller puts the model's name back; styles behave the same way.
        if (typed)
            return true;
        watermarkData->fontName = text.isEmpty() ? QStringLiteral("Helvetica") : text;
        // The old style may not exist in the new family. With none set, the reload chooses the
        // family's first style.
        watermarkData->fontStyle = std::nullopt;
    } else if (select == m_fontStyle) {
        if (typed)
            return true;
        watermarkData->fontStyle = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    } else if (select == m_fontSize) {
        writeFontSize(text);
        // Returns here and not at the end, because writeFontSize() has reported the change
        // already.
        return true;
    } else {
        return false;
    }
    reportChange();
    return true;
}

void ZQNWatermarkPropertyController::ownNumberChanged(ComponentInputNumber* input, double millimetres)
{
    if (input == m_tileH)
        watermarkData->horizontalSpacing = ZQPageUnits::millimetresToPoints(millimetres);
    else if (input == m_tileV)
        watermarkData->verticalSpacing = ZQPageUnits::millimetresToPoints(millimetres);
}

void ZQNWatermarkPropertyController::colourChosen(const QColor& colour)
{
    watermarkData->textColor = colour;
}

void ZQNWatermarkPropertyController::writeFontSize(const QString& text)
{
    if (m_loading)
        return;
    // Only the upper end is capped here. "14 pt" is stored as 14.
    watermarkData->fontSize = std::min(numberIn(text, QStringLiteral(" pt")), kLargestTypedFontSize);
    reportChange();
}

// The values must stand in the order in which Fields declares its members. The pointers lead into
// the model, so they are valid only as long as watermarkData holds the same one.
ZQMarkPropertyPanel::Fields ZQNWatermarkPropertyController::fields()
{
    ZQWatermarkModel& m = *watermarkData;
    return {&m.rotation, &m.opacity, &m.isScale, &m.scale, &m.verticalPosition, &m.horizontalPosition, &m.tx, &m.ty,
            &m.imagePath, m.tag, ZQWatermarkManager::manager().watermarkImageFolder(), &m.pageRangeType,
            &m.pageRangeString};
}

void ZQNWatermarkPropertyController::reloadData()
{
    if (!watermarkData)
        return;
    // Set for the whole method and cleared on its last line. A return added in between would leave
    // the panel ignoring the user's input.
    m_loading = true;
    ZQWatermarkModel& m = *watermarkData;
    reloadHeader(QStringLiteral("Add Watermark"));
    const bool file = m.watermarkType == 1;
    m_textBlock->setVisible(!file);
    // Text that is already on show is not written again, so a reload caused by another control
    // leaves the text area alone.
    if (m_text->textView->toPlainText() != m.text.value_or(QString())) {
        m_text->properties()->text = m.text.value_or(QString());
        m_text->reloadData();
    }
    const QStringList families = TPDFFont::familyNames();
    // A family that is not installed selects no entry, but its name from the model is still shown
    // by the next line.
    if (const int family = int(families.indexOf(m.fontName)); family >= 0)
        m_fontName->selectItemAtIndex(family, false);
    showSelectText(m_fontName, m.fontName);
    const QStringList styles = TPDFFont::fontNamesForFamilyName(m.fontName);
    MenuItems styleItems;
    for (const QString& style : styles)
        styleItems.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                      ComponentState::normal, std::nullopt, std::nullopt,
                                                                      std::nullopt, style, style, QVariant()));
    m_fontStyle->updateMenuItemsArr(styleItems);
    // A missing style is filled in with the family's first and so becomes part of the model. A
    // style that the family does not have is kept and shown, without a menu entry being selected.
    if (!m.fontStyle || !styles.contains(*m.fontStyle)) {
        if (!m.fontStyle)
            m.fontStyle = styles.isEmpty() ? std::nullopt : std::optional<QString>(styles.first());
    }
    if (m.fontStyle && styles.contains(*m.fontStyle))
        m_fontStyle->selectItemAtIndex(int(styles.indexOf(*m.fontStyle)), false);
    showSelectText(m_fontStyle, m.fontStyle.value_or(QString()));
    // If a model has both set, scaling wins.
    if (m.isScale)
        m.isTilePage = false;
    const QString size = localNumberText(std::round(m.fontSize), 0);
    // The lookup uses plain digits, as the list does, while the shown text follows the user's
    // language. A size of 12.4 selects "12"; 13 is not listed and only appears as "13 pt".
    if (const int listed = int(kFontSizes.indexOf(QString::number(std::lround(m.fontSize)))); listed >= 0)
        m_fontSize->selectItemAtIndex(listed, false);
    m_fontSize->properties()->isDisabled = m.isScale;
    showSelectText(m_fontSize, size + QStringLiteral(" pt"));
    m_color->currentColor = m.textColor;
    m_color->refreshUI();
    showChecked(m_front, m.isFront);
    showChecked(m_behind, !m.isFront);
    showChecked(m_tile, m.isTilePage);
    showNumber(m_tileH, millimetreText(m.horizontalSpacing), m.isTilePage);
    showNumber(m_tileV, millimetreText(m.verticalSpacing), m.isTilePage);
    // A tiled mark has no single place on the page, so the position grid is disabled.
    reloadShared(file, m.isTilePage);
    saveBar()->setVisible(editSubType != ZQPDFEditSubModeType::edit && !isInBatchMode);
    setSaveEnabled(file ? m.imagePath.has_value() : !(m.text && m.text->isEmpty()));
    m_loading = false;
}

// Without originalDataDict there is nothing to compare with, so the answer is no: Save stays
// disabled and Back does not ask.
bool ZQNWatermarkPropertyController::templateChanged() const
{
    return watermarkData && originalDataDict && ZQWatermarkManager::differsFromTemplate(*watermarkData, *originalDataDict);
}

void ZQNWatermarkPropertyController::didUpdate()
{
    if (delegate)
        delegate->watermarkPropertyControllerDidUpdate(this);
}

std::optional<QVariantMap> ZQNWatermarkPropertyController::fetchPageRangeInfo()
{
    return delegate ? delegate->fetchCurrentWatermarkPageRangeInfo(this) : std::nullopt;
}

void ZQNWatermarkPropertyController::typeChosen(bool file)
{
    const int64_t type = file ? 1 : 0;
    // The delegate is told before the model changes, while the old type is still in it; the new
    // type is passed along.
    if (watermarkData->watermarkType != type && delegate)
        delegate->watermarkPropertyControllerDidRemoveWatermark(this, type);
    watermarkData->watermarkType = type;
    reportChange();
    fitContentSize(QSize(kPanelWidth, file ? 520 : 672));
}

void ZQNWatermarkPropertyController::scaleTurnedOn()
{
    watermarkData->isTilePage = false;
}

void ZQNWatermarkPropertyController::backClicked()
{
    if (delegate)
        delegate->watermarkPropertyControllerCancelTemplateEdit(this);
}

void ZQNWatermarkPropertyController::templateClicked()
{
    if (editSubType == ZQPDFEditSubModeType::edit) {
        saveTemplateAction();
        return;
    }
    ZQWatermarkModel& m = *watermarkData;
    // On the way to the list the unused half is cleared. A file mark with a picture loses its
    // text; anything else, even a file mark without a picture, becomes a text mark with no path.
    if (m.watermarkType == 1 && m.imagePath) {
        m.text = std::nullopt;
    } else {
        m.watermarkType = 0;
        m.imagePath = std::nullopt;
    }
    if (delegate)
        delegate->watermarkPropertyControllerDidChangetoTemplate(this);
}

bool ZQNWatermarkPropertyController::saveTemplateAction()
{
    // The page range is part of a template, so it is brought up to date before storing. If storing
    // fails, originalDataDict stays as it was and the changes still count as unsaved.
    fetchPageRangeIntoModel();
    if (!ZQWatermarkManager::manager().updateTemplate(watermarkData)) {
        showTemplateSaveFailure();
        return false;
    }
    // The stored state becomes the new basis for comparison before the delegate is told, so
    // templateChanged() is already false if it asks.
    originalDataDict = ZQWatermarkManager::templateDictionary(*watermarkData);
    if (delegate)
        delegate->watermarkPropertyControllerSaveTemplateSuccess(this, watermarkData);
    return true;
}

void ZQNWatermarkPropertyController::discardTemplateChanges()
{
    if (originalDataDict) {
        // Writes the old values into the same model object, so others that hold it see them too,
        // and then stores the template again.
        ZQWatermarkManager::manager().restore(*watermarkData, *originalDataDict);
        ZQWatermarkManager::manager().updateTemplate(watermarkData);
    }
    if (delegate)
        delegate->watermarkPropertyControllerCancelTemplateEdit(this);
}

// Stores the current model under the given name. On failure it returns false with the panel still
// on the same model, so the settings are not lost.
bool ZQNWatermarkPropertyController::addTemplate(const QString& name)
{
    fetchPageRangeIntoModel();
    watermarkData->watermarkName = name;
    if (!ZQWatermarkManager::manager().addTemplate(watermarkData))
        return false;
    if (delegate)
        delegate->watermarkPropertyControllerSaveTemplateSuccess(this, watermarkData);
    // The panel goes on with a fresh default, so later edits do not land in the model just handed
    // over as a template.
    ZQWatermarkManager::manager().defaultWatermarkData = ZQWatermarkModel::defaultWDData();
    watermarkData = ZQWatermarkManager::manager().defaultWatermarkData;
    reloadData();
    return true;
}

void ZQNWatermarkPropertyController::showSaveAsTemplateWindow()
{
    auto* sheet = new ZQWatermarkSaveWindow(window());
    const ZQWatermarkModel& m = *watermarkData;
    // Suggests a name: the picture's file name for a file mark, otherwise the text of the mark.
    sheet->nameValue = m.watermarkType == 1 ? (m.imagePath ? QFileInfo(*m.imagePath).fileName() : QString())
                                            : m.text.value_or(QString());
    QPointer<ZQNWatermarkPropertyController> alive = this;
    sheet->saveHandler = [alive](const std::optional<QString>& name) {
        // The template is added on the next turn of the event loop, when the sheet's handler has
        // returned. The panel may be gone by then, so it is tested inside the delayed call. A
        // sheet without a name passes an empty one.
        QTimer::singleShot(0, qApp, [alive, name] {
            if (alive && alive->watermarkData)
                alive->addTemplate(name.value_or(QString()));
        });
    };
    sheet->beginSheet(appLocalizedString(QStringLiteral("Save as Template")));
}

// --- the background panel ---

// --- the background panel ---

ZQBackgroundPropertyController::ZQBackgroundPropertyController(QWidget* parent) : ZQMarkPropertyPanel(parent)
{
    // The manager's default model itself, as in the watermark panel, so changes made here are
    // changes to the default.
    backgroundData = ZQBackgroundManager::manager().defaultModel;
    buildChrome(QStringLiteral("Color"));
    m_colorBlock = new QWidget(this);
    auto* colour = new QVBoxLayout(m_colorBlock);
    colour->setContentsMargins(0, 0, 0, 0);
    m_color = colourGroup(m_colorBlock);
    colour->addWidget(m_color);
    body()->addWidget(m_colorBlock);
    addFileBlock();
    // The background has no rows of its own to add to the two shared blocks.
    addAppearanceBlock(nullptr);
    addPositionBlock(nullptr);
    body()->addStretch();
    reloadData();
}

void ZQBackgroundPropertyController::colourChosen(const QColor& colour)
{
    backgroundData->color = colour;
}

// The horizontal and vertical spaces serve as the X and Y offsets, and backgroundID names the
// picture's folder. The order must match Fields here as well.
ZQMarkPropertyPanel::Fields ZQBackgroundPropertyController::fields()
{
    ZQBackgroundModel& m = *backgroundData;
    return {&m.rotation, &m.opacity, &m.isScale, &m.scale, &m.verticalMode, &m.horizontalMode, &m.horizontalSpace,
            &m.verticalSpace, &m.imagePath, m.backgroundID, ZQBackgroundManager::manager().kBackgroundImageFolder(),
            &m.pageRangeType, &m.pageRangeString};
}

void ZQBackgroundPropertyController::reloadData()
{
    if (!backgroundData)
        return;
    m_loading = true;
    ZQBackgroundModel& m = *backgroundData;
    reloadHeader(QStringLiteral("Add Background"));
    const bool file = m.type == 1;
    m_colorBlock->setVisible(!file);
    // White is only shown when no colour is set; the model stays without one.
    m_color->currentColor = m.color.value_or(Qt::white);
    m_color->refreshUI();
    // A background is not tiled, so the position stays available for both types.
    reloadShared(file, false);
    saveBar()->setVisible(editSubType != ZQPDFEditSubModeType::edit && !isInBatchMode);
    // A colour can always be saved, a file background only once it has a picture.
    setSaveEnabled(!file || m.imagePath.has_value());
    m_loading = false;
}

bool ZQBackgroundPropertyController::templateChanged() const
{
    return backgroundData && originalDataDict && ZQBackgroundManager::differsFromTemplate(*backgroundData, *originalDataDict);
}

void ZQBackgroundPropertyController::didUpdate()
{
    if (delegate)
        delegate->backgroundPropertyControllerDidUpdate(this);
}

std::optional<QVariantMap> ZQBackgroundPropertyController::fetchPageRangeInfo()
{
    return delegate ? delegate->fetchCurrentBackgroundPageRangeInfo(this) : std::nullopt;
}

// There is no separate call for a change of type as in the watermark panel; the delegate learns of
// it through the report.
void ZQBackgroundPropertyController::typeChosen(bool file)
{
    backgroundData->type = file ? 1 : 0;
    reportChange();
}

void ZQBackgroundPropertyController::backClicked()
{
    if (delegate)
        delegate->backgroundPropertyControllerCancelTemplateEdit(this);
}

// Opens the list without clearing the colour or the picture, so both are still there when the user
// comes back to this model.
void ZQBackgroundPropertyController::templateClicked()
{
    if (editSubType == ZQPDFEditSubModeType::edit) {
        saveTemplateAction();
        return;
    }
    if (delegate)
        delegate->backgroundPropertyControllerDidChangetoTemplate(this);
}

bool ZQBackgroundPropertyController::saveTemplateAction()
{
    fetchPageRangeIntoModel();
    if (!ZQBackgroundManager::manager().updateTemplate(backgroundData)) {
        showTemplateSaveFailure();
        return false;
    }
    originalDataDict = ZQBackgroundManager::templateDictionary(*backgroundData);
    // A saved edit is reported as finished. The callback for a saved template is used by
    // addTemplate() alone.
    if (delegate)
        delegate->backgroundPropertyControllerFinishTemplateEdit(this);
    return true;
}

// Puts the template's old values back into the model before the delegate is told, so what it reads
// is the restored state.
void ZQBackgroundPropertyController::discardTemplateChanges()
{
    if (originalDataDict)
        ZQBackgroundManager::manager().restore(*backgroundData, *originalDataDict);
    if (delegate)
        delegate->backgroundPropertyControllerCancelTemplateEdit(this);
}

// The range and the name go into the model before it is stored. Unlike the watermark panel, this
// one keeps backgroundData and does not switch to a fresh default here.
bool ZQBackgroundPropertyController::addTemplate(const QString& name)
{
    fetchPageRangeIntoModel();
    backgroundData->name = name;
    if (!ZQBackgroundManager::manager().addTemplate(backgroundData))
        return false;
    if (delegate)
        delegate->backgroundPropertyControllerSaveTemplateSuccess(this, backgroundData);
    return true;
}

void ZQBackgroundPropertyController::showSaveAsTemplateWindow()
{
    auto* sheet = new ZQWatermarkSaveWindow(window());
    // A background has no text to take a name from, so the manager proposes one.
    sheet->nameValue = ZQBackgroundManager::manager().nextTemplateName();
    QPointer<ZQBackgroundPropertyController> alive = this;
    sheet->saveHandler = [alive](const std::optional<QString>& name) {
        // Delayed until the sheet's handler has returned, with the panel tested again at that
        // point, as for watermarks.
        QTimer::singleShot(0, qApp, [alive, name] {
            if (alive && alive->backgroundData)
                alive->addTemplate(name.value_or(QString()));
        });
    };
    sheet->beginSheet(appLocalizedString(QStringLiteral("Save as Template")));
}
