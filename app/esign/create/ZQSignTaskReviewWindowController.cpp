/*
 * Shows the last sheet before a request is sent: its signers, the copy recipients, an expiry with
 * a reminder, and a message. Copy recipients are edited directly in the request's task_setting,
 * while the expiry, reminder and message stay in the widgets until settings() reads them into a
 * JSON object. The sheet sends nothing itself: actionHandle reports 0 for Cancel and 1 for OK, and
 * the host answers through setSending and showError. Call showFor first, since it attaches the
 * request to both the sheet and the copy recipient list before the rows are built.
 */
#include "esign/create/ZQSignTaskReviewWindowController.h"

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskImages.h"
#include "shell/AppLocalizedString.h"
#include "widgets/ZQSheetChrome.h"
#include "widgets/ZQWindowExtensions.h"

#include "base/ComponentToolTipsHelp.h"
#include "cards/ComponentCSelectorItem.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentTextarea.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelectProperties.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <array>

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

// The choices of the expiry and reminder selects: their texts and the days they stand for,
// 0 for none.
struct DayChoice {
    const char* title;
    int days;
};
// The position in these tables is what counts: chosenDays turns the selected index back into days.
// Entry 0 has to stay the "none" choice, because fillDaySelect selects it by default and an
// unusable index also gives 0 days.
constexpr std::array<DayChoice, 4> kExpiryChoices{{{"No time limit", 0}, {"7 days", 7}, {"14 days", 14}, {"30 days", 30}}};
constexpr std::array<DayChoice, 3> kReminderChoices{{{"No remind", 0}, {"1 day before", 1}, {"3 days before", 3}}};

// The title is passed twice and the value travels as the entry's QVariant; the selects in this
// code are read back by index, not by this value.
std::shared_ptr<ComponentMenuitemProperty> menuEntry(const QString& title, int value)
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, std::nullopt, title, title,
                                                       QVariant(value));
}

ComponentSelect* sizeSSelect(QWidget* parent, const std::optional<QString>& placeholder)
{
    auto* select = new ComponentSelect(parent);
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, placeholder,
        std::nullopt, false, std::nullopt, std::nullopt, std::nullopt));
    select->setFixedHeight(32);
    return select;
}

// The choices' entries, then one for an expiry date of the member's own when there is one.
template <size_t N>
void fillDaySelect(ComponentSelect* select, const std::array<DayChoice, N>& choices, const QDate& ownDate = {})
{
    // An own date becomes one more entry after the fixed ones and is selected at once. With the
    // four expiry choices N is 4, so the date sits at index 4; without one, index 0 is selected.
    // Since the whole list is replaced, a second own date takes the place of the first.
    MenuItems items;
    for (const DayChoice& choice : choices)
        items.append(menuEntry(text(choice.title), choice.days));
    if (ownDate.isValid())
        items.append(menuEntry(QLocale().toString(ownDate, QLocale::ShortFormat), int(QDate::currentDate().daysTo(ownDate))));
    select->updateMenuItemsArr(items);
    select->reloadData();
    select->selectItemAtIndex(ownDate.isValid() ? int(N) : 0, false);
}

// Used for both day selects when the sheet is built, when there is no own date yet, so each starts
// on its first entry.
template <size_t N>
ComponentSelect* daySelect(QWidget* parent, const std::array<DayChoice, N>& choices)
{
    ComponentSelect* select = sizeSSelect(parent, std::nullopt);
    fillDaySelect(select, choices);
    return select;
}

// Has to be given the same choices and own date that filled the select, or the index means
// something else. An index with no entry behind it, such as a negative one for no selection, gives
// 0.
template <size_t N>
int chosenDays(const ComponentSelect* select, const std::array<DayChoice, N>& choices, const QDate& ownDate = {})
{
    const int index = select->indexOfSelect();
    // The days are counted from today at the time of the call, not from when the date was picked:
    // a date ten days ahead gives 10 now and 9 if the sheet is read tomorrow.
    if (index == int(N) && ownDate.isValid())
        return int(QDate::currentDate().daysTo(ownDate));
    return index >= 0 && index < int(N) ? choices[size_t(index)].days : 0;
}

