/*
 * Links a provider account to a member account in a sheet with two pages. The binding page either
 * creates a new account or checks an email and has a code sent to it; the verification page then
 * sends that code with the provider's token. The pages report through callbacks that the window
 * controller sets, and it swaps pages, shows the result sheet and closes. Provider type, token,
 * email and code travel between the steps in the shared ZQMemberInfo, so the email must be stored
 * before the verification page is shown. A success closes the sheet first and then posts the login
 * notification.
 */
#include "members/membercentre/ThirdLoginBind.h"

#include "account/ZQMemberCenterManager.h"
#include "members/ZQUserInfoVCModel.h"
#include "members/membercentre/ZQLoginWindowsController.h"
#include "widgets/base/ZQBaseWindow.h"

#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The English text serves as the key, so a changed wording here also needs a changed entry where
// the texts are looked up.
QString mc(const char* key)
{
    return ZQSignUpViewModel::text(key);
}

const QColor kText1(0x1F, 0x23, 0x29), kText2(0x4E, 0x59, 0x69), kText3(0x86, 0x90, 0x9C);
const QColor kBorder(0xDA, 0xDB, 0xDE), kFill(0xF7, 0xF8, 0xFA), kPrimary(0x16, 0x5D, 0xFF);

QLabel* wrappedLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

void sizeFont(QLabel* label, int pixels, bool bold)
{
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
}

// The provider's name in the page's title and the created-via message (none for Microsoft).
QString providerName(bool forTitle)
{
    // The third-party type comes from the shared member info, so the name follows the current
    // attempt. Apple reads "Apple" in the title and the text for "Apple ID" in the message. An
    // empty result tells updateState() to keep the general title.
    switch (ZQMemberInfo::shared().thirdLoginType_) {
    case thirdLoginType::google:
        return QStringLiteral("Google");
    case thirdLoginType::apple:
        return forTitle ? QStringLiteral("Apple") : mc("Apple ID");
    default:
        return QString();
    }
}

// Returns the pointer by reference, so that currentWC() can fill it and windowWillClose() can
// reset it through the same function. Null means that no binding is in progress.
ThirdLoginBindWindowController*& current()
{
    static ThirdLoginBindWindowController* controller = nullptr;
    return controller;
}

}  // namespace

// ---- result sheet

ThirdLoginTipWindowController::ThirdLoginTipWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

// Builds the sheet's widgets once and ends with an empty success state, so that the colours, the
// icon and the button text are in place before the first real update().
void ThirdLoginTipWindowController::initContentView()
{
    auto* base = qobject_cast<ZQBaseWindow*>(window());
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ThirdLoginTipWindow"));
    content->setFixedSize(360, 220);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 24, 24, 20);
    iconImage = new QLabel(content);
    iconImage->setObjectName(QStringLiteral("iconImage"));
    iconImage->setAlignment(Qt::AlignCenter);
    titleLabel = wrappedLabel(content, "titleLabel");
    subTitleLabel = wrappedLabel(content, "subTitleLabel");
    titleLabel->setAlignment(Qt::AlignCenter);
    subTitleLabel->setAlignment(Qt::AlignCenter);
    doneButton = new QPushButton(content);
    doneButton->setObjectName(QStringLiteral("doneButton"));
    doneButton->setFixedHeight(28);
    layout->addWidget(iconImage);
    layout->addWidget(titleLabel);
    layout->addWidget(subTitleLabel);
    layout->addStretch(1);
    layout->addWidget(doneButton, 0, Qt::AlignHCenter);
    connect(doneButton, &QPushButton::clicked, this, &ThirdLoginTipWindowController::buttonAction);
    if (base)
        base->setContentView(content);
    // Its own size from the start, so that the sheet is centred on its parent.
    window()->resize(content->size());
    update(false, QString(), QString());
}

