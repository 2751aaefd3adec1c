/*
 * Runs the account dialogs: a prompt for signing out, removing or restoring the account, then the
 * removal steps, which go from warning to e-mail code check to final notice. Each step closes
 * itself and shows the next through that window's shared() object. The base class builds the
 * common column and colours; the subclasses extend buildContent() and set their texts in
 * updateUILanguage(). Windows are hidden on close and used again, so texts and button visibility
 * have to be set anew rather than assumed. Answers from the service arrive later and are dropped
 * if the controller has gone.
 */
#include "members/ZQAccountWindows.h"

#include "account/ZQCountdownViewModel.h"
#include "account/ZQMemberCenterErrorCodeType.h"
#include "account/ZQMemberCenterManager.h"
#include "account/ZQMemberInfo.h"
#include "shell/AppLocalizedString.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQAppFonts.h"
#include "widgets/base/ZQBaseWindow.h"

#include "platform/MainQueue.h"
#include "theme/ComponentLibrary.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("MemberCenterLocalizable");

QString memberText(const QString& key)
{
    // The English sentences in this file double as lookup keys in this table, so changing a
    // wording here also changes the key its translation is found by.
    return appLocalizedString(key, kTable, QString());
}

// Shared by the prompt and the removal window, so both look up the same key.
const QString kRemovalWarning = QStringLiteral(
    "Removing your account permanently deletes all of its data on all platforms. Do you want to continue?");

bool isDark()
{
    return ComponentLibrary::shared()->isDarkMode;
}

QColor textColor()
{
    // Alpha 217 of 255 is about 85 % opacity.
    return isDark() ? QColor(255, 255, 255, 217) : QColor(0, 0, 0, 217);
}

void colour(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    // palette() gives a read-only reference, so a copy is changed and set back; the widget's other
    // colour roles stay as they were.
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

void styleFont(QWidget* widget, const QString& family, int size)
{
    widget->setFont(ZQAppFonts::fontNamed(family, size));
}

const QColor kBlue = QColor(0x27, 0x3C, 0x62);
const QColor kGrey = QColor(0xDA, 0xDB, 0xDE);
const QColor kRed = QColor(0xFA, 0x1E, 0x5D);

}  // namespace

// --- the shared look ---