// Creates a bordered box and hands back its layout through rows, for the caller to fill. The style
// rule names the object, so labels and inputs inside the box do not get a border as well.
QWidget* framedList(QWidget* parent, QVBoxLayout** rows)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("framedList"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#framedList { border: 1px solid palette(mid); border-radius: 8px; }"));
    *rows = new QVBoxLayout(frame);
    (*rows)->setContentsMargins(4, 4, 4, 4);
    (*rows)->setSpacing(4);
    return frame;
}

// Empties the layout completely, so a reload starts from nothing. Each entry is expected to be a
// widget; a nested layout's widgets would be left behind.
void clearRows(QVBoxLayout* rows)
{
    while (QLayoutItem* item = rows->takeAt(0)) {
        // A row may hold the button whose click got here: it goes once the click is over.
        if (QWidget* widget = item->widget()) {
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // takeAt passes the layout item to the caller, and deleting it does not delete the widget,
        // which is why the two are released separately.
        delete item;
    }
}

}  // namespace

// --- copy recipients ---

ZQSignCCInfoHeader::ZQSignCCInfoHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQSignCCInfoHeader"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    nameInput = signTaskTextInput(this, text("Name"), this);
    emailInput = signTaskTextInput(this, text("Email"), this);
    // In this header deleteButton is the Add button, and deleteButtonAction adds the recipient.
    // The item rows further down use the same field name for a button that really removes.
    deleteButton = new ComponentButton(this);
    deleteButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::secondary, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        text("Add"), std::nullopt, true, QString()));
    fitSignTaskButton(deleteButton);
    deleteButton->setTarget(this, [this](ComponentButton*) { deleteButtonAction(); });
    layout->addWidget(nameInput, 1);
    layout->addWidget(emailInput, 1);
    layout->addWidget(deleteButton);
    clearData();
}

void ZQSignCCInfoHeader::clearData()
{
    setSignTaskInputText(nameInput, QString());
    setSignTaskInputText(emailInput, QString());
}

// Add is enabled as soon as both fields have text. The form of the address is not judged here but
// in deleteButtonAction.
void ZQSignCCInfoHeader::reloadData()
{
    deleteButton->properties()->isDisabled =
        signTaskInputText(nameInput).isEmpty() || signTaskInputText(emailInput).isEmpty();
    deleteButton->reloadData();
}

void ZQSignCCInfoHeader::deleteButtonAction()
{
    const QString name = signTaskInputText(nameInput);
    const QString email = signTaskInputText(emailInput);
    // An address that isSignTaskEmail rejects ends the action here with both fields left as typed,
    // so the member can correct it.
    if (name.isEmpty() || email.isEmpty() || !isSignTaskEmail(email) || !addCCHandle)
        return;
    // The handler set by ZQSignCCInfoController reloads the list, header included, while the
    // fields are still full. That is why the header is cleared and reloaded again afterwards: only
    // then does Add become disabled for the empty fields.
    addCCHandle(name, email);
    clearData();
    reloadData();
}

ZQSignCCInfoItem::ZQSignCCInfoItem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQSignCCInfoItem"));
    setFixedHeight(40);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    nameInput = signTaskTextInput(this, text("Name"), this);
    emailInput = signTaskTextInput(this, text("Email"), this);
    deleteButton = signTaskIconButton(this, "sign_delete");
    // The row only reports the click; the controller that made it removes the recipient and
    // rebuilds the list.
    deleteButton->setTarget(this, [this](ComponentButton*) {
        if (deleteHandle)
            deleteHandle(this);
    });
    layout->addWidget(nameInput, 1);
    layout->addWidget(emailInput, 1);
    layout->addWidget(deleteButton);
}

void ZQSignCCInfoItem::reloadData()
{
    setSignTaskInputText(nameInput, signTaskCC ? signTaskCC->name.value_or(QString()) : QString());
    setSignTaskInputText(emailInput, signTaskCC ? signTaskCC->email.value_or(QString()) : QString());
}

// Only usable text is stored. Emptying the name or leaving an address half typed keeps the last
// accepted value in the recipient, so the field and the record can differ while typing. Spaces
// around the text are dropped: " Ann " is stored as "Ann".
void ZQSignCCInfoItem::componentInputDidChanged(ComponentInput* input)
{
    if (!signTaskCC)
        return;
    const QString typed = signTaskInputText(input).trimmed();
    if (input == nameInput && !typed.isEmpty())
        signTaskCC->name = typed;
    else if (input == emailInput && isSignTaskEmail(typed))
        signTaskCC->email = typed;
}