// Sets the outcome and both texts, then redraws. isError has to be stored before refreshUI(),
// which picks the icon and colours by it, and the finish handlers read it later to decide whether
// the whole binding ends.
void ThirdLoginTipWindowController::update(bool error, const QString& title, const QString& subTitle)
{
    // The labels written below are created in initContentView(), so the window is asked for before
    // they are touched.
    window();
    isError = error;
    titleLabel->setText(title);
    subTitleLabel->setText(subTitle);
    refreshUI();
}

void ThirdLoginTipWindowController::refreshUI()
{
    // The button is created after the icon and the labels, so once it exists they exist too, and
    // this one test covers them all.
    if (!doneButton)
        return;
    QWidget* content = doneButton->parentWidget();
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, ZQMemberCentrePage::surfaceColor());
    content->setPalette(palette);
    content->setAutoFillBackground(true);
    // "tick-circle-fill" / "x-circle-fill"
    iconImage->setText(isError ? QStringLiteral("\u2715") : QStringLiteral("\u2713"));
    QFont icon = iconImage->font();
    icon.setPixelSize(30);
    iconImage->setFont(icon);
    ZQMemberCentrePage::setTextColor(iconImage, isError ? QColor(0xF5, 0x3F, 0x3F) : QColor(0x00, 0xB4, 0x2A));
    sizeFont(titleLabel, 15, true);
    sizeFont(subTitleLabel, 13, false);
    ZQMemberCentrePage::setTextColor(titleLabel, ZQMemberCentrePage::titleTextColor());
    ZQMemberCentrePage::setTextColor(subTitleLabel, ZQMemberCentrePage::color("colorText/2", kText2));
    doneButton->setText(mc("OK"));
    const QColor fill = isError ? QColor(0xF5, 0x3F, 0x3F) : kPrimary;  // danger or primary
    doneButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; padding: 0 20px; }")
                                  .arg(fill.name()));
}

void ThirdLoginTipWindowController::buttonAction()
{
    // The finish handler may end the whole binding and with it this sheet's owner. The guarded
    // pointer keeps the code from touching the sheet if a handler has deleted it at once. After an
    // error the handlers in use here return without doing anything, and the sheet is closed by the
    // call below.
    QPointer<ThirdLoginTipWindowController> alive = this;
    if (loginTipWCDidFinish)
        loginTipWCDidFinish(this);
    if (alive)
        endOwnSheet();
}

// ---- binding page

