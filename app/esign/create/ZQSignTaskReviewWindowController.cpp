#include "esign/create/ZQSignTaskReviewWindowController.h"

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskImages.h"
#include "shell/AppLocalizedString.h"
#include "widgets/ZQSheetChrome.h"
#include "widgets/ZQWindowExtensions.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "menus/ComponentMenuitemProperty.h"
#include "selects/ComponentSelectProperties.h"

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
constexpr std::array<DayChoice, 4> kExpiryChoices{{{"No time limit", 0}, {"7 days", 7}, {"14 days", 14}, {"30 days", 30}}};
constexpr std::array<DayChoice, 3> kReminderChoices{{{"No remind", 0}, {"1 day before", 1}, {"3 days before", 3}}};

template <size_t N>
ComponentSelect* daySelect(QWidget* parent, const std::array<DayChoice, N>& choices)
{
    auto* select = new ComponentSelect(parent);
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, std::nullopt, std::nullopt, std::nullopt));
    select->setFixedHeight(32);
    MenuItems items;
    for (const DayChoice& choice : choices) {
        const QString title = text(choice.title);
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, title, title, QVariant(choice.days)));
    }
    select->updateMenuItemsArr(items);
    select->reloadData();
    select->selectItemAtIndex(0, false);
    return select;
}

template <size_t N>
int chosenDays(const ComponentSelect* select, const std::array<DayChoice, N>& choices)
{
    const int index = select->indexOfSelect();
    return index >= 0 && index < int(N) ? choices[size_t(index)].days : 0;
}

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

void clearRows(QVBoxLayout* rows)
{
    while (QLayoutItem* item = rows->takeAt(0)) {
        // A row may hold the button whose click got here: it goes once the click is over.
        if (QWidget* widget = item->widget()) {
            widget->setParent(nullptr);
            widget->deleteLater();
        }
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
    if (name.isEmpty() || email.isEmpty() || !isSignTaskEmail(email) || !addCCHandle)
        return;
    addCCHandle(name, email);
    clearData();
    reloadData();
}

ZQSignCCInfoController::ZQSignCCInfoController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQSignCCInfoController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    header = new ZQSignCCInfoHeader(this);
    layout->addWidget(header);
    auto* rows = new QWidget(this);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(4, 0, 4, 4);
    m_rows->setSpacing(4);
    layout->addWidget(rows);
    header->addCCHandle = [this](const QString& name, const QString& email) {
        if (signTask)
            signTask->addCCInfo(name, email);
        reloadData();
    };
}

void ZQSignCCInfoController::reloadData()
{
    clearRows(m_rows);
    header->reloadData();
    if (!signTask || !signTask->detail || !signTask->detail->task_setting)
        return;
    QList<std::shared_ptr<ZQSignTask_ccInfo>>& copies = signTask->detail->task_setting->ccInfos;
    for (const std::shared_ptr<ZQSignTask_ccInfo>& copy : copies) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(QStringLiteral("%1 <%2>").arg(copy->name.value_or(QString()), copy->email.value_or(QString())), row);
        label->setObjectName(QStringLiteral("ccInfoLabel"));
        styleSignTaskLabel(label, "mac/body-s-regular", "colorText/2");
        auto* remove = signTaskIconButton(row, "sign_delete");
        remove->setTarget(this, [this, copy](ComponentButton*) {
            if (signTask && signTask->detail && signTask->detail->task_setting)
                signTask->detail->task_setting->ccInfos.removeOne(copy);
            reloadData();
        });
        line->addWidget(label, 1);
        line->addWidget(remove);
        m_rows->addWidget(row);
    }
}

QStringList ZQSignCCInfoController::rowTexts() const
{
    QStringList texts;
    for (const QLabel* label : findChildren<QLabel*>(QStringLiteral("ccInfoLabel")))
        texts.append(label->text());
    return texts;
}

// --- the sheet ---

ZQSignTaskReviewWindowController::ZQSignTaskReviewWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

ZQSignTaskReviewWindowController::~ZQSignTaskReviewWindowController() = default;

