/*
 * Builds the property sheets for placed fields, one class per field kind, on a common base that
 * supplies the title, the signer select and the Cancel and OK buttons. The base's initContentView
 * creates the widgets once, calling the virtual addKindRows for the rows of the kind, and then the
 * virtual setupUI for wording and default choices. showFor runs setupUI again before each showing,
 * so that method must be repeatable and must create no rows. Selects and checkboxes therefore
 * start from their defaults each time the sheet opens.
 */
#include "esign/prepare/ZQSignPropertyWindows.h"

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskImages.h"
#include "esign/prepare/ZQSignPrepareItems.h"
#include "shell/AppLocalizedString.h"
#include "widgets/ZQSheetChrome.h"
#include "widgets/ZQWindowExtensions.h"

#include "base/ComponentToolTipsHelp.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "controls/ComponentMarkView.h"
#include "inputs/ComponentInput.h"
#include "theme/ComponentLibrary.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

QStringList texts(std::initializer_list<const char*> keys)
{
    QStringList list;
    for (const char* key : keys)
        list.append(text(key));
    return list;
}

// The box comes without properties; resetSettableBox gives it its text and unselected state from
// setupUI.
ComponentCheckBox* settableBox(QWidget* parent)
{
    auto* box = new ComponentCheckBox(parent);
    box->setFixedHeight(24);
    return box;
}

void resetSettableBox(ComponentCheckBox* box)
{
    box->setProperties(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::m, ComponentState::normal, false, false,
                                                                   text("Allow the other party to set"),
                                                                   componentCheckboxType::unselected));
}

// Needs a button that already has properties. The width is 0 while no propertyInfo exists.
double resolvedWidth(ComponentButton* button)
{
    const auto& info = button->properties()->propertyInfo;
    return info ? info->viewWidth : 0;
}

}  // namespace

// Starts with an empty request of its own, so signTask is not null. The name becomes the window's
// object name in initContentView.
ZQSignFieldPropertyWindowController::ZQSignFieldPropertyWindowController(const char* name, QObject* parent)
    : ZQNBaseWindowController(parent), signTask(std::make_shared<ZQSignTask>()), m_name(name)
{
}

ZQSignFieldPropertyWindowController::~ZQSignFieldPropertyWindowController() = default;

QLabel* ZQSignFieldPropertyWindowController::rowLabel(const char* key)
{
    auto* label = new QLabel(contendView);
    styleRowLabel(label, key);
    return label;
}

void ZQSignFieldPropertyWindowController::styleRowLabel(QLabel* label, const char* key)
{
    styleSignTaskLabel(label, "mac/body-s-medium", "colorText/2");
    label->setText(text(key));
}

// Hands the label back through the reference so that setupUI can set its wording again later.
ComponentInput* ZQSignFieldPropertyWindowController::placeholderRow(QFormLayout* rows, QLabel*& label, const char* key)
{
    label = rowLabel(key);
    ComponentInput* input = signTaskTextInput(contendView, text("Name"), nullptr);
    rows->addRow(label, input);
    return input;
}

// The label is created without wording, which setupUI supplies. The sheet itself is the select's
// delegate.
ComponentSelect* ZQSignFieldPropertyWindowController::selectRow(QFormLayout* rows, QLabel*& label)
{
    label = rowLabel("");
    ComponentSelect* select = signPrepareSelect(contendView, this);
    rows->addRow(label, select);
    return select;
}

