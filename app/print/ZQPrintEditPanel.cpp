/*
 * Builds the common frame of a print settings panel and refreshes it as a whole whenever the theme
 * or language changes. The factory methods create controls and most of them also record the
 * control with its text key in a list; configUI() walks those lists to set texts, colours and
 * options again. Set-up has an order: the constructor makes the fixed parts, a subclass adds its
 * selects and rows, and finishSetUp() then assembles the layout, runs the first refresh and starts
 * observing changes. User actions arrive through targets and delegate calls and leave as signals
 * that carry the control concerned.
 */
#include "print/ZQPrintEditPanel.h"

#include "pages/ZQPaperSizes.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQThemeFill.h"

#include "theme/ComponentLibrary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QtMath>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString hex(const char* token)
{
    // HexArgb puts the alpha before the red, green and blue digits, so a translucent theme colour
    // stays translucent in the style sheets.
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(token)).name(QColor::HexArgb);
}

// The preview frame's corner radius: the theme's "radius/m", 8 when it has none.
double frameRadius()
{
    const std::optional<QJsonValue> value = ComponentLibrary::shared()->getComponentValueFromKey(QStringLiteral("radius/m"));
    // A theme value that exists but is not a number also gives 8.
    return value && value->isDouble() ? value->toDouble() : 8.0;
}

}  // namespace