ZQSignCCInfoController::ZQSignCCInfoController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQSignCCInfoController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    header = new ZQSignCCInfoHeader(this);
    layout->addWidget(header);
    auto* rows = new QWidget(this);
    // The rows get a container of their own next to the header, so clearRows can empty it without
    // touching the header and what is typed there.
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(4, 0, 4, 4);
    m_rows->setSpacing(4);
    layout->addWidget(rows);
    // The request is looked up when Add is pressed, not when this is set, so the handler follows
    // whichever signTask the controller holds then.
    header->addCCHandle = [this](const QString& name, const QString& email) {
        if (signTask)
            signTask->addCCInfo(name, email);
        reloadData();
    };
}

void ZQSignCCInfoController::reloadData()
{
    // Rows and header are refreshed before the check below, so switching to a request without
    // settings leaves no rows of the previous one on screen.
    clearRows(m_rows);
    header->reloadData();
    if (!signTask || !signTask->detail || !signTask->detail->task_setting)
        return;
    QList<std::shared_ptr<ZQSignTask_ccInfo>>& copies = signTask->detail->task_setting->ccInfos;
    for (const std::shared_ptr<ZQSignTask_ccInfo>& copy : copies) {
        auto* row = new ZQSignCCInfoItem;
        row->signTaskCC = copy;
        // The callback holds the recipient itself and not its position, so it stays right after
        // other rows are removed. The settings are checked again because signTask may have changed
        // since the row was built. The calling row survives this reload, as clearRows delays its
        // deletion.
        row->deleteHandle = [this, copy](ZQSignCCInfoItem*) {
            if (signTask && signTask->detail && signTask->detail->task_setting)
                signTask->detail->task_setting->ccInfos.removeOne(copy);
            reloadData();
        };
        row->reloadData();
        m_rows->addWidget(row);
    }
}

// Collects the rows from the layout, so there is no second list to keep in step. Rows that wait
// for deletion are already out of the layout and are not returned.
QList<ZQSignCCInfoItem*> ZQSignCCInfoController::items() const
{
    QList<ZQSignCCInfoItem*> rows;
    for (int i = 0; i < m_rows->count(); ++i)
        if (auto* row = dynamic_cast<ZQSignCCInfoItem*>(m_rows->itemAt(i)->widget()))
            rows.append(row);
    return rows;
}

// Gives what the fields show, which can differ from the stored recipient while an entry is not
// acceptable.
QStringList ZQSignCCInfoController::rowTexts() const
{
    QStringList texts;
    for (const ZQSignCCInfoItem* row : items())
        texts.append(QStringLiteral("%1 <%2>").arg(signTaskInputText(row->nameInput), signTaskInputText(row->emailInput)));
    return texts;
}

// --- the sheet ---

ZQSignTaskReviewWindowController::ZQSignTaskReviewWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

ZQSignTaskReviewWindowController::~ZQSignTaskReviewWindowController() = default;