QWidget* ZQAccountWindowBase::loadWindow()
{
    auto* window = new ZQBaseWindow;
    // Closing must not destroy the window: the controllers keep plain pointers to its labels and
    // buttons, and showWindow() shows the same window again.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* content = new QWidget(window);
    window->setContentView(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    // A virtual call: a subclass adds its rows to the column here, after the layout exists and
    // before the window is used.
    buildContent(content, column);
    // Just the width is fixed; the height follows from the word-wrapped texts.
    window->setFixedWidth(400);
    return window;
}

void ZQAccountWindowBase::buildContent(QWidget* window, QVBoxLayout* column)
{
    titleLabel = new QLabel(window);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setWordWrap(true);
    subTitleLabel = new QLabel(window);
    subTitleLabel->setObjectName(QStringLiteral("subTitleLabel"));
    subTitleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    column->addWidget(subTitleLabel);
}

void ZQAccountWindowBase::addButtonRow(QWidget* window, QVBoxLayout* column, bool withCancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    // Without a cancel button cancelButton stays null, so code shared by all the windows has to
    // test it, as updateUIThemeColor() does.
    if (withCancel) {
        cancelButton = new QPushButton(window);
        cancelButton->setObjectName(QStringLiteral("cancelButton"));
        row->addWidget(cancelButton);
    }
    yesButton = new QPushButton(window);
    yesButton->setObjectName(QStringLiteral("yesButton"));
    yesButton->setDefault(true);
    row->addWidget(yesButton);
    // The stretch takes up spare height and so keeps the buttons at the bottom.
    column->addStretch();
    column->addLayout(row);
}

void ZQAccountWindowBase::updateUIThemeColor()
{
    QWidget* w = window();
    w->setAutoFillBackground(true);
    colour(w, QPalette::Window, isDark() ? QColor(0x0E, 0x11, 0x14) : QColor(Qt::white));
    if (titleLabel) {
        colour(titleLabel, QPalette::WindowText, textColor());
        styleFont(titleLabel, QStringLiteral("SFProText-Semibold"), 13);
    }
    for (QLabel* label : {subTitleLabel})
        if (label) {
            colour(label, QPalette::WindowText, textColor());
            styleFont(label, QStringLiteral("SFProText-Regular"), 12);
        }
    for (QPushButton* button : {yesButton, cancelButton})
        if (button)
            styleFont(button, QStringLiteral("SFProText-Regular"), 13);
}

void ZQAccountWindowBase::showWindow()
{
    QWidget* w = window();
    w->show();
    w->raise();
    w->activateWindow();
}

void ZQAccountWindowBase::close()
{
    // window() would build the window when there is none yet, just to close it.
    if (isWindowLoaded())
        window()->close();
}

// --- the member prompt ---

ZQMemberPromptWC& ZQMemberPromptWC::shared()
{
    // Held by pointer and not deleted, so no destructor of a window controller runs at program
    // exit, when the QApplication may already be gone. The other shared() methods here do the
    // same.
    static auto* prompt = new ZQMemberPromptWC;
    return *prompt;
}

void ZQMemberPromptWC::buildContent(QWidget* window, QVBoxLayout* column)
{
    ZQAccountWindowBase::buildContent(window, column);
    // The window parameter is the content widget; window() on it climbs to the top-level window,
    // which gets the name.
    window->window()->setObjectName(QStringLiteral("ZQMemberPromptWC"));
    addButtonRow(window, column, true);
    connect(yesButton, &QPushButton::clicked, this, &ZQMemberPromptWC::yesButtonAction);
    connect(cancelButton, &QPushButton::clicked, this, &ZQMemberPromptWC::cancelButtonAction);
}

void ZQMemberPromptWC::setTipType(ZQMemberTipType type)
{
    // The type is stored even when the window isn't built yet; updateUILanguage() then returns
    // early, and a later call of it reads the stored type.
    m_tipType = type;
    updateUILanguage();
}

void ZQMemberPromptWC::updateUILanguage()
{
    if (!titleLabel)
        return;
    QString title, message, cancel, yes;
    switch (m_tipType) {
    case ZQMemberTipType::signOut:
        title = QStringLiteral("Sign out");
        // The full-width question mark is part of the lookup key; an ASCII one would be a
        // different key.
        message = QStringLiteral("Are you sure to sign out of your account\uFF1F");
        cancel = QStringLiteral("Cancel");
        yes = QStringLiteral("OK");
        break;
    case ZQMemberTipType::closeAccount:
        title = QStringLiteral("Warning");
        message = kRemovalWarning;
        cancel = QStringLiteral("Cancel");
        yes = QStringLiteral("Continue");
        break;
    case ZQMemberTipType::revokeCancelSuccess:
        // This kind leaves cancel empty, and that is what hides the button below.
        title = QStringLiteral("Undo Remove Account");
        message = QStringLiteral("Restore your account successfully! Enjoy OrloPDF now.");
        yes = QStringLiteral("Got it");
        break;
    }
    titleLabel->setText(memberText(title));
    window()->setWindowTitle(titleLabel->text());
    subTitleLabel->setText(memberText(message));
    yesButton->setText(memberText(yes));
    // Set on every call because the one prompt serves all kinds: after the restored-account notice
    // hid Cancel, a sign-out prompt has to show it again. The test is on the key, not on its
    // translation.
    cancelButton->setVisible(!cancel.isEmpty());
    if (!cancel.isEmpty())
        cancelButton->setText(memberText(cancel));
}

void ZQMemberPromptWC::yesButtonAction()
{
    // Closed before the follow-up starts, so the prompt doesn't stay open beside the next window.
    // The restored-account notice has no follow-up and just closes.
    close();
    if (m_tipType == ZQMemberTipType::signOut)
        ZQUserInfoVCModel::confirmExitAction();
    else if (m_tipType == ZQMemberTipType::closeAccount)
        ZQCloseAccountWC::shared().showWindow();
}

void ZQMemberPromptWC::cancelButtonAction()
{
    if (m_tipType == ZQMemberTipType::revokeCancelSuccess)
        return;
    close();
    // A cancelled sign-out returns to the user centre it came from; a cancelled removal only
    // closes.
    if (m_tipType == ZQMemberTipType::signOut)
        ZQUserInfoVCModel::expandPersonalCenter();
}

// --- the removal warning ---

ZQCloseAccountWC& ZQCloseAccountWC::shared()
{
    static auto* window = new ZQCloseAccountWC;
    return *window;
}

void ZQCloseAccountWC::buildContent(QWidget* window, QVBoxLayout* column)
{
    ZQAccountWindowBase::buildContent(window, column);
    window->window()->setObjectName(QStringLiteral("ZQCloseAccountWC"));
    addButtonRow(window, column, true);
    connect(yesButton, &QPushButton::clicked, this, &ZQCloseAccountWC::yesButtonAction);
    connect(cancelButton, &QPushButton::clicked, this, &ZQCloseAccountWC::cancelButtonAction);
}

void ZQCloseAccountWC::updateUILanguage()
{
    // The labels are used without a null test, so this must not run before buildContent().
    window()->setWindowTitle(memberText(QStringLiteral("Remove Account")));
    titleLabel->setText(memberText(QStringLiteral("Delete your account and related authorizations")));
    subTitleLabel->setText(memberText(kRemovalWarning));
    cancelButton->setText(memberText(QStringLiteral("Cancel")));
    yesButton->setText(memberText(QStringLiteral("Remove Account")));
}

void ZQCloseAccountWC::yesButtonAction()
{
    close();
    ZQCloseVerificationWC::shared().showWindow();
}

void ZQCloseAccountWC::cancelButtonAction()
{
    close();
}

// --- the identity check ---

ZQCloseVerificationWC& ZQCloseVerificationWC::shared()
{
    static auto* window = new ZQCloseVerificationWC;
    return *window;
}

void ZQCloseVerificationWC::buildContent(QWidget* window, QVBoxLayout* column)
{
    ZQAccountWindowBase::buildContent(window, column);
    window->window()->setObjectName(QStringLiteral("ZQCloseVerificationWC"));
    subTitleLabel2 = new QLabel(window);
    subTitleLabel2->setObjectName(QStringLiteral("subTitleLabel2"));
    column->addWidget(subTitleLabel2);
    auto* codeRow = new QHBoxLayout;
    verifficationTextField = new QLineEdit(window);
    verifficationTextField->setObjectName(QStringLiteral("verifficationTextField"));
    verifficationTextField->setMinimumHeight(32);
    sendBox = new QFrame(window);
    sendBox->setObjectName(QStringLiteral("sendBox"));
    sendBox->setFixedSize(88, 32);
    // A plain QFrame gets no hover events without this attribute, and eventFilter() relies on them
    // for the hover colour.
    sendBox->setAttribute(Qt::WA_Hover);
    // The send box is a frame, not a button: its clicks and hover are handled in eventFilter(). A
    // press on sendLabel gets there too, since a plain QLabel ignores it and Qt passes it on to
    // the parent.
    sendBox->installEventFilter(this);
    sendLabel = new QLabel(sendBox);
    sendLabel->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(sendBox))->addWidget(sendLabel);
    sendBox->layout()->setContentsMargins(0, 0, 0, 0);
    codeRow->addWidget(verifficationTextField, 1);
    codeRow->addWidget(sendBox);
    column->addLayout(codeRow);
    verifficationErrorLabel = new QLabel(window);
    verifficationErrorLabel->setObjectName(QStringLiteral("verifficationErrorLabel"));
    column->addWidget(verifficationErrorLabel);
    addButtonRow(window, column, false);
    // nextButton is the base's yesButton under a second name, so the base's styling covers it; the
    // object name set by addButtonRow() is replaced.
    nextButton = yesButton;
    nextButton->setObjectName(QStringLiteral("nextButton"));
    connect(nextButton, &QPushButton::clicked, this, &ZQCloseVerificationWC::yesButtonAction);
    connect(verifficationTextField, &QLineEdit::textChanged, this, &ZQCloseVerificationWC::controlTextDidChange);
    connect(verifficationTextField, &QLineEdit::editingFinished, this,
            [this] { verificationCode = verifficationTextField->text(); });
}

