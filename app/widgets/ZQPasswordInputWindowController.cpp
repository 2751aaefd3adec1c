#include "widgets/ZQPasswordInputWindowController.h"

#include "widgets/ZQPasswordInputWindow.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ZQPasswordInputWindowController::ZQPasswordInputWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

ZQPasswordInputWindowController* ZQPasswordInputWindowController::openWindowWithWindow(QWidget* window, int type,
                                                                                     const QString& url,
                                                                                     Callback callback)
{
    auto* controller = new ZQPasswordInputWindowController(window);
    controller->documentURL = url;
    controller->type = type;
    QPointer<ZQPasswordInputWindowController> self = controller;
    controller->itemClick = [self, callback = std::move(callback)](QWidget*, int result, const QString& password) {
        if (self) {
            self->endOwnSheet();
            self->deleteLater();
        }
        if (!callback)
            return;
        if (result == ZQPasswordInputWindow::kResultCancel)
            callback(ZQPasswordInputWindow::kResultCancel, QString(""));
        else
            callback(ZQPasswordInputWindow::kResultSuccess, password);
    };
    controller->window();
    // Closed by its close box or Escape: Cancel.
    controller->own_beginSheetModalFor(window, [self](const std::optional<QString>&) {
        if (self && self->itemClick)
            self->cancelButtonAction();
    });
    if (!window)
        controller->window()->show();
    controller->updateUILanguage();
    return controller;
}

QWidget* ZQPasswordInputWindowController::loadWindow()
{
    auto* window = new ZQBaseWindow(nullptr, Qt::Dialog);
    window->setObjectName(QStringLiteral("ZQPasswordInputWindowController"));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 20);
    m_titleLabel = new QLabel(content);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_despLabel = new QLabel(content);
    m_despLabel->setWordWrap(true);
    m_despLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_passwordInputView = new ComponentPasswordView(content);
    m_passwordErrorLabel = new QLabel(content);
    m_passwordErrorLabel->setStyleSheet(QStringLiteral("color: #e5484d;"));
    m_passwordErrorLabel->hide();
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_despLabel);
    layout->addWidget(m_passwordInputView);
    layout->addWidget(m_passwordErrorLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(content);
    m_confirmButton = new QPushButton(content);
    m_cancelButton->setAutoDefault(false);
    m_confirmButton->setDefault(true);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_confirmButton);
    layout->addLayout(buttons);
    window->setContentView(content);
    window->resize(400, 220);
    return window;
}

void ZQPasswordInputWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    auto properties = ComponentPasswordProperty::makeDefault();
    properties->placeholderString = appLocalizedString(QStringLiteral("Please enter password"));
    properties->text = QString();
    properties->errorText = appLocalizedString(QStringLiteral("Here is the error message description."));
    m_passwordInputView->setProperties(properties);
    m_passwordInputView->delegate = this;
    m_passwordInputView->reloadData();
    connect(m_cancelButton, &QPushButton::clicked, this, &ZQPasswordInputWindowController::cancelButtonAction);
    connect(m_confirmButton, &QPushButton::clicked, this, &ZQPasswordInputWindowController::confirmButtonAction);
    // Unlock starts enabled, also with the field empty: the empty password is tried then.
    m_canEncrpty = true;
    m_confirmButton->setEnabled(true);
    window()->installEventFilter(this);
}

void ZQPasswordInputWindowController::updateUILanguage()
{
    if (!isWindowLoaded())
        return;
    m_passwordErrorLabel->setText(appLocalizedString(QStringLiteral("Incorrect password. Please try again.")));
    m_cancelButton->setText(appLocalizedString(QStringLiteral("Cancel")));
    m_confirmButton->setText(appLocalizedString(QStringLiteral("Unlock")));
    const auto kind = type == 2 ? ZQPasswordInputWindowType::owner : ZQPasswordInputWindowType::open;
    m_titleLabel->setText(ZQPasswordInputWindow::promptTitle(kind));
    window()->setWindowTitle(m_titleLabel->text());
    m_despLabel->setText(ZQPasswordInputWindow::promptDescription(kind, documentURL));
}

void ZQPasswordInputWindowController::updateConfirmState()
{
    m_passwordErrorLabel->hide();
    m_canEncrpty = !m_passwordInputView->properties()->text.isEmpty();
    m_confirmButton->setEnabled(m_canEncrpty);
}

void ZQPasswordInputWindowController::confirmButtonAction()
{
    if (!m_canEncrpty || documentURL.isEmpty())
        return;
    const QString password = m_passwordInputView->properties()->text;
    const ZQPasswordTrial trial = ZQPasswordInputWindow::tryPassword(
        documentURL, type == 1 ? ZQPasswordInputWindowType::open : ZQPasswordInputWindowType::owner, password);
    if (trial == ZQPasswordTrial::nothingToTry)
        return;
    if (trial == ZQPasswordTrial::right) {
        answer(ZQPasswordInputWindow::kResultSuccess, password);
        return;
    }
    m_passwordErrorLabel->setText(appLocalizedString(QStringLiteral("Incorrect password. Please try again.")));
    m_passwordErrorLabel->show();
}

void ZQPasswordInputWindowController::cancelButtonAction()
{
    answer(ZQPasswordInputWindow::kResultCancel, QString(""));
}

void ZQPasswordInputWindowController::answer(int result, const QString& password)
{
    // Answered once: the sheet ending on the way is no second answer.
    const ItemClick click = std::move(itemClick);
    itemClick = nullptr;
    if (click)
        click(window(), result, password);
}

bool ZQPasswordInputWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the window's background ends the editing and hides the error line.
    if (watched == window() && event->type() == QEvent::MouseButtonRelease) {
        if (QWidget* focus = window()->focusWidget())
            focus->clearFocus();
        m_passwordErrorLabel->hide();
    }
    return ZQNBaseWindowController::eventFilter(watched, event);
}