// Builds the widgets and then places them top to bottom; captions come from updateUILanguage and
// label styles from updateUIThemeColor. The request is not read here, so the content needs showFor
// or reloadData to fill it.
void ZQSignTaskReviewWindowController::initContentView()
{
    QWidget* window = this->window();
    window->setObjectName(QStringLiteral("ZQSignTaskReviewWindowController"));
    window->resize(420, 760);
    QWidget* content = ZQWindowExtensions::contentView(window);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(6);
    titleLabel = new QLabel(content);
    signerLabel = new QLabel(content);
    signerListView = framedList(content, &m_signerRows);
    auto* ccFrameRows = static_cast<QVBoxLayout*>(nullptr);
    QWidget* ccFrame = framedList(content, &ccFrameRows);
    ccInfoController = new ZQSignCCInfoController(ccFrame);
    ccFrameRows->addWidget(ccInfoController);
    auto* ccTitleRow = new QHBoxLayout;
    ccTitleRow->setSpacing(4);
    addCCButton = new ComponentButton(content);
    addCCButton->setObjectName(QStringLiteral("addCCButton"));
    addCCButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::textPrimary, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        text("Add CC"), std::nullopt, false, QString()));
    fitSignTaskButton(addCCButton);
    addCCButton->setTarget(this, [this](ComponentButton*) { addCCButtonAction(); });
    addCCToolTips = new ComponentToolTipsHelp(content);
    addCCToolTips->setFixedSize(16, 16);
    ccTitleRow->addWidget(addCCButton);
    ccTitleRow->addWidget(addCCToolTips);
    ccTitleRow->addStretch();

    expireDateLabel = new QLabel(content);
    auto* expiryRow = new QHBoxLayout;
    expiryRow->setSpacing(8);
    expireDateSelect = daySelect(content, kExpiryChoices);
    expireDateItem = new ComponentCSelectorItem(content);
    expireDateItem->setObjectName(QStringLiteral("expireDateItem"));
    expireDateItem->setProperties(std::make_shared<ComponentCSelectorProperty>(
        ComponentSize::m, ComponentState::normal, true, std::nullopt, signTaskImage(QStringLiteral("sign_dateSel"), {20, 20}),
        std::nullopt, QStringLiteral("sign_dateSel")));
    expireDateItem->setFixedSize(32, 32);
    expireDateItem->setTarget(this, [this](ComponentCSelectorItem* item) {
        // The item stays pressed until told otherwise; the calendar is what shows the choice.
        item->properties()->state = ComponentState::normal;
        item->reloadData();
        showExpireDatePicker();
    });
    expiryRow->addWidget(expireDateSelect, 1);
    expiryRow->addWidget(expireDateItem);
    // The calendar belongs to the window but is a popup, a top-level widget of its own. It can
    // therefore reach beyond the sheet and be moved in screen coordinates, as showExpireDatePicker
    // does, and a click outside closes it.
    expireDatePicker = new QCalendarWidget(window);
    expireDatePicker->setWindowFlag(Qt::Popup);
    expireDatePicker->setObjectName(QStringLiteral("expireDatePicker"));
    expireDatePicker->hide();
    // A click on a day takes the date and closes the calendar, also when chooseExpireDate turns
    // the date down.
    QObject::connect(expireDatePicker, &QCalendarWidget::clicked, this, [this](const QDate& date) {
        chooseExpireDate(date);
        expireDatePicker->hide();
    });
    expireRemindeLabel = new QLabel(content);
    expireReminderSelect = daySelect(content, kReminderChoices);
    messageForSignerLabel = new QLabel(content);
    messageSendLabel = new QLabel(content);
    messageSelect = sizeSSelect(content, text("Select signer"));
    messageLabel = new QLabel(content);
    messageTextarea = new ComponentTextarea(content);
    messageTextarea->setProperties(std::make_shared<ComponentTextareaProperty>(
        ComponentSize::s, ComponentState::normal, false, QString(), kMessageLimit, QString(), false, true));
    messageTextarea->setFixedHeight(96);
    errorLabel = new QLabel(content);
    errorLabel->setObjectName(QStringLiteral("errorLabel"));
    errorLabel->setWordWrap(true);
    // Hidden until showError has a text for it, so it takes no room in the layout.
    errorLabel->hide();

    for (QWidget* part : std::initializer_list<QWidget*>{titleLabel, signerLabel, signerListView})
        layout->addWidget(part);
    layout->addLayout(ccTitleRow);
    for (QWidget* part : std::initializer_list<QWidget*>{ccFrame, expireDateLabel})
        layout->addWidget(part);
    layout->addLayout(expiryRow);
    for (QWidget* part : std::initializer_list<QWidget*>{expireRemindeLabel, expireReminderSelect, messageForSignerLabel,
                                                         messageSendLabel, messageSelect, messageLabel, messageTextarea,
                                                         errorLabel})
        layout->addWidget(part);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancelButton = addSheetButton(content, buttons, componentButtonType::default_, text("Cancel"), QChar(27));
    okButton = addSheetButton(content, buttons, componentButtonType::primary, text("OK"), QChar(13));
    for (ComponentButton* button : {cancelButton, okButton})
        button->setTarget(this, [this](ComponentButton* sender) { buttonAction(sender); });
    layout->addLayout(buttons);
}