void ZQCloseVerificationWC::windowDidLoad()
{
    // Must be set before the send area is drawn: updateSendArea() takes any text other than Send
    // or Resend for a number of seconds, so an empty one would show as a lone "s".
    sendContent = memberText(QStringLiteral("Send"));
    ZQAccountWindowBase::windowDidLoad();
    updateSendArea();
    // sendCode() sends to this address, so it has to be filled first.
    email = ZQMemberInfo::shared().userEmail;
    sendCode();
    // The field starts empty; controlTextDidChange() enables the button once something is typed.
    nextButton->setEnabled(false);
}

void ZQCloseVerificationWC::updateUILanguage()
{
    window()->setWindowTitle(memberText(QStringLiteral("Remove Account")));
    titleLabel->setText(memberText(QStringLiteral("Verify your identity")));
    subTitleLabel->setText(memberText(QStringLiteral("We have sent you a code via email to")));
    subTitleLabel2->setText(ZQMemberInfo::shared().userEmail);
    nextButton->setText(memberText(QStringLiteral("Next")));
    verifficationErrorLabel->setText(memberText(QStringLiteral("Verification code error.")));
    verifficationTextField->setPlaceholderText(memberText(QStringLiteral("Please enter code")));
}

void ZQCloseVerificationWC::updateUIThemeColor()
{
    ZQAccountWindowBase::updateUIThemeColor();
    colour(subTitleLabel2, QPalette::WindowText, textColor());
    styleFont(subTitleLabel2, QStringLiteral("SFProText-Regular"), 12);
    colour(verifficationErrorLabel, QPalette::WindowText, kRed);
    styleFont(verifficationErrorLabel, QStringLiteral("SFProText-Regular"), 9);
    // The label and the border both follow passwordErrorMessage, so they can't disagree.
    verifficationErrorLabel->setVisible(!passwordErrorMessage.isEmpty());
    const QColor border = passwordErrorMessage.isEmpty() ? kGrey : kRed;
    verifficationTextField->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px; padding: 0 6px; }")
                                              .arg(border.name()));
    updateSendArea();
}