ZQPrintEditPanel::ZQPrintEditPanel(const QString& titleKey, const QString& tooltipKey, QWidget* parent)
    : QWidget(parent), m_titleKey(titleKey), m_tooltipKey(tooltipKey)
{
    contendView = this;
    setObjectName(QStringLiteral("printEditPanel"));
    titleLabel = ownerLabel("mac/body-m-medium", "colorText/1");
    titleTooltip = new ComponentToolTipsHelp(this);
    titleTooltip->setFixedSize(16, 16);
    previewContendView = new QWidget(this);
    previewContendView->setObjectName(QStringLiteral("previewContendView"));
    // A plain QWidget is told here to draw its background through the style, so that the style
    // sheets from configUI() show on both frames.
    previewContendView->setAttribute(Qt::WA_StyledBackground);
    previewContendView->setFixedSize(300, 400);
    previewInfoView = new QWidget(previewContendView);
    previewInfoView->setObjectName(QStringLiteral("previewInfoView"));
    previewInfoView->setAttribute(Qt::WA_StyledBackground);
    auto* frame = new QVBoxLayout(previewContendView);
    // The margins leave the preview at most 276 by 376 inside the fixed 300 by 400 frame.
    frame->setContentsMargins(12, 12, 12, 12);
    frame->addWidget(previewInfoView, 0, Qt::AlignCenter);
    paginationView = new ComponentPagination(this);
    paginationView->setObjectName(QStringLiteral("paginationView"));
    paginationView->setFixedHeight(28);
    sizeValueLabel = ownerLabel("mac/body-xs-regular", "colorText/2");
    sizeValueLabel->setObjectName(QStringLiteral("sizeValueLabel"));
    // The constructor puts these labels in no layout; they are only recorded for refreshLabels(),
    // and their place in the form is set through addRow().
    pageSettingsLabel = label(QStringLiteral("Page Settings"), QString(), "mac/body-s-medium", "colorText/2");
    psUnitLabel = label(QStringLiteral("Unit:"));
    pageRangeLabel = label(QStringLiteral("Page Range:"));
    commentsLabel = label(QStringLiteral("Comments & Forms:"), QString(), "mac/body-s-medium", "colorText/2");

    cancelButton = new ComponentButton(this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Character 27 is Escape, and 13 below is Return, so the keyboard can cancel or print.
    cancelButton->setKeyEquivalent(QString(QChar(27)));
    printButton = new ComponentButton(this);
    printButton->setObjectName(QStringLiteral("printButton"));
    printButton->setKeyEquivalent(QString(QChar(13)));
    for (ComponentButton* button : {cancelButton, printButton}) {
        button->setFixedHeight(32);
        // Both buttons report through the one buttonClicked signal; a listener tells them apart by
        // the sender pointer.
        button->setTarget(this, [this](ComponentButton* sender) { buttonAction(sender); });
    }

    // The form and the button row have no parent yet. finishSetUp() puts them into the panel's
    // layout, so rows and extra buttons can be added before that.
    m_form = new QGridLayout;
    m_form->setHorizontalSpacing(10);
    m_form->setVerticalSpacing(8);
    m_form->setColumnStretch(1, 1);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch(1);
    m_buttons->addWidget(cancelButton);
    m_buttons->addWidget(printButton);
}

ZQPrintEditPanel::~ZQPrintEditPanel() = default;

// Call this before finishSetUp(), since the first configUI() is what fills the recorded selects
// with items. The two indexes count from 0: a unitIndex of 1 starts with mm.
void ZQPrintEditPanel::makeSharedSelects(int unitIndex, int commentsIndex)
{
    psUnitSelect = select({QStringLiteral("cm"), QStringLiteral("mm"), QStringLiteral("inch")}, unitIndex);
    psUnitSelect->setObjectName(QStringLiteral("psUnitSelect"));
    // The order matters: refillSelect() takes index 3, the example text, as the entry for a typed
    // range. Moving or adding options before it means changing that index too.
    pageRangeSelect = select({QStringLiteral("All Pages"), QStringLiteral("Odd Pages Only"), QStringLiteral("Even Pages Only"),
                              QStringLiteral("e.g. 1,3-5,10")},
                             0, true, true);
    commentsSelect = select({QStringLiteral("Document"), QStringLiteral("Document and Markups"),
                             QStringLiteral("Document and Stamps")},
                            commentsIndex);
    commentsSelect->setObjectName(QStringLiteral("commentsSelect"));
}

// Runs once, at the end of the subclass's constructor work, because a widget takes only one
// layout. The first refresh happens here and not in the base constructor, where a call to the
// virtual refreshOwn() would not reach the subclass. Until now previewCaptionRow() returns null.
void ZQPrintEditPanel::finishSetUp()
{
    auto* heading = new QHBoxLayout;
    heading->addWidget(titleLabel);
    heading->addWidget(titleTooltip);
    heading->addStretch(1);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(previewContendView);
    m_caption = new QHBoxLayout;
    m_caption->addWidget(sizeValueLabel);
    m_caption->addStretch(1);
    m_caption->addWidget(paginationView);
    previewColumn->addLayout(m_caption);
    previewColumn->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(previewColumn);
    columns->addSpacing(16);
    auto* settings = new QVBoxLayout;
    settings->addLayout(m_form);
    settings->addStretch(1);
    columns->addLayout(settings, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addLayout(heading);
    layout->addLayout(columns, 1);
    layout->addLayout(m_buttons);
    configUI();
    // Theme and language changes both lead to the same full configUI(), so each refresh step must
    // be able to run repeatedly.
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
}

int ZQPrintEditPanel::addRow(QLabel* label, QWidget* control)
{
    // The braces select the initializer_list overload; passing the bare pointer would call this
    // same method without end.
    return addRow(label, {control});
}

int ZQPrintEditPanel::addRow(QLabel* label, std::initializer_list<QWidget*> controls)
{
    // Each call takes the row after the grid's present ones and returns its index. A null label
    // leaves the label column of that row empty.
    const int row = m_form->rowCount();
    if (label)
        m_form->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    // A single control gets the whole stretching column, while several share a line and are kept
    // to the left by the stretch after them.
    if (controls.size() == 1) {
        m_form->addWidget(*controls.begin(), row, 1);
    } else {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        for (QWidget* control : controls)
            line->addWidget(control);
        line->addStretch(1);
        m_form->addLayout(line, row, 1);
    }
    return row;
}

QLabel* ZQPrintEditPanel::label(const QString& key, const QString& suffix, const char* font, const char* colour)
{
    auto* shown = new QLabel(this);
    // The font and colour are kept as bare pointers and read at each refresh, so they must outlive
    // the panel, as string literals do.
    m_texts.push_back({shown, key, suffix, font, colour});
    return shown;
}

QLabel* ZQPrintEditPanel::ownerLabel(const char* font, const char* colour)
{
    auto* shown = new QLabel(this);
    // Only the look is recorded, so a refresh restyles the label and leaves the owner's text
    // alone.
    m_ownerLabels.push_back({shown, {font, colour}});
    return shown;
}

ComponentSelect* ZQPrintEditPanel::select(const QStringList& keys, int defaultIndex, bool localized, bool pageRange)
{
    auto* select = new ComponentSelect(this);
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, QString(), std::nullopt, std::nullopt));
    select->setFixedHeight(28);
    select->setMinimumWidth(160);
    // The select has no items yet. The recorded keys are turned into menu items by refillSelect()
    // at each refresh, which is how a language change reaches the options.
    m_selects.push_back({select, keys, defaultIndex, localized});
    // The flag only sets the object name; refillSelect() recognises this select by comparing it
    // with pageRangeSelect.
    if (pageRange)
        select->setObjectName(QStringLiteral("pageRangeSelect"));
    return select;
}