void ZQSignTaskReviewWindowController::updateUILanguage()
{
    window()->setWindowTitle(text("Review and Send"));
    titleLabel->setText(text("Review and Send"));
    expireDateLabel->setText(text("Expiration Date"));
    expireRemindeLabel->setText(text("Expiration Reminder"));
    messageForSignerLabel->setText(text("Message for Signer"));
    messageSendLabel->setText(text("Send to"));
    messageLabel->setText(text("Message"));
    signerLabel->setText(text("Signer"));
    // Buttons keep their caption in their properties, so each needs configProperty after the
    // change, unlike the labels above.
    addCCButton->properties()->buttonText = text("Add CC");
    addCCButton->configProperty(true);
    addCCToolTips->setToolTip(text("Copy recipients get the signed documents once everyone has signed."));
    addCCToolTips->reloadData();
    cancelButton->properties()->buttonText = text("Cancel");
    cancelButton->configProperty(true);
    okButton->properties()->buttonText = text("OK");
    okButton->configProperty(true);
}

void ZQSignTaskReviewWindowController::updateUIThemeColor()
{
    // paintSheetAndTitle also receives the title label, so it goes first and the style set on the
    // next line is the last one applied.
    paintSheetAndTitle(window(), titleLabel);
    styleSignTaskLabel(titleLabel, "mac/body-m-medium", "colorText/1");
    for (QLabel* heading : {expireDateLabel, expireRemindeLabel, messageForSignerLabel, signerLabel})
        styleSignTaskLabel(heading, "mac/body-s-medium", "colorText/2");
    styleSignTaskLabel(messageSendLabel, "mac/body-s-regular", "comp-form/colorText-label");
    styleSignTaskLabel(messageLabel, "mac/body-s-regular", "comp-form/colorText-label");
    styleSignTaskLabel(errorLabel, "mac/body-s-regular", "colorError/base");
}

// All signers first, then each signer by name and address; none chosen until the member does.
void ZQSignTaskReviewWindowController::reloadMessageSelect()
{
    // The entry's position doubles as the value that settings() sends: 0 stands for all signers
    // and signer i sits at i + 1. With three signers there are four entries, and the second signer
    // is entry 2. Keep this order, or the message goes to someone else.
    MenuItems items{menuEntry(text("All signers"), 0)};
    if (signTask)
        for (qsizetype i = 0; i < signTask->signers.size(); ++i)
            items.append(menuEntry(QStringLiteral("%1 <%2>").arg(signTask->signers[i]->name, signTask->signers[i]->email),
                                   int(i + 1)));
    messageSelect->updateMenuItemsArr(items);
    messageSelect->reloadData();
}

void ZQSignTaskReviewWindowController::showExpireDatePicker()
{
    // Tomorrow is the earliest day offered, matching chooseExpireDate, which refuses today. It is
    // worked out on each opening, so a sheet left open past midnight still offers the right days.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    expireDatePicker->setMinimumDate(tomorrow);
    expireDatePicker->setSelectedDate(m_expireDate.isValid() ? m_expireDate : tomorrow);
    // The size has to be settled before the move, because the position depends on the calendar's
    // width. The right edges line up: with the 32 wide item and a calendar 300 wide, x is 32 - 300
    // = -268 from the item's left edge, and y is 32 + 4 = 36, just below it.
    expireDatePicker->adjustSize();
    expireDatePicker->move(expireDateItem->mapToGlobal(QPoint(expireDateItem->width() - expireDatePicker->width(),
                                                              expireDateItem->height() + 4)));
    expireDatePicker->show();
}

void ZQSignTaskReviewWindowController::chooseExpireDate(const QDate& date)
{
    // Only later days are taken, so an own date gives at least 1 day when it is picked; 0 would
    // read as "No time limit". A refused date leaves the earlier choice in place.
    if (!date.isValid() || date <= QDate::currentDate())
        return;
    m_expireDate = date;
    fillDaySelect(expireDateSelect, kExpiryChoices, m_expireDate);
}

// Adds nothing by itself: it moves the focus to the name field of the header, whose own Add button
// does the adding.
void ZQSignTaskReviewWindowController::addCCButtonAction()
{
    if (ccInfoController->header->nameInput->inputField)
        ccInfoController->header->nameInput->inputField->setFocus(Qt::OtherFocusReason);
}