void ZQSignTaskReviewWindowController::initContentView()
{
    QWidget* window = this->window();
    window->setObjectName(QStringLiteral("ZQSignTaskReviewWindowController"));
    window->resize(420, 640);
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
    expireDateLabel = new QLabel(content);
    expireDateSelect = daySelect(content, kExpiryChoices);
    expireRemindeLabel = new QLabel(content);
    expireReminderSelect = daySelect(content, kReminderChoices);
    messageForSignerLabel = new QLabel(content);
    messageLabel = new QLabel(content);
    messageTextarea = new QPlainTextEdit(content);
    messageTextarea->setFixedHeight(80);
    messageCountLabel = new QLabel(content);
    messageCountLabel->setAlignment(Qt::AlignRight);
    QObject::connect(messageTextarea, &QPlainTextEdit::textChanged, this, [this] { updateMessageCount(); });
    errorLabel = new QLabel(content);
    errorLabel->setObjectName(QStringLiteral("errorLabel"));
    errorLabel->setWordWrap(true);
    errorLabel->hide();

    for (QWidget* part : std::initializer_list<QWidget*>{titleLabel, signerLabel, signerListView, ccFrame, expireDateLabel,
                                                         expireDateSelect, expireRemindeLabel, expireReminderSelect,
                                                         messageForSignerLabel, messageLabel, messageTextarea,
                                                         messageCountLabel, errorLabel})
        layout->addWidget(part);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancelButton = addSheetButton(content, buttons, componentButtonType::default_, text("Cancel"), QChar(27));
    okButton = addSheetButton(content, buttons, componentButtonType::primary, text("OK"), QChar(13));
    for (ComponentButton* button : {cancelButton, okButton})
        button->setTarget(this, [this](ComponentButton* sender) { buttonAction(sender); });
    layout->addLayout(buttons);
    updateMessageCount();
}

void ZQSignTaskReviewWindowController::updateUILanguage()
{
    window()->setWindowTitle(text("Review and Send"));
    titleLabel->setText(text("Review and Send"));
    expireDateLabel->setText(text("Expiration Date"));
    expireRemindeLabel->setText(text("Expiration Reminder"));
    messageForSignerLabel->setText(text("Message for Signer"));
    messageLabel->setText(text("Message"));
    signerLabel->setText(text("Signer"));
    cancelButton->properties()->buttonText = text("Cancel");
    cancelButton->configProperty(true);
    okButton->properties()->buttonText = text("OK");
    okButton->configProperty(true);
}

void ZQSignTaskReviewWindowController::updateUIThemeColor()
{
    paintSheetAndTitle(window(), titleLabel);
    styleSignTaskLabel(titleLabel, "mac/body-m-medium", "colorText/1");
    for (QLabel* heading : {expireDateLabel, expireRemindeLabel, messageForSignerLabel, signerLabel})
        styleSignTaskLabel(heading, "mac/body-s-medium", "colorText/2");
    styleSignTaskLabel(messageLabel, "mac/body-s-regular", "comp-form/colorText-label");
    styleSignTaskLabel(errorLabel, "mac/body-s-regular", "colorError/base");
}

void ZQSignTaskReviewWindowController::updateMessageCount()
{
    const int count = int(messageTextarea->toPlainText().size());
    messageCountLabel->setText(QStringLiteral("%1/%2").arg(QLocale().toString(count), QLocale().toString(kMessageLimit)));
    styleSignTaskLabel(messageCountLabel, "mac/body-xs-regular", count > kMessageLimit ? "colorError/base" : "colorText/3");
}

void ZQSignTaskReviewWindowController::showFor(QWidget* parent, std::shared_ptr<ZQSignTask> task,
                                               std::function<void()> ended)
{
    signTask = std::move(task);
    window();
    // The copy recipients belong to the request under review; a new request gets the settings
    // record that holds them.
    if (signTask && signTask->detail && !signTask->detail->task_setting)
        signTask->detail->task_setting = ZQSignTask_setting{};
    ccInfoController->signTask = signTask;
    setSending(false);
    errorLabel->hide();
    own_beginSheetModalFor(parent, [ended](const std::optional<QString>&) {
        if (ended)
            ended();
    });
    reloadData();
}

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
    ccInfoController->reloadData();
}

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

QJsonObject ZQSignTaskReviewWindowController::settings() const
{
    return {{QStringLiteral("message"), messageTextarea->toPlainText()},
            {QStringLiteral("expire_days"), chosenDays(expireDateSelect, kExpiryChoices)},
            {QStringLiteral("expire_remind_days"), chosenDays(expireReminderSelect, kReminderChoices)}};
}

void ZQSignTaskReviewWindowController::setSending(bool sending)
{
    okButton->properties()->isDisabled = sending;
    okButton->reloadData();
    if (sending)
        errorLabel->hide();
}

void ZQSignTaskReviewWindowController::showError(const QString& message)
{
    errorLabel->setText(message);
    errorLabel->show();
}