void ZQCloseVerificationWC::setPasswordErrorMessage(const QString& message)
{
    passwordErrorMessage = message;
    // An empty message keeps the old label text, which does no harm because updateUIThemeColor()
    // then hides the label.
    if (!message.isEmpty())
        verifficationErrorLabel->setText(message);
    updateUIThemeColor();
}

void ZQCloseVerificationWC::updateSendArea()
{
    if (!sendBox)
        return;
    // sendContent is the state as well as the text. "Send" or "Resend" means idle, drawn in blue;
    // "42" means a running countdown, drawn in grey as "42s". The comparison is with the
    // translated words, so sendContent has to be set through memberText() too.
    const bool idle = sendContent == memberText(QStringLiteral("Send")) || sendContent == memberText(QStringLiteral("Resend"));
    QColor fill = idle ? kBlue : kGrey;
    // While a request runs sendBoxSelect is true and the text may still say "Send"; the hover
    // colour is left out then, as a press would do nothing.
    if (idle && !sendBoxSelect && m_sendHover)
        fill = QColor(0, 0, 0, 26);
    // HexArgb keeps the alpha. The plain name() would drop it and turn the hover fill, black at
    // alpha 26, into solid black.
    sendBox->setStyleSheet(QStringLiteral("QFrame#sendBox { background: %1; border-radius: 4px; }").arg(fill.name(QColor::HexArgb)));
    sendLabel->setText(idle ? sendContent : QStringLiteral("%1s").arg(sendContent));
    colour(sendLabel, QPalette::WindowText, Qt::white);
}

bool ZQCloseVerificationWC::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sendBox) {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
            m_sendHover = event->type() == QEvent::HoverEnter;
            // m_sendHover is recorded even while the box is locked, so the next redraw after
            // unlocking knows where the pointer is.
            if (!sendBoxSelect)
                updateSendArea();
        } else if (event->type() == QEvent::MouseButtonPress) {
            sendBoxPressed();
            return true;
        }
    } else if (isWindowLoaded() && watched == window() && event->type() == QEvent::Close) {
        verifficationTextField->clear();
    }
    return ZQAccountWindowBase::eventFilter(watched, event);
}

void ZQCloseVerificationWC::sendBoxPressed()
{
    // sendBoxSelect stays true from the request to the end of the countdown, so one code at most
    // is asked for in that time.
    if (sendBoxSelect || email.isEmpty())
        return;
    sendCode();
}

void ZQCloseVerificationWC::sendCode()
{
    // Returns before the box is locked, so the user can press again once the network is back.
    if (zqNetworkUnreachable()) {
        zqShowNetworkAlert(nullptr);
        return;
    }
    // Held until the service answered, so a second press sends nothing.
    sendBoxSelect = true;
    QPointer<ZQCloseVerificationWC> alive = this;
    ZQMemberCenterManager::getVerifyCode(2, email, [alive](bool success, const ZQMemberCenterResult& result) {
        if (!alive)
            return;
        if (!success) {
            // A failed request unlocks the box at once; a successful one leaves it locked until
            // the countdown ends.
            alive->sendBoxSelect = false;
            ZQMemberTools::showAlertWithCode(result.code, result.msg, nullptr);
            return;
        }
        // A finished countdown from an earlier code is still held here; it is released before the
        // pointer is replaced.
        if (alive->m_countdown)
            alive->m_countdown->deleteLater();
        alive->m_countdown = new ZQCountdownViewModel(alive);
        alive->m_countdown->setTickInterval(alive->countdownTickMs);
        // 60 steps of countdownTickMs: about a minute at the usual 1000 ms, and 0.6 s when it is
        // set to 10.
        alive->m_countdown->setTimeRemaining(60);
        alive->m_countdown->subscribe(alive, [alive](int seconds) {
            if (!alive)
                return;
            if (seconds > 0) {
                // QLocale writes the number in the user's own digits.
                alive->sendContent = QLocale().toString(seconds);
            } else {
                // At zero the timer stops, the text becomes "Resend" and the lock opens;
                // updateSendArea() below then draws the idle look.
                alive->m_countdown->cancel();
                alive->sendContent = memberText(QStringLiteral("Resend"));
                alive->sendBoxSelect = false;
            }
            alive->updateSendArea();
        });
        alive->m_countdown->start();
    });
}