void ZQSignFieldPropertyWindowController::initContentView()
{
    QWidget* window = this->window();
    window->setObjectName(QString::fromLatin1(m_name));
    // The height of 10 is only a starting value; adjustSize at the end fits the window to its
    // rows.
    window->resize(420, 10);
    contendView = ZQWindowExtensions::contentView(window);
    auto* layout = new QVBoxLayout(contendView);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    titleLabel = new QLabel(contendView);
    layout->addWidget(titleLabel);
    auto* rows = new QFormLayout;
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(10);
    rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    signerSelect = selectRow(rows, signerLabel);
    // Virtual, so the kind's rows land between the signer row and the buttons. It must come before
    // setupUI, which fills the widgets made here.
    addKindRows(rows);
    layout->addLayout(rows);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // 27 is the Escape character and 13 is Return, the keys given to Cancel and OK.
    cancelButton = addSheetButton(contendView, buttons, componentButtonType::default_, text("Cancel"), QChar(27));
    okButton = addSheetButton(contendView, buttons, componentButtonType::primary, text("OK"), QChar(13));
    for (ComponentButton* button : {cancelButton, okButton})
        button->setTarget(this, [this](ComponentButton* sender) { buttonAction(sender); });
    layout->addLayout(buttons);
    setupUI();
    window->adjustSize();
}

// Does nothing before initContentView has set contendView, as the labels and buttons do not exist
// until then.
void ZQSignFieldPropertyWindowController::setupUI()
{
    if (!contendView)
        return;
    titleLabel->setText(text("Signature Properties"));
    styleSignTaskLabel(titleLabel, "mac/body-m-medium", "colorText/1");
    window()->setWindowTitle(titleLabel->text());
    // "Singer" is the key the translations carry.
    styleRowLabel(signerLabel, "Singer");
    // Entry 0 preselects the first signer; with no names the select shows no text.
    fillSignPrepareSelect(signerSelect, m_signerNames, 0);
    cancelBtnWidthConst = resolvedWidth(cancelButton);
    okBtnWidthConst = resolvedWidth(okButton);
}

// The names are stored first because setupUI reads them. window() comes next so that the widgets
// exist when setupUI fills them, and the sheet opens last, already showing the current signers.
void ZQSignFieldPropertyWindowController::showFor(QWidget* parent, const QStringList& signerNames)
{
    m_signerNames = signerNames;
    window();
    setupUI();
    own_beginSheetModalFor(parent, nullptr);
}

// A sender other than the two buttons is ignored. Without a parentWindow there is no sheet to end,
// so a click then has no effect.
void ZQSignFieldPropertyWindowController::buttonAction(QObject* sender)
{
    if (sender != cancelButton && sender != okButton)
        return;
    // Both end the sheet; nothing it shows is written anywhere yet.
    if (parentWindow)
        endOwnSheet();
}

// --- signature and image ---

ZQSignPropertyWindowController::ZQSignPropertyWindowController(QObject* parent)
    : ZQSignPropertyWindowController("ZQSignPropertyWindowController", parent)
{
}

// Lets the text and image sheets reuse the placeholder row under their own window names.
ZQSignPropertyWindowController::ZQSignPropertyWindowController(const char* name, QObject* parent)
    : ZQSignFieldPropertyWindowController(name, parent)
{
}

void ZQSignPropertyWindowController::addKindRows(QFormLayout* rows)
{
    placeholderLabel = rowLabel("Placeholder");
    placeholderTooltip = new ComponentToolTipsHelp(contendView);
    placeholderTooltip->setFixedSize(16, 16);
    // A form row has a single label cell, so the label and its tooltip icon are wrapped in one
    // widget.
    auto* labelRow = new QWidget(contendView);
    auto* labelLayout = new QHBoxLayout(labelRow);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    labelLayout->setSpacing(4);
    labelLayout->addWidget(placeholderLabel);
    labelLayout->addWidget(placeholderTooltip);
    placeholderInput = signTaskTextInput(contendView, text("Name"), nullptr);
    rows->addRow(labelRow, placeholderInput);
}

void ZQSignPropertyWindowController::setupUI()
{
    ZQSignFieldPropertyWindowController::setupUI();
    // The base returns early on its own when nothing is built, but control still comes back here.
    // This check keeps the lines below from using null widgets.
    if (!placeholderLabel)
        return;
    styleRowLabel(placeholderLabel, "Placeholder");
    placeholderTooltip->setToolTip(text("The text the signer sees in the field before filling it in."));
    placeholderTooltip->reloadData();
}