ZQThirdLoginBindView::ZQThirdLoginBindView(QWidget* parent) : ZQMemberCentrePage(parent)
{
    setObjectName(QStringLiteral("ZQThirdLoginBindView"));
    setViewModel(new ZQSignUpViewModel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 8, 28, 20);
    layout->setSpacing(10);
    titleLabel = wrappedLabel(this, "titleLabel");
    titleLabel->setText(mc("Link Your Account with OrloPDF Account"));
    subTitleLabel = wrappedLabel(this, "subTitleLabel");
    layout->addWidget(titleLabel);
    layout->addWidget(subTitleLabel);

    // Builds one framed choice of a radio button over an explaining label, stores the three
    // widgets through the pointers and returns the column, so that the first choice can add its
    // email field below the label.
    const auto option = [this, layout](QWidget** box, QRadioButton** radio, QLabel** label, const char* name) {
        *box = makeFramedBox(QString::fromLatin1(name));
        auto* column = new QVBoxLayout(*box);
        column->setContentsMargins(12, 10, 12, 10);
        *radio = new QRadioButton(*box);
        *label = wrappedLabel(*box, "optionLabel");
        column->addWidget(*radio);
        column->addWidget(*label);
        layout->addWidget(*box);
        return column;
    };
    QVBoxLayout* oldColumn = option(&oldUserView, &oldUserCheckbox, &oldUserLabel, "oldUserView");
    oldUserCheckbox->setObjectName(QStringLiteral("oldUserCheckbox"));
    QWidget* inputBox = makeFieldBox(&oldUserInput, QStringLiteral("oldUserInputBox"));
    oldUserInput->setObjectName(QStringLiteral("oldUserInput"));
    oldColumn->addWidget(inputBox);
    option(&newUserView, &newUserCheckbox, &newUserLabel, "newUserView");
    newUserCheckbox->setObjectName(QStringLiteral("newUserCheckbox"));
    noteLabel = wrappedLabel(this, "noteLabel");
    layout->addWidget(noteLabel);
    layout->addStretch(1);
    nextButton = makeFilledButton(QStringLiteral("nextButton"));
    backButton = makeLinkButton(QStringLiteral("backButton"));
    layout->addWidget(nextButton);
    layout->addWidget(backButton, 0, Qt::AlignHCenter);

    // The radios are set by the page alone (both may show unselected for a moment).
    oldUserCheckbox->setAutoExclusive(false);
    newUserCheckbox->setAutoExclusive(false);
    connect(oldUserCheckbox, &QRadioButton::clicked, this, &ZQThirdLoginBindView::oldRadioAction);
    connect(newUserCheckbox, &QRadioButton::clicked, this, &ZQThirdLoginBindView::newRadioAction);
    connect(oldUserInput, &QLineEdit::textChanged, this, &ZQThirdLoginBindView::updateState);
    connect(nextButton, &QPushButton::clicked, this, &ZQThirdLoginBindView::nextAction);
    connect(backButton, &QPushButton::clicked, this, &ZQThirdLoginBindView::backAction);
    refreshUI();
    updateState();
    observeAppearance();
}

bool ZQThirdLoginBindView::isBindableEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$"));
    return pattern.match(text).hasMatch();
}

// Sets texts and colours again, so it can be called repeatedly, for instance by the window's
// refreshUI(). The title's text is left out, because it depends on the provider and belongs to
// updateState().
void ZQThirdLoginBindView::refreshUI()
{
    subTitleLabel->setText(mc("Please check the options below to complete account setup."));
    oldUserCheckbox->setText(mc("I already have a OrloPDF account"));
    oldUserLabel->setText(mc("Please enter your OrloPDF account, we'll send a verification code to your email."));
    oldUserInput->setPlaceholderText(mc("OrloPDF Account (Email Address)"));
    newUserCheckbox->setText(mc("I'm a new user"));
    newUserLabel->setText(mc("If you are a new user, please select this option to create a new OrloPDF account."));
    noteLabel->setText(mc("Note: If you already have a OrloPDF account with an active subscription, please select \"I already have a OrloPDF account\" to protect your benefits."));
    sizeFont(titleLabel, 15, true);
    sizeFont(subTitleLabel, 13, false);
    sizeFont(noteLabel, 13, false);
    setTextColor(titleLabel, titleTextColor());
    setTextColor(subTitleLabel, color("colorText/2", kText2));
    setTextColor(oldUserLabel, color("colorText/3", kText3));
    setTextColor(newUserLabel, color("colorText/3", kText3));
    setTextColor(noteLabel, color("colorPrimary/text", kPrimary));
    for (QWidget* box : {oldUserView, newUserView}) {
        setBorder(box, color("colorBorder/3-default", kBorder));
        setFill(box, color("colorFill/4", kFill));
    }
    setBorder(oldUserInput->parentWidget(), color("colorBorder/3-default", kBorder));
    setFill(oldUserInput->parentWidget(), surfaceColor());
    styleFilledButton(nextButton, mc("Next"));
    styleLinkButton(backButton, mc("Back"));
}