void ZQCloseVerificationWC::controlTextDidChange()
{
    verificationCode = verifficationTextField->text();
    setPasswordErrorMessage(QString());
    nextButton->setEnabled(!verificationCode.isEmpty());
}

void ZQCloseVerificationWC::yesButtonAction()
{
    QWidget* content = window();
    // The waiting view is sized to the whole window and raised, so it lies over the controls while
    // the request runs. It keeps this size, as it is in no layout.
    waitingView = new WaitingView(content);
    waitingView->setObjectName(QStringLiteral("WaitingView"));
    waitingView->setGeometry(content->rect());
    waitingView->show();
    waitingView->raise();
    waitingView->startAnimation();
    QPointer<ZQCloseVerificationWC> alive = this;
    ZQUserInfoVCModel::logOffForUser(verificationCode, [alive](bool success, const std::optional<ZQMemberCenterResult>& result) {
        // The answer is handled in a later turn of the main queue, so alive is tested inside that
        // block and not when it is queued.
        orlo::MainQueue::async([alive, success, result] {
            if (!alive)
                return;
            if (success) {
                // The notice is shown before this window closes, so an account window is on screen
                // all the time.
                ZQCloseApplyWC::shared().showWindow();
                alive->close();
            } else {
                // Without a result the error code is taken as 0 and no server message is passed.
                ZQMemberCenterErrorCode::showErrorAlert(ZQMemberCenterErrorCode::fromRawValue(result ? result->code : 0),
                                                        result ? result->msg : std::nullopt);
            }
            // Runs for success and failure alike; without it the overlay would still cover the
            // window at its next showing.
            if (alive->waitingView)
                delete alive->waitingView.data();
        });
    });
}

// --- the submitted notice ---

ZQCloseApplyWC& ZQCloseApplyWC::shared()
{
    static auto* window = new ZQCloseApplyWC;
    return *window;
}

void ZQCloseApplyWC::buildContent(QWidget* window, QVBoxLayout* column)
{
    ZQAccountWindowBase::buildContent(window, column);
    window->window()->setObjectName(QStringLiteral("ZQCloseApplyWC"));
    addButtonRow(window, column, false);
    connect(yesButton, &QPushButton::clicked, this, &ZQCloseApplyWC::yesButtonAction);
}

void ZQCloseApplyWC::updateUILanguage()
{
    window()->setWindowTitle(memberText(QStringLiteral("Remove Account")));
    titleLabel->setText(memberText(QStringLiteral("Account cancellation application has been submitted")));
    // The number goes in after the lookup because the placeholders belong to the key. replace()
    // fills both of them: with "7" the text says "in 7 days" and "within 7 days".
    subTitleLabel->setText(
        memberText(QStringLiteral("Your account will be deleted automatically in %@ days. You are welcome to use OrloPDF "
                                  "again: sign in with this account and choose \"Undo Remove Account\" within %@ days "
                                  "to keep it."))
            .replace(QStringLiteral("%@"), logOffTime));
    yesButton->setText(memberText(QStringLiteral("Got it")));
}

void ZQCloseApplyWC::yesButtonAction()
{
    if (zqNetworkUnreachable()) {
        QPointer<ZQCloseApplyWC> alive = this;
        // Offline, the notice closes when the alert is answered rather than at once.
        zqShowNetworkAlert([alive] {
            if (alive)
                alive->close();
        });
        return;
    }
    QPointer<ZQCloseApplyWC> alive = this;
    // The call is there to refresh the member record; the window closes whether it succeeded or
    // not.
    ZQMemberCenterManager::getUserInfo([alive](bool, const QString&, const std::optional<ZQMemberCenterResult>&) {
        if (alive)
            alive->close();
    });
}