ComponentInput* ZQPrintEditPanel::input(const QString& text, bool creatable, const std::optional<QString>& characters,
                                        bool disabled)
{
    auto* field = new ComponentInput(this);
    field->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::s, ComponentState::normal, false, QString(), false, false, false, disabled,
        appLocalizedString(QString()), std::nullopt, text, ComponentTextAlignment::natural, creatable, std::nullopt,
        characters, false));
    // Inputs are not recorded in a list, so configUI() does not touch their text; any refresh they
    // need belongs in refreshOwn().
    field->delegate = this;
    field->setFixedSize(72, 28);
    return field;
}

ComponentInputNumber* ZQPrintEditPanel::numberInput(int minimum, int maximum, const QString& text,
                                                    inputNumberValueType type)
{
    auto* field = new ComponentInputNumber(this);
    field->setProperties(std::make_shared<ComponentInputNumberProperty>(
        ComponentTextAlignment::left, ComponentSize::s, ComponentState::normal, false, false, false, false, std::nullopt,
        false, std::nullopt, minimum, maximum, text, false, type, true));
    field->delegate = this;
    field->setFixedSize(96, 28);
    return field;
}

ComponentCheckBox* ZQPrintEditPanel::checkBox(const QString& key)
{
    auto* box = new ComponentCheckBox(this);
    box->setProperties(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::m, ComponentState::normal, false, false,
                                                                   appLocalizedString(key),
                                                                   componentCheckboxType::unselected));
    box->setFixedHeight(24);
    // The call goes to the virtual checkboxAction(), so a subclass that overrides it also receives
    // the clicks on marks made here.
    box->setTarget(this, [this](ComponentCheckBox* sender) { checkboxAction(sender); });
    m_marks.push_back({box, key});
    return box;
}

ComponentRadio* ZQPrintEditPanel::radio(const QString& key, bool on)
{
    // A radio button alone is not exclusive: it must be passed to pairRadios() for its partner to
    // go off when it is chosen.
    auto* button = new ComponentRadio(this);
    button->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::m, ComponentState::normal, false, false, appLocalizedString(key),
        on ? componentCheckboxType::selected : componentCheckboxType::unselected));
    button->setFixedHeight(24);
    button->setTarget(this, [this](ComponentRadio* sender) { checkboxAction(sender); });
    m_marks.push_back({button, key});
    return button;
}

void ZQPrintEditPanel::pairRadios(ComponentRadio* first, ComponentRadio* second)
{
    m_radioPairs.emplace_back(first, second);
}

void ZQPrintEditPanel::followWidthInput(QLabel* unitLabel, ComponentInput* widthInput)
{
    // The label's colour is not set here; it follows at the next updateUnitLabel(), which
    // configUI() also calls.
    m_unitLabels.push_back({unitLabel, widthInput});
}

bool ZQPrintEditPanel::isOn(const ComponentMarkView* mark)
{
    // A null mark, or one without properties, counts as off.
    return mark && mark->properties() && mark->properties()->checkboxType == componentCheckboxType::selected;
}

void ZQPrintEditPanel::setOn(ComponentMarkView* mark, bool on)
{
    // The mark must already have its properties, as those from checkBox() and radio() do. The
    // change emits no signal from this panel.
    mark->properties()->checkboxType = on ? componentCheckboxType::selected : componentCheckboxType::unselected;
    mark->reloadData();
}