// Brings the controls in line with isNewUser and the typed email. For a new user the email field
// is disabled and Next is enabled at once; otherwise Next waits for a well-formed address.
void ZQThirdLoginBindView::updateState()
{
    const QString name = providerName(true);
    if (!name.isEmpty())
        titleLabel->setText(mc("Link Your %@ Account with OrloPDF Account").replace(QStringLiteral("%@"), name));
    // setChecked() does not emit clicked(), so writing the radios here does not call the radio
    // handlers again.
    oldUserCheckbox->setChecked(!isNewUser);
    newUserCheckbox->setChecked(isNewUser);
    oldUserInput->setEnabled(!isNewUser);
    nextButton->setEnabled(isNewUser || isBindableEmail(oldUserInput->text()));
}

void ZQThirdLoginBindView::oldRadioAction()
{
    isNewUser = false;
    updateState();
}

void ZQThirdLoginBindView::newRadioAction()
{
    isNewUser = true;
    updateState();
}

// Returns true when the step may go on. Otherwise it has already shown the network alert, and the
// caller just has to return.
bool ZQThirdLoginBindView::networkGuard()
{
    if (!zqNetworkUnreachable())
        return true;
    zqShowNetworkAlert({});
    return false;
}

// Runs the chosen way. A new user goes straight to account creation with the provider's type and
// token. An existing user takes two requests in a row: the email is checked for binding, then a
// code is requested, and loginBindDidVerifySuccess makes the window show the verification page.
// The replies arrive later, so each callback first tests whether this page still exists.
void ZQThirdLoginBindView::nextAction()
{
    if (!networkGuard())
        return;
    ZQMemberInfo& info = ZQMemberInfo::shared();
    QPointer<ZQThirdLoginBindView> self(this);
    // Covers the page while the first request runs. Both branches take it off again at the start
    // of their reply, before any message is shown.
    showWaitingView(this);
    if (isNewUser) {
        viewModel()->createNewAccountLogin(info.thirdLoginType_, info.thirdToken,
                                           [self](std::optional<bool> success, const QList<ZQMemberCenterResult>&) {
                                               if (!self)
                                                   return;
                                               removeWaitingView(self);
                                               // A missing result counts as a failure.
                                               if (success.value_or(false))
                                                   self->showTip(false, mc("Created Successfully"),
                                                                 mc("New OrloPDF account created via %@.").replace(QStringLiteral("%@"), providerName(false)));
                                               else
                                                   self->showTip(true, mc("Failed"), mc("Please make sure your internet connection is available."));
                                           });
        return;
    }
    const QString email = oldUserInput->text();
    // Stored before the requests go out, because the verification page shows this address and
    // sends it along with the code.
    info.thirdEmail = email;
    ZQMemberCenterManager::validBindEmail(email, info.thirdLoginType_, [self, email](bool valid, const ZQMemberCenterResult& reply) {
        if (!self)
            return;
        removeWaitingView(self);
        if (!valid) {
            // The refusal codes 317 and 373 share one message and 374 has its own; any other code
            // is reported as a connection problem.
            const QString message = reply.code == 317 || reply.code == 373 ? mc("This email is not a valid OrloPDF account.")
                                    : reply.code == 374                    ? mc("The account has been bound.")
                                                                           : mc("Please make sure your internet connection is available.");
            self->showTip(true, mc("Notice"), message);
            return;
        }
        ZQMemberCenterManager::getThirdLoginVerifyCode(email, [self](bool sent, const ZQMemberCenterResult& codeReply) {
            if (!self)
                return;
            // 315: a code was sent a moment ago and still holds.
            if (sent || codeReply.code == 315) {
                if (self->loginBindDidVerifySuccess)
                    self->loginBindDidVerifySuccess();
            } else {
                self->showTip(true, mc("Notice"), mc("Please make sure your internet connection is available."));
            }
        });
    });
}

void ZQThirdLoginBindView::backAction()
{
    // The network test guards Back as well.
    if (!networkGuard())
        return;
    if (loginBindViewDidBack)
        loginBindViewDidBack();
}

