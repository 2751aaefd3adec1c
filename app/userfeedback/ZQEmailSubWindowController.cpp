/*
 * Runs the newsletter sign-up window, from typed address to remembered success. A click or the
 * Return key leads to buttonAction, which checks the address, locks the controls and posts it
 * through subscriptionWithEmail. The outcome comes back through the main queue as an optional
 * error: none stores the setting and closes the window, while an error just unlocks the controls.
 * That stored setting is what isAllowsShow looks for afterwards.
 */
#include "userfeedback/ZQEmailSubWindowController.h"

#include "userfeedback/ZQUserFeekbackWindowController.h"

#include "ai/ZQAIRequestServer.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQServerConfig.h"
#include "widgets/base/ZQBaseWindow.h"

#include "platform/MainQueue.h"
#include "platform/SettingsStore.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kSubscribeTimeoutMs = 60000;
}

// Made at the first call and not deleted afterwards, so the reference stays valid until the
// process ends.
ZQEmailSubWindowController& ZQEmailSubWindowController::windowController()
{
    static auto* controller = new ZQEmailSubWindowController;
    return *controller;
}

// The default alert blocks in exec until it is dismissed. The message goes into the informative
// text, with title and main text left empty.
ZQEmailSubWindowController::ZQEmailSubWindowController()
{
    alertPresenter = [](QWidget* window, const QString& message) {
        QMessageBox box(QMessageBox::Critical, QString(), QString(), QMessageBox::NoButton, window);
        box.setInformativeText(message);
        box.addButton(appLocalizedString(QStringLiteral("OK")), QMessageBox::AcceptRole);
        box.exec();
    };
}

// Looks just at whether a value is stored, not at what it is: a stored false would also make this
// return false.
bool ZQEmailSubWindowController::isAllowsShow()
{
    return !orlo::SettingsStore::standard().value(kShowKey).isValid();
}

bool ZQEmailSubWindowController::isValidateEmail(const QString& email)
{
    return ZQUserFeekbackWindowController::isValidEmail(email);
}

// Judges by the body alone. {"member": null} counts as success because the key is present; invalid
// JSON, an array or an object without the key does not.
bool ZQEmailSubWindowController::isSubscribed(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isObject() && document.object().contains(QLatin1String("member"));
}

// textLabel, textField, button and indicator are null until this has run, so setTexts and setBusy
// depend on it.
QWidget* ZQEmailSubWindowController::loadWindow()
{
    auto* window = new ZQBaseWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("ZQEmailSubWindow"));
    window->setAttribute(Qt::WA_StyledBackground);
    window->setStyleSheet(QStringLiteral("QWidget#ZQEmailSubWindow { background: white; } QLabel { color: black; }"));
    QWidget* content = window->contentView();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    textLabel = new QLabel(content);
    textLabel->setWordWrap(true);
    textField = new QLineEdit(content);
    textField->setMaxLength(254);
    auto* row = new QHBoxLayout;
    button = new QPushButton(content);
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgb(46, 114, 230); color: white; border-radius: 2px; "
                                         "padding: 6px 18px; } QPushButton:disabled { background: rgb(150, 180, 235); }"));
    indicator = new QProgressBar(content);
    // Equal limits of 0 make Qt draw a running bar without a percentage, as the length of the
    // request is not known.
    indicator->setRange(0, 0);
    indicator->setTextVisible(false);
    indicator->setFixedWidth(80);
    indicator->hide();
    row->addStretch();
    row->addWidget(indicator);
    row->addWidget(button);
    column->addWidget(textLabel);
    column->addWidget(textField);
    column->addLayout(row);
    window->resize(420, 170);
    return window;
}

void ZQEmailSubWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    setTexts();
    connect(button, &QPushButton::clicked, this, &ZQEmailSubWindowController::buttonAction);
    connect(textField, &QLineEdit::returnPressed, this, &ZQEmailSubWindowController::buttonAction);
}

void ZQEmailSubWindowController::setTexts()
{
    window()->setWindowTitle(appLocalizedString(QStringLiteral("Subscribe Now")));
    textLabel->setText(appLocalizedString(QStringLiteral("Subscribe to get the latest news and special offers!")));
    textField->setPlaceholderText(appLocalizedString(QStringLiteral("Enter your email")));
    button->setText(appLocalizedString(QStringLiteral("Subscribe Now")));
}

// The texts are set again at each showing, so a window built earlier picks up the current
// language. An address typed before is left in the field.
void ZQEmailSubWindowController::showWindow()
{
    QWidget* shown = window();
    setTexts();
    shown->show();
    shown->raise();
    shown->activateWindow();
}

// Both the button and the field are disabled because either can start a request; this keeps a
// second one from starting while the first is under way.
void ZQEmailSubWindowController::setBusy(bool busy)
{
    button->setEnabled(!busy);
    textField->setEnabled(!busy);
    indicator->setVisible(busy);
}

// The address is checked and sent exactly as typed, without trimming. A failed request shows no
// alert here: the window stays open with the address still in the field, ready for another try.
void ZQEmailSubWindowController::buttonAction()
{
    const QString email = textField->text();
    if (!isValidateEmail(email)) {
        if (alertPresenter)
            alertPresenter(window(), appLocalizedString(QStringLiteral("Please enter valid email")));
        return;
    }
    setBusy(true);
    // The reply may come up to a minute later, so the callback first checks that the controller
    // still exists.
    QPointer<ZQEmailSubWindowController> self = this;
    subscriptionWithEmail(email, [self](const std::optional<QString>& error) {
        if (!self)
            return;
        self->setBusy(false);
        if (!error) {
            orlo::SettingsStore& store = orlo::SettingsStore::standard();
            store.setValue(kShowKey, true);
            store.synchronize();
            self->window()->close();
        }
        if (self->subscriptionEnded)
            self->subscriptionEnded(!error);
    });
}

void ZQEmailSubWindowController::subscriptionWithEmail(const QString& email,
                                                       std::function<void(const std::optional<QString>& error)> handler)
{
    const std::optional<QString> base = ZQServerConfig::memberBaseURL();
    if (!base) {
        // The missing server is reported through the queue as well, so the caller gets its answer
        // the same way in both cases.
        orlo::MainQueue::async([handler] { handler(QStringLiteral("no server")); });
        return;
    }
    const QJsonObject body{{QStringLiteral("member"), QJsonObject{{QStringLiteral("email"), email}}}};
    ZQAIRequestServer::shared().postJSON(QUrl(*base + kSubscribePath), {}, body, kSubscribeTimeoutMs,
                                         [handler](const ZQAIHttpReply& reply) {
                                             // Stays empty on success. An unexpected reply gives
                                             // the first 200 bytes of its body as the reason; an
                                             // empty body gives an empty string, which still
                                             // counts as a failure because the caller tests for
                                             // presence, not for text.
                                             std::optional<QString> error;
                                             if (reply.transportFailed)
                                                 error = reply.errorDescription;
                                             else if (!isSubscribed(reply.body))
                                                 error = QString::fromUtf8(reply.body.left(200));
                                             orlo::MainQueue::async([handler, error] { handler(error); });
                                         });
}