QStringList ZQPrintEditPanel::paperOptions()
{
    QStringList keys;
    for (const ZQPaperSizes::Paper& paper : ZQPaperSizes::table())
        keys << QString::fromLatin1(paper.key);
    // Custom comes last, so its index equals the number of papers in the table.
    keys << QStringLiteral("Custom");
    return keys;
}

QStringList ZQPrintEditPanel::shownOptions(const SelectList& list)
{
    QStringList shown;
    // With localized off, names such as paper sizes are shown as they are, but Custom is an
    // ordinary word and is looked up in either case.
    for (const QString& key : list.keys)
        shown << (list.localized || key == QLatin1String("Custom") ? appLocalizedString(key) : key);
    return shown;
}

// Rebuilds the items in the current language while keeping the choice by index, since the shown
// texts may differ after a language change.
void ZQPrintEditPanel::refillSelect(const SelectList& list)
{
    ComponentSelect* select = list.select;
    int index = select->indexOfSelect();
    // A negative index means nothing is chosen yet, as on the first refresh, and the default takes
    // its place.
    if (index < 0)
        index = list.defaultIndex;
    const bool pageRange = select == pageRangeSelect;
    // A typed range stays as it was typed.
    const QString typed = select->properties()->text.value_or(QString());
    // This is worked out before the items are replaced, because the steps below overwrite the
    // select's text.
    const bool typedRange = pageRange && index == 3 && select->properties()->creatable;
    select->properties()->size = ComponentSize::s;
    if (pageRange) {
        select->properties()->placeholder = appLocalizedString(QStringLiteral("e.g. 1,3-5,10"));
        select->properties()->regexString = QStringLiteral("0123456789,-");
    }
    select->configProperty(true);
    // The panel becomes the delegate here and not in select(), so user choices are reported from
    // the first refresh on.
    select->delegate = this;
    const QStringList shown = shownOptions(list);
    MenuItems items;
    for (const QString& text : shown)
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, text, text, QVariant()));
    select->updateMenuItemsArr(items);
    // An index past the end of the options shows an empty text.
    select->properties()->text = index < shown.size() ? shown[index] : QString();
    select->reloadData();
    select->selectItemAtIndex(index, false);
    // The option's text has just been written over the user's range, so a typed 1,3-5 is put back
    // last.
    if (typedRange) {
        select->properties()->text = typed;
        select->reloadData();
    }
}

void ZQPrintEditPanel::refreshLabels()
{
    for (const Text& text : m_texts) {
        // The suffix is added after the lookup and is not translated itself.
        text.label->setText(appLocalizedString(text.key) + text.suffix);
        styleThemeLabel(text.label, text.font, text.colour);
    }
    for (const auto& [shown, look] : m_ownerLabels)
        styleThemeLabel(shown, look.first, look.second);
}