// Shows the result sheet over this page's window, creating it on first use. It stays a child of
// the page and is used again, so the texts and the error state are set anew at each call.
void ZQThirdLoginBindView::showTip(bool isError, const QString& title, const QString& subTitle)
{
    if (!tipWC) {
        tipWC = new ThirdLoginTipWindowController(this);
        tipWC->loginTipWCDidFinish = [this](ThirdLoginTipWindowController* sheet) { loginTipWCDidFinish(sheet); };
    }
    tipWC->own_beginSheetModalFor(window(), {});
    tipWC->update(isError, title, subTitle);
}

// An error leaves the page open for another try; the sheet is then closed by its own button
// handler. After a success the sheet ends first, then the page leaves through the same callback as
// Back, and the notification goes out last.
void ZQThirdLoginBindView::loginTipWCDidFinish(ThirdLoginTipWindowController* sheet)
{
    if (sheet->isError)
        return;
    sheet->endOwnSheet();
    if (loginBindViewDidBack)
        loginBindViewDidBack();
    orlo::NotificationCenter::defaultCenter().post(MemberCenterLoginSuccessNotification);
}

// ---- verification page

ThirdLoginVerifyView::ThirdLoginVerifyView(QWidget* parent) : ZQMemberCentrePage(parent)
{
    setObjectName(QStringLiteral("ThirdLoginVerifyView"));
    setViewModel(new ZQSignUpViewModel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 8, 28, 20);
    layout->setSpacing(10);
    titleLabel = wrappedLabel(this, "titleLabel");
    subTitleLabel = wrappedLabel(this, "subTitleLabel");
    // Rich text, because refreshUI() puts the address in bold tags.
    subTitleLabel->setTextFormat(Qt::RichText);
    infoLabel = wrappedLabel(this, "infoLabel");
    verifyBox = makeFieldBox(&verifyInput, QStringLiteral("verifyBox"));
    verifyInput->setObjectName(QStringLiteral("verifyInput"));
    verifyButton = makeFilledButton(QStringLiteral("verifyButton"));
    backButton = makeLinkButton(QStringLiteral("backButton"));
    layout->addWidget(titleLabel);
    layout->addWidget(subTitleLabel);
    layout->addWidget(infoLabel);
    layout->addWidget(verifyBox);
    layout->addStretch(1);
    layout->addWidget(verifyButton);
    layout->addWidget(backButton, 0, Qt::AlignHCenter);
    // Handles what the user types or pastes. Writing the cleaned text with setText() emits
    // textChanged but not textEdited, so this handler does not call itself.
    connect(verifyInput, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString cleaned = cleanedCode(text);
        if (cleaned != text)
            verifyInput->setText(cleaned);
        updateVerifyButton();
    });
    // Also catches changes made by code, such as the clearing in showCurrentPage(), which
    // textEdited does not report.
    connect(verifyInput, &QLineEdit::textChanged, this, &ThirdLoginVerifyView::updateVerifyButton);
    // The frame follows the field's focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* before, QWidget* now) {
        if (before == verifyInput || now == verifyInput)
            refreshUI();
    });
    connect(verifyButton, &QPushButton::clicked, this, &ThirdLoginVerifyView::verifyAction);
    connect(backButton, &QPushButton::clicked, this, &ThirdLoginVerifyView::backAction);
    refreshUI();
    updateVerifyButton();
    observeAppearance();
}

// Lets a code be pasted together with its surroundings: "Code: 123456." loses the six characters
// in front and the dot behind and gives "123456". Text made of digits alone skips the trimming. At
// most six characters are kept, so "12345678" becomes "123456", and text without any digit becomes
// empty.
QString ThirdLoginVerifyView::cleanedCode(const QString& text)
{
    QString code = text;
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (std::any_of(code.begin(), code.end(), [&](QChar c) { return !isDigit(c); })) {
        qsizetype start = 0, end = code.size();
        while (start < end && !isDigit(code[start]))
            ++start;
        while (end > start && !isDigit(code[end - 1]))
            --end;
        code = code.mid(start, end - start);
    }
    return code.left(6);
}