void ZQSignTaskReviewWindowController::showFor(QWidget* parent, std::shared_ptr<ZQSignTask> task,
                                               std::function<void()> ended)
{
    // The request is set before the widgets are filled, and the copy recipient list gets the same
    // shared object, so both parts work on one request.
    signTask = std::move(task);
    window();
    // The copy recipients belong to the request under review; a new request gets the settings
    // record that holds them.
    if (signTask && signTask->detail && !signTask->detail->task_setting)
        signTask->detail->task_setting = ZQSignTask_setting{};
    ccInfoController->signTask = signTask;
    // Enables OK again in case the previous use ended while sending. The error is hidden
    // separately, since setSending(false) leaves it alone.
    setSending(false);
    errorLabel->hide();
    // The ended callback travels as the sheet's completion handler, and the string passed to that
    // handler is ignored.
    own_beginSheetModalFor(parent, [ended](const std::optional<QString>&) {
        if (ended)
            ended();
    });
    reloadData();
}

// Rebuilds everything that depends on the request: the signer rows, the choice of who gets the
// message and the copy recipients. The expiry, reminder and message text are left as they are.
void ZQSignTaskReviewWindowController::reloadData()
{
    window();
    clearRows(m_signerRows);
    if (signTask)
        for (const std::shared_ptr<ZQSigner>& signer : signTask->signers) {
            auto* row = new QWidget;
            row->setFixedHeight(40);
            auto* lines = new QVBoxLayout(row);
            lines->setContentsMargins(8, 2, 8, 2);
            lines->setSpacing(0);
            auto* name = new QLabel(signer->name, row);
            auto* email = new QLabel(signer->email, row);
            name->setObjectName(QStringLiteral("signerName"));
            email->setObjectName(QStringLiteral("signerEmail"));
            styleSignTaskLabel(name, "mac/body-s-medium", "colorText/2");
            styleSignTaskLabel(email, "mac/body-xs-regular", "colorText/3");
            lines->addWidget(name);
            lines->addWidget(email);
            m_signerRows->addWidget(row);
        }
    reloadMessageSelect();
    ccInfoController->reloadData();
}

// Reads the request and not the labels, so it is current even before reloadData has run.
QStringList ZQSignTaskReviewWindowController::signerTexts() const
{
    QStringList texts;
    if (signTask)
        for (const std::shared_ptr<ZQSigner>& signer : signTask->signers)
            texts.append(signer->name + QLatin1Char(' ') + signer->email);
    return texts;
}

void ZQSignTaskReviewWindowController::buttonAction(ComponentButton* sender)
{
    // Cancel reports 0 while the sheet is still open and then ends it. OK reports 1 and leaves the
    // sheet up, so the entries remain if sending fails; while OK is disabled a second press is
    // ignored.
    if (sender == cancelButton) {
        if (actionHandle)
            actionHandle(0);
        if (parentWindow)
            endOwnSheet();
    } else if (sender == okButton && !okButton->properties()->isDisabled) {
        // The sheet ends when the host reports the request as sent.
        if (actionHandle)
            actionHandle(1);
    }
}

// Gathers the choices at the moment of the call. With the second signer, "14 days" and "1 day
// before" chosen, message_to is 2, expire_days 14 and expire_remind_days 1. Copy recipients are
// not part of it, as they are already stored in the request.
QJsonObject ZQSignTaskReviewWindowController::settings() const
{
    const int signer = messageSelect->indexOfSelect();
    return {{QStringLiteral("message"), messageTextarea->textView->toPlainText()},
            {QStringLiteral("message_to"), std::max(signer, 0)},
            {QStringLiteral("expire_days"), chosenDays(expireDateSelect, kExpiryChoices, m_expireDate)},
            {QStringLiteral("expire_remind_days"), chosenDays(expireReminderSelect, kReminderChoices)}};
}

// Disabling OK keeps the same request from being sent twice. Starting to send removes the old
// error, but stopping does not, so after a failure the host can call setSending(false) and
// showError in either order.
void ZQSignTaskReviewWindowController::setSending(bool sending)
{
    okButton->properties()->isDisabled = sending;
    okButton->reloadData();
    if (sending)
        errorLabel->hide();
}

// Shows the text only; OK stays disabled until the host also calls setSending(false).
void ZQSignTaskReviewWindowController::showError(const QString& message)
{
    errorLabel->setText(message);
    errorLabel->show();
}