ZQImagePropertyWindowController::ZQImagePropertyWindowController(QObject* parent)
    : ZQSignPropertyWindowController("ZQImagePropertyWindowController", parent)
{
}

// --- text ---

ZQTextPropertyWindowController::ZQTextPropertyWindowController(QObject* parent)
    : ZQSignPropertyWindowController("ZQTextPropertyWindowController", parent)
{
}

// The inherited placeholder row comes first, then the rows of the text kind. Each checkbox is
// added right after the select it belongs to.
void ZQTextPropertyWindowController::addKindRows(QFormLayout* rows)
{
    ZQSignPropertyWindowController::addKindRows(rows);
    characterInput = placeholderRow(rows, characterLabel, "Character Limit");
    textSizeSelect = selectRow(rows, textSizeLabel);
    textSizeCheckbox = settableBox(contendView);
    // With an empty label the box sits in the field column, directly below its select.
    rows->addRow(QString(), textSizeCheckbox);
    textAlignmentSelect = selectRow(rows, textAlignmentLabel);
    textAlignmentCheckbox = settableBox(contendView);
    rows->addRow(QString(), textAlignmentCheckbox);
    for (ComponentCheckBox* box : {textSizeCheckbox, textAlignmentCheckbox})
        box->setTarget(this, [this](ComponentCheckBox* sender) { checkboxAction(sender); });
}

void ZQTextPropertyWindowController::setupUI()
{
    ZQSignPropertyWindowController::setupUI();
    // One label stands for the whole group: addKindRows creates these widgets together, so if this
    // one exists the others do too.
    if (!characterLabel)
        return;
    styleRowLabel(characterLabel, "Character Limit");
    styleRowLabel(textSizeLabel, "Text Size");
    styleRowLabel(textAlignmentLabel, "Text Alignment");
    // Index 0 makes "Auto" the size shown at each opening.
    fillSignPrepareSelect(textSizeSelect, {QStringLiteral("Auto"), QStringLiteral("8"), QStringLiteral("10"),
                                           QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("18")},
                          0);
    fillSignPrepareSelect(textAlignmentSelect, texts({"Left", "Center", "Right"}), 0);
    // Clears a tick left from an earlier showing, since the box itself lives as long as the sheet.
    resetSettableBox(textSizeCheckbox);
    resetSettableBox(textAlignmentCheckbox);
}

// --- date ---

ZQDatePropertyWindowController::ZQDatePropertyWindowController(QObject* parent)
    : ZQSignFieldPropertyWindowController("ZQDatePropertyWindowController", parent)
{
}

// Derives from the common base directly, so a date sheet has the signer row and these two selects
// but no placeholder row.
void ZQDatePropertyWindowController::addKindRows(QFormLayout* rows)
{
    dateTypeSelect = selectRow(rows, dateTypeLabel);
    dateRangeSelect = selectRow(rows, dateRangeLabel);
}

void ZQDatePropertyWindowController::setupUI()
{
    ZQSignFieldPropertyWindowController::setupUI();
    if (!dateTypeLabel)
        return;
    styleRowLabel(dateTypeLabel, "Date Format");
    styleRowLabel(dateRangeLabel, "Date Range");
    // The format patterns are shown as written, while the range entries below go through
    // translation. Both selects start at their first entry, "MM/DD/YYYY" and "Any Date".
    fillSignPrepareSelect(dateTypeSelect,
                          {QStringLiteral("MM/DD/YYYY"), QStringLiteral("DD/MM/YYYY"), QStringLiteral("YYYY-MM-DD")}, 0);
    fillSignPrepareSelect(dateRangeSelect, texts({"Any Date", "Today or Later", "Today or Earlier"}), 0);
}