void ThirdLoginVerifyView::refreshUI()
{
    titleLabel->setText(mc("Send Verification Code"));
    // The sentence is escaped before the address goes in, since escaping afterwards would turn the
    // bold tags into visible text; the placeholder has no characters that escaping changes. The
    // address is escaped by itself, so that signs such as < in it are shown and not read as
    // markup.
    subTitleLabel->setText(mc("We've sent a code to %@.")
                               .toHtmlEscaped()
                               .replace(QStringLiteral("%@"), QStringLiteral("<b>%1</b>").arg(ZQMemberInfo::shared().thirdEmail.toHtmlEscaped())));
    infoLabel->setText(mc("Please check your inbox and spam folder. If you need to resend the code, please return to the previous step."));
    verifyInput->setPlaceholderText(mc("Please enter code"));
    sizeFont(titleLabel, 15, true);
    sizeFont(subTitleLabel, 13, false);
    sizeFont(infoLabel, 13, false);
    setTextColor(titleLabel, titleTextColor());
    setTextColor(subTitleLabel, color("colorText/2", kText2));
    setTextColor(infoLabel, color("colorText/2", kText2));
    setBorder(verifyBox, verifyInput->hasFocus() ? color("comp-field/colorBorder-active", kPrimary)
                                                 : color("comp-field/colorBorder-nor", kBorder));
    setFill(verifyBox, surfaceColor());
    styleFilledButton(verifyButton, mc("Verify"));
    styleLinkButton(backButton, mc("Back"));
}

void ThirdLoginVerifyView::updateVerifyButton()
{
    verifyButton->setEnabled(verifyInput->text().size() == 6);
}

// Sends the code with the provider's type, token and email from the shared member info. The bind
// reply goes through the view model's handleLoginReply(), and resultStep() gets the outcome. Both
// callbacks hold a guarded pointer, since the page may be closed while a request is under way.
void ThirdLoginVerifyView::verifyAction()
{
    verifyInput->clearFocus();
    // Put up before the network test, so both ways must end in resultStep(), which takes it off.
    // That is why the alert's callback calls it too, with no result and an empty list.
    showWaitingView(this);
    ZQMemberInfo& info = ZQMemberInfo::shared();
    info.thirdAccountCode = verifyInput->text();
    QPointer<ThirdLoginVerifyView> self(this);
    if (zqNetworkUnreachable()) {
        zqShowNetworkAlert([self] {
            if (self)
                self->resultStep(std::nullopt, {});
        });
        return;
    }
    ZQMemberCenterManager::bindAccountLogin(info.thirdLoginType_, info.thirdToken, info.thirdEmail, info.thirdAccountCode,
                                            [self](bool success, const ZQMemberCenterResult& reply) {
                                                if (!self)
                                                    return;
                                                self->viewModel()->handleLoginReply(
                                                    success, reply, false,
                                                    [self](std::optional<bool> done, const QList<ZQMemberCenterResult>& results) {
                                                        if (self)
                                                            self->resultStep(done, results);
                                                    });
                                            });
}

// Turns the outcome into one callback to the window. Success reports "success"; a failure with a
// reply code of 309 reports "invalid code"; a failure with an empty list, as after the network
// alert, reports "failed".
void ThirdLoginVerifyView::resultStep(std::optional<bool> success, const QList<ZQMemberCenterResult>& results)
{
    removeWaitingView(this);
    if (success.value_or(false)) {
        if (loginVerifyViewDidVerify)
            loginVerifyViewDidVerify(true, {{QStringLiteral("info"), QStringLiteral("success")}});
    } else if (!results.isEmpty()) {
        // Only a wrong code has its own answer; any other refusal leaves the page as it is.
        if (results.first().code == 309 && loginVerifyViewDidVerify)
            loginVerifyViewDidVerify(false, {{QStringLiteral("info"), QStringLiteral("invalid code")}});
    } else if (loginVerifyViewDidVerify) {
        loginVerifyViewDidVerify(false, {{QStringLiteral("info"), QStringLiteral("failed")}});
    }
}