// Safe to repeat, since it rebuilds what is shown from the recorded keys and the controls' present
// state. Selects and marks come before refreshOwn(), so a subclass step sees them already
// refreshed and has the last word on them.
void ZQPrintEditPanel::configUI()
{
    // Only the two frames carry a style sheet: the labels keep the palettes they are given.
    previewContendView->setStyleSheet(QStringLiteral("#previewContendView { border: 1px solid %1; border-radius: %2px; background: %3; }")
                                          .arg(hex("colorBorder/4"), QString::number(frameRadius()), hex("colorFill/4")));
    previewInfoView->setStyleSheet(QStringLiteral("#previewInfoView { border: 1px solid %1; border-radius: 0px; background: %2; }")
                                       .arg(hex("colorBorder/divider"), hex("colorBg/layout-low")));
    fillWithThemeColor(this, QStringLiteral("colorBg/popup"));
    titleLabel->setText(appLocalizedString(m_titleKey));
    titleTooltip->setToolTip(std::optional<QString>(appLocalizedString(m_tooltipKey)));
    refreshLabels();
    // The owner sets the sheet count and the current sheet again after a refresh.
    const auto pages = paginationView->properties();
    // The new record carries over the current sheet and the total, and starts at sheet 1 of 1 when
    // there was none.
    paginationView->setProperties(std::make_shared<ComponentPaginationProperty>(
        false, pages ? pages->currentIndex : 1, pages ? pages->totalCount : 1));
    paginationView->delegate = this;
    paginationView->configProperty(true);
    for (const SelectList& list : m_selects)
        refillSelect(list);
    for (const Mark& mark : m_marks) {
        mark.mark->properties()->text = appLocalizedString(mark.key);
        mark.mark->configProperty(true);
        mark.mark->reloadData();
        // The mark is as wide as its title needs.
        if (const auto& info = mark.mark->properties()->propertyInfo; info && info->viewWidth > 0)
            mark.mark->setFixedWidth(qCeil(info->viewWidth));
    }
    refreshOwn();
    const auto makeButton = [](ComponentButton* button, componentButtonType type, const char* key) {
        button->setProperties(std::make_shared<ComponentButtonProperty>(
            type, ComponentSize::s, ComponentState::normal, false, false, false, false,
            appLocalizedString(QString::fromLatin1(key)), std::nullopt, false, QString()));
        button->configProperty(true);
        button->reloadData();
        // The measured width depends on the translated title, with 72 as the least: a measured 60
        // becomes 72, while 95 stays 95.
        if (button->properties()->propertyInfo)
            button->setFixedWidth(qMax(72, int(button->properties()->propertyInfo->viewWidth)));
    };
    makeButton(cancelButton, componentButtonType::default_, "Cancel");
    makeButton(printButton, componentButtonType::primary, "Print");
    updateUnitLabel();
}

void ZQPrintEditPanel::updateUnitLabel()
{
    QPointer<ZQPrintEditPanel> self(this);
    // The disabled state is read when the timer fires, so an input that is enabled or disabled
    // later in the same turn still gets the right label colour.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        for (const UnitLabel& unit : self->m_unitLabels) {
            // An input without properties counts as enabled.
            const bool disabled = unit.widthInput->properties() && unit.widthInput->properties()->isDisabled;
            styleThemeLabel(unit.label, nullptr,
                            disabled ? "comp-form/colorText-label-dis" : "comp-field/colorText-filled-nor");
        }
    });
}

void ZQPrintEditPanel::checkboxAction(ComponentMarkView* sender)
{
    // The clicked radio button is switched on and its partner off, so clicking the one already on
    // leaves it on. A check box is in no pair and passes through unchanged. The signal comes after
    // the loop, so listeners read the settled state.
    for (const auto& [first, second] : m_radioPairs) {
        if (sender == first || sender == second) {
            setOn(first, sender == first);
            setOn(second, sender == second);
        }
    }
    emit checkBoxUpdated(sender);
}

void ZQPrintEditPanel::buttonAction(ComponentButton* sender)
{
    emit buttonClicked(sender);
}

void ZQPrintEditPanel::componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty>)
{
    if (!select)
        return;
    // Listeners connected directly run before the colour update is queued, so an input they enable
    // or disable is taken into account.
    emit selectUpdated(select);
    updateUnitLabel();
}

void ZQPrintEditPanel::componentSelectTextDidEndEditing(ComponentSelect* select)
{
    // The select's last index is brought up to date before the signal, so that a listener reading
    // the select finds it settled.
    select->updateLastSelectedIndex();
    emit selectEndedEditing(select);
}

void ZQPrintEditPanel::componentInputDidEndEditing(ComponentInput* input)
{
    emit inputEndedEditing(input);
}

// Stepping up, stepping down and finishing a typed number all end in the same signal, so the owner
// handles one kind of change; a null sender is dropped.
void ZQPrintEditPanel::componentInputNumberDidIncrease(ComponentInputNumber* input)
{
    if (input)
        emit inputNumberEndedEditing(input);
}

void ZQPrintEditPanel::componentInputNumberDidDecrease(ComponentInputNumber* input)
{
    if (input)
        emit inputNumberEndedEditing(input);
}

void ZQPrintEditPanel::componentInputNumberDidFinishEditing(ComponentInputNumber* input)
{
    if (input)
        emit inputNumberEndedEditing(input);
}

void ZQPrintEditPanel::componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination)
{
    emit paginationChanged(pagination);
}