void ThirdLoginVerifyView::backAction()
{
    if (loginVerifyViewDidBack)
        loginVerifyViewDidBack();
}

// ---- the window

ThirdLoginBindWindowController::ThirdLoginBindWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

// Creates the controller on first use and returns the same one until its window closes. The
// application owns it, so it does not depend on the widget that opened the sheet. To ask whether a
// binding is open without starting one, use hasCurrentWC().
ThirdLoginBindWindowController* ThirdLoginBindWindowController::currentWC()
{
    if (!current())
        current() = new ThirdLoginBindWindowController(qApp);
    return current();
}

bool ThirdLoginBindWindowController::hasCurrentWC()
{
    return current() != nullptr;
}

// Attaches the sheet to the top-level window of the given widget, or to the active window when
// none is given. If there is no active window either, there is nothing to attach to, and the
// window is shown by itself.
void ThirdLoginBindWindowController::beginSheet(QWidget* parent)
{
    QWidget* host = parent ? parent->window() : QApplication::activeWindow();
    ThirdLoginBindWindowController* controller = currentWC();
    controller->own_beginSheetModalFor(host, {});
    if (!host)
        controller->window()->show();
    // The binding page is created in initContentView(), so the focus can be set only after the
    // window has been built above.
    controller->loginBindView->oldUserInput->setFocus();
}

void ThirdLoginBindWindowController::initContentView()
{
    auto* base = qobject_cast<ZQBaseWindow*>(window());
    auto* content = new QWidget;
    contentBox = content;
    content->setObjectName(QStringLiteral("ThirdLoginBindWindow"));
    content->setFixedSize(440, 520);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 8, 8, 0);
    closeButton = new QPushButton(content);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setFlat(true);
    closeButton->setFixedSize(20, 20);
    closeButton->setText(QStringLiteral("\u2715"));  // "whatnewClose"
    layout->addWidget(closeButton, 0, Qt::AlignRight);
    // Both pages share one layout and fill the same area; showCurrentPage() keeps one of them
    // hidden.
    contendView = new QWidget(content);
    auto* pages = new QVBoxLayout(contendView);
    pages->setContentsMargins(0, 0, 0, 0);
    loginBindView = new ZQThirdLoginBindView(contendView);
    loginVerifyView = new ThirdLoginVerifyView(contendView);
    pages->addWidget(loginBindView);
    pages->addWidget(loginVerifyView);
    layout->addWidget(contendView, 1);
    if (base)
        base->setContentView(content);
    // Its own size from the start, so that the sheet is centred on its parent.
    window()->resize(content->size());

    connect(closeButton, &QPushButton::clicked, this, &ThirdLoginBindWindowController::closeBinding);
    loginBindView->loginBindViewDidBack = [this] { closeBinding(); };
    // The pages know nothing of each other: they report a finished step, and the controller
    // changes viewType and redraws. A new page needs its callback set here and its case in
    // showCurrentPage().
    loginBindView->loginBindDidVerifySuccess = [this] {
        viewType = thirdLoginViewType::verify;
        showCurrentPage();
    };
    loginVerifyView->loginVerifyViewDidBack = [this] {
        viewType = thirdLoginViewType::bind;
        showCurrentPage();
    };
    loginVerifyView->loginVerifyViewDidVerify = [this](bool success, const QVariantMap& info) {
        showVerifyResult(success, info.value(QStringLiteral("info")).toString());
    };
    refreshUI();
    showCurrentPage();
}

void ThirdLoginBindWindowController::refreshUI()
{
    if (contentBox) {
        QPalette palette = contentBox->palette();
        palette.setColor(QPalette::Window, ZQMemberCentrePage::surfaceColor());
        contentBox->setPalette(palette);
        contentBox->setAutoFillBackground(true);
        ZQMemberCentrePage::setTextColor(closeButton, ZQMemberCentrePage::color("colorText/3", kText3));
    }
    if (loginBindView)
        loginBindView->refreshUI();
    if (loginVerifyView)
        loginVerifyView->refreshUI();
}

// Hides both pages before showing the one named by viewType, so the two are not visible together.
void ThirdLoginBindWindowController::showCurrentPage()
{
    loginBindView->hide();
    loginVerifyView->hide();
    if (viewType == thirdLoginViewType::bind) {
        loginBindView->show();
        return;
    }
    // The address was stored after this page was built, so its text has to be renewed before it is
    // shown. The field is emptied as well: after going Back and asking for another code, the old
    // one must not remain.
    loginVerifyView->refreshUI();
    loginVerifyView->verifyInput->clear();
    // Clearing a field that is already empty emits no change, so the button is updated explicitly.
    loginVerifyView->updateVerifyButton();
    loginVerifyView->show();
    loginVerifyView->verifyInput->setFocus();
}

// The common way out for the close button, for Back on the binding page and for a successful
// result. It ends the sheet, hides the window if it was loaded, closes the login window too when
// the member is now signed in, and leaves the final cleaning up to windowWillClose().
void ThirdLoginBindWindowController::closeBinding()
{
    const bool signedIn = ZQMemberInfo::shared().isLogin;
    endOwnSheet();
    if (isWindowLoaded())
        window()->hide();
    if (signedIn)
        ZQLoginWindowsController::shared().closeAction();
    windowWillClose();
}

void ThirdLoginBindWindowController::windowWillClose()
{
    // The provider's token lives only as long as the attempt.
    ZQMemberInfo::shared().thirdToken.clear();
    // Reset now and not on destruction, so that the next currentWC() builds a fresh controller
    // with empty pages instead of returning this one. The comparison keeps an older controller
    // from clearing the entry of a newer one.
    if (current() == this)
        current() = nullptr;
    // Deferred, because this can run inside a callback of the pages or the result sheet, which are
    // still on the call stack and are used after it returns.
    deleteLater();
}

// Shows the outcome of the verification over this window. The error state passed to update()
// decides what the sheet's button does afterwards: after an error the user is back on the
// verification page, and after a success loginTipWCDidFinish() closes the binding.
void ThirdLoginBindWindowController::showVerifyResult(bool success, const QString& info)
{
    if (!loginTipWC) {
        loginTipWC = new ThirdLoginTipWindowController(this);
        loginTipWC->loginTipWCDidFinish = [this](ThirdLoginTipWindowController* sheet) { loginTipWCDidFinish(sheet); };
    }
    loginTipWC->own_beginSheetModalFor(window(), {});
    if (success)
        loginTipWC->update(false, mc("Binding Successfully"),
                           mc("Your accounts are now connected! You can use third-party login for faster access to OrloPDF."));
    else if (info == QLatin1String("invalid code"))
        loginTipWC->update(true, mc("Incorrect Verification Code"), mc("Please re-enter the correct verification code."));
    else
        loginTipWC->update(true, mc("Incorrect Verification Code"), mc("Please make sure your internet connection is available."));
}

void ThirdLoginBindWindowController::loginTipWCDidFinish(ThirdLoginTipWindowController* sheet)
{
    if (sheet->isError)
        return;
    // The sheet ends before its parent window is hidden by closeBinding(). The notification comes
    // last, when the token is cleared and hasCurrentWC() is already false, so observers see the
    // binding as finished. This object still exists at that point, since its deletion waits for
    // the event loop.
    sheet->endOwnSheet();
    closeBinding();
    orlo::NotificationCenter::defaultCenter().post(MemberCenterLoginSuccessNotification);
}
