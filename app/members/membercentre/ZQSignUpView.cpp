/*
 * Shows the sign-in form and turns what the member does on it into calls on a ZQSignUpViewModel.
 * Edits are copied into the model, and the model's change signals come back queued to the update
 * methods, which redraw from its current state. The model's signUpState decides between the code
 * row and the password row, and both share one error line. Provider buttons fetch a token through
 * ZQProviderSign and pass it to runThirdLogin. makeView has to set the model before it binds
 * signals and fills in texts, because both read viewModel().
 */
#include "members/membercentre/ZQSignUpView.h"

#include "members/membercentre/ThirdLoginBind.h"
#include "members/membercentre/ZQProviderSign.h"

#include "account/ZQMemberCenterManager.h"
#include "shell/AppLocalizedString.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQTools.h"
#include "widgets/ZQAppFonts.h"

#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The longest code accepted without an error: a seventh character makes bindViewModel's handler
// set the message.
constexpr int kMaxCodeLength = 6;
// Bounds the password of an existing account, while the two limits below apply to the optional
// password offered with a code sign-in.
constexpr int kMaxPasswordLength = 30;
constexpr int kMinOptionalPasswordLength = 6;
constexpr int kMaxOptionalPasswordLength = 32;
// Height in pixels counted for each suggested address when the list under the e-mail field is
// sized.
constexpr int kSuggestionRow = 36;
// A second click on a browser sign-in button within this time does nothing.
constexpr int kProviderGuardMilliseconds = 500;

const QColor kGrey(0xDA, 0xDB, 0xDE);
const QColor kRed(0xFA, 0x1E, 0x5D);
const QColor kTabBlue(0x49, 0x82, 0xE6);
// Written as the link's target in applyTexts and compared in the anchorClicked handler, so both
// have to use this constant.
const QString kCreateLink = QStringLiteral("pwCreateAccountLabel_action");

// Texts looked up through the view model; plain() goes to appLocalizedString directly. A key moved
// from one helper to the other may not find its translation.
QString mc(const char* key)
{
    return ZQSignUpViewModel::text(key);
}

QString plain(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

// The catalogue name is a look-up key and has to keep its spelling; the colour beside it is the
// fallback and follows dark mode.
QColor fieldFill()
{
    return ZQMemberCentrePage::color("texefiedfillcolor",
                                     ZQAppearance::isDarkMode() ? QColor(0x32, 0x33, 0x37) : QColor(Qt::white));
}

QColor bodyText()
{
    return ZQMemberCentrePage::color("0E1114", ZQAppearance::isDarkMode() ? QColor(0xE6, 0xE6, 0xE6) : QColor(0x0E, 0x11, 0x14));
}

QString htmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The sentence with its link words as links; a word the sentence lacks stays plain.
QString linkedSentence(const QString& sentence, const QList<std::pair<QString, QString>>& links, const QColor& text,
                       const QColor& link)
{
    // The sentence is escaped before the search, and so is each word: "Q & A" is looked for as "Q
    // &amp; A". Searching for the raw word would miss it.
    QString html = htmlEscaped(sentence);
    for (const auto& [word, target] : links) {
        const QString escaped = htmlEscaped(word);
        const qsizetype at = html.indexOf(escaped);
        if (word.isEmpty() || at < 0)
            continue;
        // The three-argument arg() fills all places in one pass, so a percent sign in a target or
        // a word is not taken for another placeholder.
        html.replace(at, escaped.size(),
                     QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>").arg(target.toHtmlEscaped(), link.name(), escaped));
    }
    return QStringLiteral("<div style=\"color:%1\" align=\"center\">%2</div>").arg(text.name(), html);
}

void fillBar(QWidget* bar, const QColor& color)
{
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
}

}  // namespace

// The order here is the order in which the suggestions are listed.
const QStringList& ZQSignUpView::mailDomains()
{
    static const QStringList domains = {QStringLiteral("@gmail.com"),   QStringLiteral("@privaterelay.appleid.com"),
                                        QStringLiteral("@hotmail.com"), QStringLiteral("@yahoo.com"),
                                        QStringLiteral("@outlook.com"), QStringLiteral("@icloud.com"),
                                        QStringLiteral("@qq.com"),      QStringLiteral("@163.com")};
    return domains;
}

QStringList ZQSignUpView::emailSuggestions(const QString& typed)
{
    QStringList found;
    const qsizetype at = typed.indexOf(QLatin1Char('@'));
    if (typed.isEmpty() || at < 0)
        return found;
    for (const QString& domain : mailDomains()) {
        if (typed.endsWith(QLatin1Char('@')))
            found << typed.chopped(1) + domain;
        else if (domain.startsWith(typed.mid(at)))
            found << typed.left(at) + domain;
    }
    return found;
}

// Builds and connects the widgets but reads no model: texts, colours and the choice of rows come
// later, when makeView calls updateUIThemeColor. The lambdas use viewModel() when they run, so a
// model has to be set before the member can type or click.
ZQSignUpView::ZQSignUpView(QWidget* parent) : ZQMemberCentrePage(parent)
{
    setObjectName(QStringLiteral("ZQSignUpView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 56, 48, 24);
    layout->setSpacing(6);

    signUpLabel = new QLabel(this);
    signUpLabel->setObjectName(QStringLiteral("signUpLabel"));
    layout->addWidget(signUpLabel);
    layout->addSpacing(16);

    // The two mode tabs with their selection bars.
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(24);
    // Fills the two members passed by address with a button and the thin bar under it;
    // updateModeUI later shows the bar of the active mode.
    const auto tab = [this, tabs](QPushButton** button, QWidget** bar, const char* name) {
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        *button = makeLinkButton(QString::fromLatin1(name));
        *bar = new QWidget(this);
        (*bar)->setFixedHeight(2);
        column->addWidget(*button);
        column->addWidget(*bar);
        tabs->addLayout(column);
    };
    tab(&verificationCodeButton, &selectBox1, "verificationCodeButton");
    tab(&passwordButton, &selectBox2, "passwordButton");
    tabs->addStretch(1);
    layout->addLayout(tabs);
    layout->addSpacing(12);

    emailBox = makeFieldBox(&emailTextField, QStringLiteral("emailBox"));
    emailTextField->setObjectName(QStringLiteral("emailTextField"));
    emailErrorLabel = makeErrorLabel(QStringLiteral("emailErrorLabel"));
    layout->addWidget(emailBox);
    layout->addWidget(emailErrorLabel);
    layout->addSpacing(10);

    verifficationBox = makeFieldBox(&verifficationTextField, QStringLiteral("verifficationBox"));
    verifficationTextField->setObjectName(QStringLiteral("verifficationTextField"));
    sendBox = new QPushButton(verifficationBox);
    sendBox->setObjectName(QStringLiteral("sendBox"));
    sendBox->setFixedSize(72, 26);
    sendBox->setCursor(Qt::PointingHandCursor);
    // Relies on makeFieldBox having installed a layout on the box; the eye buttons below are added
    // to their rows in the same way.
    verifficationBox->layout()->addWidget(sendBox);
    // A password row: the field and its eye.
    const auto passwordRow = [this](QLineEdit** field, QPushButton** eye, const char* boxName, const char* fieldName,
                                    const char* eyeName) {
        QWidget* row = makeFieldBox(field, QString::fromLatin1(boxName));
        (*field)->setObjectName(QString::fromLatin1(fieldName));
        *eye = new QPushButton(row);
        (*eye)->setObjectName(QString::fromLatin1(eyeName));
        (*eye)->setFlat(true);
        (*eye)->setFixedSize(24, 24);
        row->layout()->addWidget(*eye);
        return row;
    };
    passwordBox = passwordRow(&passwordTextField, &visibleButton, "passwordBox", "passwordTextField", "visibleButton");
    passwordErrorLabel = makeErrorLabel(QStringLiteral("passwordErrorLabel"));
    layout->addWidget(verifficationBox);
    layout->addWidget(passwordBox);
    layout->addWidget(passwordErrorLabel);
    verifyPWView = passwordRow(&verifyPWNormalField, &verifyPWStateButton, "verifyPWView", "verifyPWNormalField",
                               "verifyPWStateButton");
    // Hidden until checkVerifyPWViewState shows it. signUpAction and eventFilter take this hidden
    // state as the sign that no optional password is offered.
    verifyPWView->hide();
    verifyPWErrorLabel = makeErrorLabel(QStringLiteral("verifyPWErrorLabel"));
    layout->addSpacing(4);
    layout->addWidget(verifyPWView);
    layout->addWidget(verifyPWErrorLabel);
    layout->addSpacing(10);

    auto* stayRow = new QHBoxLayout;
    stayCheckButton = new QCheckBox(this);
    stayCheckButton->setObjectName(QStringLiteral("stayCheckButton"));
    forgetButton = makeLinkButton(QStringLiteral("forgetButton"));
    stayRow->addWidget(stayCheckButton);
    stayRow->addStretch(1);
    stayRow->addWidget(forgetButton);
    layout->addLayout(stayRow);
    layout->addSpacing(16);

    signUpButton = makeFilledButton(QStringLiteral("signUpButton"));
    layout->addWidget(signUpButton);
    privacyLabel = new QTextBrowser(this);
    privacyLabel->setObjectName(QStringLiteral("privacyLabel"));
    pwCreateAccountLabel = new QTextBrowser(this);
    pwCreateAccountLabel->setObjectName(QStringLiteral("pwCreateAccountLabel"));
    for (QTextBrowser* line : {privacyLabel, pwCreateAccountLabel}) {
        line->setFrameShape(QFrame::NoFrame);
        line->setFixedHeight(40);
        // With this off, a click is reported through anchorClicked and the text browser does not
        // try to load the target into itself.
        line->setOpenLinks(false);
        line->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        line->viewport()->setAutoFillBackground(false);
        line->setStyleSheet(QStringLiteral("background: transparent;"));
        layout->addWidget(line);
    }
    // The outside providers; each button only where its sign-in can finish on this machine.
    auto* providers = new QHBoxLayout;
    providers->setSpacing(8);
    const auto providerButton = [this, providers](QPushButton** button, const char* name, const QString& title) {
        *button = new QPushButton(title, this);
        (*button)->setObjectName(QString::fromLatin1(name));
        (*button)->setCursor(Qt::PointingHandCursor);
        (*button)->setFixedHeight(32);
        providers->addWidget(*button);
    };
    providerButton(&microsoftButton, "microsoftButton", QStringLiteral("Microsoft"));
    providerButton(&googleButton, "googleButton", QStringLiteral("Google"));
    providerButton(&appleButton, "appleButton", QStringLiteral("Apple"));
    // Decided once, when the page is built: a context created afterwards does not bring the button
    // up on a page that already exists.
    microsoftButton->setVisible(ZQMicrosoftSign::shared().applicationContext != nullptr);
    googleButton->setVisible(ZQGoogleSign::isConfigured());
    appleButton->setVisible(ZQAppleSign::isAvailable());
    layout->addLayout(providers);
    layout->addStretch(1);
    connect(microsoftButton, &QPushButton::clicked, this, &ZQSignUpView::microsoftAction);
    connect(googleButton, &QPushButton::clicked, this, &ZQSignUpView::googleAction);
    connect(appleButton, &QPushButton::clicked, this, &ZQSignUpView::appleAction);

    // A child outside the layout, so it floats over the rows below the e-mail field;
    // showEmailGuideGroupViewWithEmail sets its place and size.
    groupView = new QListWidget(this);
    groupView->setObjectName(QStringLiteral("groupView"));
    groupView->hide();

    // Typing copies into the model and clears the stale error of that row.
    connect(emailTextField, &QLineEdit::textEdited, this, [this](const QString& text) {
        // These handlers hang on textEdited, which fires for the member's typing and not for
        // setText, so filling a field from the model does not come back here as an edit.
        viewModel()->setEmailErrorMessage(QString());
        viewModel()->setEmail(text);
        // Repainted at once, because the model's error signal reaches updateErrorState through a
        // queued connection.
        setBorder(emailBox, color("DADBDE", kGrey));
        showEmailGuideGroupViewWithEmail(viewModel()->email());
    });
    // Takes over the final text when the field loses focus or Return is pressed, and closes the
    // suggestions.
    connect(emailTextField, &QLineEdit::editingFinished, this, [this] {
        viewModel()->setEmail(emailTextField->text());
        removeGroupView();
    });
    connect(verifficationTextField, &QLineEdit::textEdited, this, [this](const QString& text) {
        viewModel()->setPasswordErrorMessage(QString());
        viewModel()->setVerificationCode(text);
    });
    connect(verifficationTextField, &QLineEdit::editingFinished, this,
            [this] { viewModel()->setVerificationCode(verifficationTextField->text()); });
    connect(passwordTextField, &QLineEdit::textEdited, this, [this](const QString& text) {
        viewModel()->setPasswordErrorMessage(QString());
        viewModel()->setPassword(text);
    });
    connect(passwordTextField, &QLineEdit::editingFinished, this, [this] { viewModel()->setPassword(passwordTextField->text()); });
    connect(verifyPWNormalField, &QLineEdit::textEdited, this, [this](const QString& text) {
        viewModel()->setVerifyPassword(text);
        // A message from an earlier check no longer fits the changed text; the field is checked
        // again in signUpAction.
        verifyPWErrorLabel->clear();
        verifyPWErrorLabel->hide();
        checkVerifyPWViewState(isVerifyPWSuccess);
    });
    connect(verifyPWNormalField, &QLineEdit::editingFinished, this,
            [this] { viewModel()->setVerifyPassword(verifyPWNormalField->text()); });
    for (QLineEdit* field : {emailTextField, verifficationTextField, passwordTextField, verifyPWNormalField}) {
        connect(field, &QLineEdit::returnPressed, this, &ZQSignUpView::signUpAction);
        // The filter sees keys before the field does, so eventFilter can keep Return from reaching
        // returnPressed and thus signUpAction.
        field->installEventFilter(this);
    }
    connect(groupView, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { chooseSuggestion(item->text()); });

    connect(verificationCodeButton, &QPushButton::clicked, this, &ZQSignUpView::verificationCodeAction);
    connect(passwordButton, &QPushButton::clicked, this, &ZQSignUpView::passwordAction);
    connect(visibleButton, &QPushButton::clicked, this, &ZQSignUpView::visibleAction);
    connect(verifyPWStateButton, &QPushButton::clicked, this, &ZQSignUpView::verifyPWVisibleAction);
    // clicked comes from the member and not from setChecked, so ticking the box from the model
    // does not toggle the state a second time.
    connect(stayCheckButton, &QCheckBox::clicked, this, &ZQSignUpView::stayCheckAction);
    connect(signUpButton, &QPushButton::clicked, this, &ZQSignUpView::signUpAction);
    connect(forgetButton, &QPushButton::clicked, this, &ZQSignUpView::forgetAction);
    connect(sendBox, &QPushButton::pressed, this, &ZQSignUpView::sendBoxPressed);
    // No other page is opened: in code mode this form serves for logging in and registering alike,
    // so the link just changes the mode.
    connect(pwCreateAccountLabel, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.toString() == kCreateLink)
            viewModel()->signUpStateChangeWithState(ZQSignUpState::codeSignIn);
    });
    connect(privacyLabel, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        if (url.scheme() != QLatin1String("Click_Create"))
            ZQTools::openURLWithUrl(url);
    });
}

// Makes a page ready for use in a fixed order: model, screen type, signal bindings, first styling,
// a pending code request, then the theme observer. The container lends its size here; the view is
// not put into it.
ZQSignUpView* ZQSignUpView::makeView(ZQSignUpViewModel* model, QWidget* container)
{
    auto* view = new ZQSignUpView;
    if (container)
        view->setGeometry(container->rect());
    // Read before the set-up below, so that a valid address can be put back for the code request
    // if the set-up has changed it.
    const QString remembered = model->email();
    view->setViewModel(model);
    model->setScreenType(ZQLoginScreenType::signInPage);
    view->bindViewModel();
    view->updateUIThemeColor();
    if (model->sendCode) {
        if (ZQTools::isValidEmail(remembered) && remembered != model->email()) {
            model->setEmail(remembered);
            view->emailTextField->setText(remembered);
        }
        model->sendVerificationCode(0, 60);
        // A one-time request: with the flag cleared, a page made later with the same model does
        // not send another code on its own.
        model->sendCode = false;
    }
    view->observeAppearance();
    // The observer's callback holds a guarded pointer, so a login notice that arrives after the
    // page is gone does nothing.
    QPointer<ZQSignUpView> self(view);
    view->m_loginSuccess = orlo::NotificationCenter::defaultCenter().addObserver(
        MemberCenterLoginSuccessNotification, nullptr, [self](const orlo::Notification&) {
            if (self)
                self->resetTextFileData();
        });
    return view;
}

// Connects the model's signals to the update methods; it needs the model set and is called once
// per page, as a second call would double every handler.
void ZQSignUpView::bindViewModel()
{
    ZQSignUpViewModel* model = viewModel();
    // Queued, so a handler runs after the setter that caused it has returned. The handlers for
    // code and password write to the model themselves and would otherwise run in the middle of its
    // change. With the page as receiver, the connections end when it is deleted.
    const auto later = [this, model](auto signal, auto handler) { connect(model, signal, this, handler, Qt::QueuedConnection); };
    later(&ZQSignUpViewModel::isVisibleChanged, [this] { updatePasswordVisibility(); });
    later(&ZQSignUpViewModel::verifyPWVisiableChanged, [this] { updateVerifyPasswordVisibility(); });
    later(&ZQSignUpViewModel::stayStateChanged, [this](bool on) { stayCheckButton->setChecked(on); });
    later(&ZQSignUpViewModel::signUpStateChanged, [this] { updateModeUI(); });
    later(&ZQSignUpViewModel::emailErrorMessageChanged, [this] { updateErrorState(true); });
    later(&ZQSignUpViewModel::passwordErrorMessageChanged, [this] { updateErrorState(false); });
    later(&ZQSignUpViewModel::sendContentChanged, [this] { updateSendControl(); });
    later(&ZQSignUpViewModel::emailChanged, [this] { updateSendControl(); });
    // Each change of the code sets or clears the message: seven characters show the error, and
    // deleting one clears it.
    later(&ZQSignUpViewModel::verificationCodeChanged, [this](const QString& code) {
        viewModel()->setPasswordErrorMessage(code.size() > kMaxCodeLength ? mc("Verification code error.") : QString());
    });
    // Works like the code's handler with a limit of 30: the message appears at 31 characters and
    // goes when the password is back at 30.
    later(&ZQSignUpViewModel::passwordChanged, [this](const QString& password) {
        viewModel()->setPasswordErrorMessage(password.size() > kMaxPasswordLength ? mc("Password cannot exceed 30 characters.")
                                                                                  : QString());
    });
}

// Runs on every theme change, not just the first time, and refills the fields from the model.
// Typed text survives this because each edit has already been copied into the model.
void ZQSignUpView::applyTexts()
{
    ZQSignUpViewModel* model = viewModel();
    verificationCodeButton->setText(mc("Verification Code"));
    passwordButton->setText(mc("Password"));
    stayCheckButton->setText(mc("Stay signed in"));
    forgetButton->setText(mc("Forgot password?"));
    emailTextField->setPlaceholderText(mc("Please enter email address"));
    verifficationTextField->setPlaceholderText(mc("Please enter code"));
    passwordTextField->setPlaceholderText(mc("Please enter password"));
    verifyPWNormalField->setPlaceholderText(mc("Set Password (Optional)"));
    const QString last = orlo::SettingsStore::standard().value(MemberSystemAccountKey).toString();
    // The last account from the settings is a default: an address already in the model, for
    // example one carried over from another page, is kept.
    if (!last.isEmpty() && model->email().isEmpty())
        model->setEmail(last);
    emailTextField->setText(model->email());
    verifficationTextField->setText(model->verificationCode());
    passwordTextField->setText(model->password());

    const QColor link = color("4982E6", kTabBlue);
    const QString site = appLocalizedString(QStringLiteral("https://www.orlopdf.com"));
    // The sentence and the link words are translated separately. A translation has to repeat the
    // words exactly as they stand in its sentence, or linkedSentence leaves them without a link.
    privacyLabel->setHtml(linkedSentence(
        plain("By creating an account, I agree to the Terms of Service and Privacy Policy."),
        {{plain("Terms of Service"), site + QStringLiteral("/terms-of-service")},
         {plain("Privacy Policy"), site + QStringLiteral("/privacy-policy")}},
        bodyText(), link));
    pwCreateAccountLabel->setHtml(linkedSentence(mc("No account? Click Create"), {{mc("Click Create"), kCreateLink}}, bodyText(), link));
}

// Sets fonts and colours, then calls the update methods directly. The bindings report changes
// alone, so without these calls a new page would not show the state the model already has.
void ZQSignUpView::applyStyles()
{
    setFill(emailBox, fieldFill());
    setFill(verifficationBox, fieldFill());
    setFill(passwordBox, fieldFill());
    signUpLabel->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Medium"), 20));
    setTextColor(signUpLabel, titleTextColor());
    for (QLineEdit* field : {emailTextField, verifficationTextField, passwordTextField, verifyPWNormalField})
        setTextColor(field, titleTextColor());
    verifyPWErrorLabel->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 9));
    setTextColor(verifyPWErrorLabel, color("FA1E5D", kRed));
    const QFont small = ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 12);
    stayCheckButton->setFont(small);
    setTextColor(stayCheckButton, bodyText());
    styleLinkButton(forgetButton, mc("Forgot password?"));
    for (QTextBrowser* line : {privacyLabel, pwCreateAccountLabel})
        line->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 11));
    stayCheckButton->setChecked(viewModel()->stayState());
    updateModeUI();
    updatePasswordVisibility();
    updateErrorState(true);
    updateErrorState(false);
    updateSendControl();
}

void ZQSignUpView::updateUIThemeColor()
{
    applyTexts();
    applyStyles();
}

// Lays the form out for the model's mode; any state other than codeSignIn gets the password form.
// It runs when the mode changes and on each restyle.
void ZQSignUpView::updateModeUI()
{
    const bool code = viewModel()->signUpState() == ZQSignUpState::codeSignIn;
    selectBox1->setVisible(code);
    selectBox2->setVisible(!code);
    fillBar(selectBox1, color("4982E6", kTabBlue));
    fillBar(selectBox2, color("4982E6", kTabBlue));
    const QColor active = color("4982E6", kTabBlue);
    const QColor idle = color("42464D", ZQAppearance::isDarkMode() ? QColor(0xB4, 0xB6, 0xBC) : QColor(0x42, 0x46, 0x4D));
    // Pairs each tab with whether it is the current one: in code mode the first is painted in the
    // active colour and the second in the idle one.
    for (auto [button, on] : {std::pair{verificationCodeButton, code}, std::pair{passwordButton, !code}}) {
        button->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 14));
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                                  .arg((on ? active : idle).name()));
    }
    verifficationBox->setVisible(code);
    passwordBox->setVisible(!code);
    forgetButton->setVisible(!code);
    pwCreateAccountLabel->setVisible(!code);
    const QString title = code ? mc("Log In / Register") : mc("Log In");
    signUpLabel->setText(title);
    signUpButton->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 16));
    styleFilledButton(signUpButton, title);
    // The shared error line and the optional password both depend on the mode, so they are worked
    // out again once the rows have been switched.
    updateErrorState(false);
    checkVerifyPWViewState(isVerifyPWSuccess);
}

void ZQSignUpView::updatePasswordVisibility()
{
    const bool visible = viewModel()->isVisible();
    passwordTextField->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
    passwordTextField->setText(viewModel()->password());
    visibleButton->setText(visible ? QStringLiteral("◉") : QStringLiteral("◎"));
    setTextColor(visibleButton, titleTextColor());
}

void ZQSignUpView::updateVerifyPasswordVisibility()
{
    const bool visible = viewModel()->verifyPWVisiable();
    verifyPWNormalField->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
    // checkVerifyPWViewState comes through here on every key typed in this field. setText would
    // move the cursor to the end each time, so an unchanged text is left alone and editing in the
    // middle stays possible.
    if (verifyPWNormalField->text() != viewModel()->verifyPassword())
        verifyPWNormalField->setText(viewModel()->verifyPassword());
    verifyPWStateButton->setText(visible ? QStringLiteral("◉") : QStringLiteral("◎"));
    setTextColor(verifyPWStateButton, titleTextColor());
}

// Shows the optional password row when the flag is set and the page is in code mode. Callers pass
// isVerifyPWSuccess, which survives a change to password mode, so the row returns when the member
// switches back.
void ZQSignUpView::checkVerifyPWViewState(bool flag)
{
    const bool shown = flag && viewModel()->signUpState() == ZQSignUpState::codeSignIn;
    verifyPWView->setVisible(shown);
    // Visibility follows the label's text, so callers set or clear the text before they call this
    // method.
    verifyPWErrorLabel->setVisible(shown && !verifyPWErrorLabel->text().isEmpty());
    if (!shown)
        return;
    setFill(verifyPWView, fieldFill());
    setBorder(verifyPWView, viewModel()->emailErrorMessage().isEmpty() ? color("DADBDE", kGrey) : color("FA1E5D", kRed));
    updateVerifyPasswordVisibility();
}

bool ZQSignUpView::isValidInput(const QString& password)
{
    if (password.isEmpty())
        return false;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        // The range from the double quote to the slash covers " # $ % & ' ( ) * + , - . and /,
        // while a few more signs are named one by one. "abc-123" passes; "abc_123", "abc@123", a
        // space and accented letters do not.
        const bool allowed = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                             (u >= u'"' && u <= u'/') || u == u'!' || u == u'?' || u == u';' || u == u':' || u == u'\\';
        if (!allowed)
            return false;
    }
    return true;
}

// Checks the length first, then the characters: "a_b" gets the length message although the
// underscore is refused too. The result is returned, and the reason is left in verifyPWErrorLabel.
bool ZQSignUpView::checkVerifyPWValid(const QString& password)
{
    bool valid = false;
    if (password.size() < kMinOptionalPasswordLength || password.size() > kMaxOptionalPasswordLength) {
        verifyPWErrorLabel->setText(plain("Password length must be 6 to 32 characters."));
    } else if (isValidInput(password)) {
        verifyPWErrorLabel->clear();
        valid = true;
    } else {
        verifyPWErrorLabel->setText(plain("Password only support letters, numbers, and common punctuation characters."));
    }
    // Called after the label's text is settled, because the row's update shows or hides the label
    // by whether it has text.
    checkVerifyPWViewState(isVerifyPWSuccess);
    return valid;
}

void ZQSignUpView::updateErrorState(bool isEmail)
{
    if (isEmail) {
        styleErrorLine(emailErrorLabel, emailBox, viewModel()->emailErrorMessage());
        return;
    }
    const QString message = viewModel()->passwordErrorMessage();
    // Both modes share passwordErrorMessage, so its line and red frame belong to the row that the
    // current mode shows.
    QWidget* row = viewModel()->signUpState() == ZQSignUpState::codeSignIn ? verifficationBox : passwordBox;
    QWidget* other = row == verifficationBox ? passwordBox : verifficationBox;
    styleErrorLine(passwordErrorLabel, row, message);
    // The row of the other mode goes back to grey, so that a red frame from before a mode change
    // is gone when that row is shown again.
    setBorder(other, color("DADBDE", kGrey));
}

void ZQSignUpView::updateSendControl()
{
    styleSendBox(sendBox, viewModel());
}

// Empties the form after a successful login. A page without a parent is not in a window's content
// any more and is left as it is.
void ZQSignUpView::resetTextFileData()
{
    if (!parentWidget())
        return;
    for (QLineEdit* field : {emailTextField, passwordTextField, verifficationTextField})
        field->clear();
    emailErrorLabel->hide();
    passwordErrorLabel->hide();
    viewModel()->setSendContent(mc("Send"));
    // Clearing a field in code does not fire textEdited, so the model has to be told of the empty
    // address here.
    viewModel()->setEmail(QString());
    updateSendControl();
}

void ZQSignUpView::showEmailGuideGroupViewWithEmail(const QString& email)
{
    const QStringList found = emailSuggestions(email);
    if (found.isEmpty()) {
        removeGroupView();
        return;
    }
    groupView->clear();
    groupView->addItems(found);
    const QPoint below = emailBox->mapTo(this, QPoint(0, emailBox->height()));
    // One row of 36 for each address plus 8, but no taller than the space left under the field:
    // two addresses make 80, eight make 296, and with 200 left the list gets 200.
    const int height = std::min<int>(8 + kSuggestionRow * int(found.size()), this->height() - below.y());
    groupView->setGeometry(below.x(), below.y(), emailBox->width(), height);
    groupView->show();
    // The list overlaps sibling widgets and has to lie on top of them to be seen and clicked.
    groupView->raise();
}

void ZQSignUpView::removeGroupView()
{
    groupView->hide();
}

// Does by hand what typing would do, since setText does not fire textEdited; for the same reason
// the suggestions do not open again for the chosen address.
void ZQSignUpView::chooseSuggestion(const QString& address)
{
    emailTextField->setText(address);
    viewModel()->setEmailErrorMessage(QString());
    viewModel()->setEmail(address);
    setBorder(emailBox, color("DADBDE", kGrey));
    removeGroupView();
}

// Handles keys for the four text fields. Returning true swallows the key, and whatever is not
// handled goes on to the base class.
bool ZQSignUpView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == emailTextField && groupView->isVisible() &&
            (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            const int row = groupView->currentRow() + (key->key() == Qt::Key_Down ? 1 : -1);
            // A freshly filled list has no current row, which counts as -1: Down gives 0, and Up
            // gives -2, which is raised to 0. At the last of eight rows Down stays at 7. The
            // bounds hold because the list is shown with at least one entry.
            groupView->setCurrentRow(std::clamp(row, 0, groupView->count() - 1));
            return true;
        }
        if (watched == emailTextField && groupView->isVisible() && groupView->currentItem() &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Takes the marked address and swallows the key, so the form is not sent with it. With
            // no row marked, Return passes through and starts the sign-in.
            chooseSuggestion(groupView->currentItem()->text());
            return true;
        }
        if (key->key() == Qt::Key_Tab && watched == emailTextField) {
            (viewModel()->signUpState() == ZQSignUpState::codeSignIn ? verifficationTextField : passwordTextField)->setFocus();
            // Tab goes straight to the field of the current mode; the default order could stop at
            // the buttons in between.
            return true;
        }
        if (key->key() == Qt::Key_Tab && watched == verifficationTextField &&
            viewModel()->signUpState() == ZQSignUpState::codeSignIn) {
            // On to the optional password when it shows; without it the focus stays here.
            if (!verifyPWView->isHidden())
                verifyPWNormalField->setFocus();
            return true;
        }
    }
    return ZQMemberCentrePage::eventFilter(watched, event);
}

// The tab buttons change the model alone; the form follows when signUpStateChanged reaches
// updateModeUI.
void ZQSignUpView::verificationCodeAction()
{
    viewModel()->signUpStateChangeWithState(ZQSignUpState::codeSignIn);
}

void ZQSignUpView::passwordAction()
{
    viewModel()->signUpStateChangeWithState(ZQSignUpState::passwordSignIn);
}

void ZQSignUpView::visibleAction()
{
    viewModel()->setIsVisible(!viewModel()->isVisible());
}

void ZQSignUpView::verifyPWVisibleAction()
{
    viewModel()->setVerifyPWVisiable(!viewModel()->verifyPWVisiable());
    QPointer<ZQSignUpView> self(this);
    // The focus goes back to the field in a later turn of the event loop, when the click on the
    // eye has been dealt with.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->verifyPWNormalField->setFocus();
    });
}

void ZQSignUpView::stayCheckAction()
{
    viewModel()->setStayState(!viewModel()->stayState());
    // The click has already flipped the box by itself; setting it from the model makes the two
    // agree even if they differed before.
    stayCheckButton->setChecked(viewModel()->stayState());
    viewModel()->stayStateAction();
}

void ZQSignUpView::sendBoxPressed()
{
    ZQSignUpViewModel* model = viewModel();
    // Nothing is sent without an address or while sendBoxSelect is set, so neither the check below
    // nor sendCodeBlock runs then.
    if (model->email().isEmpty() || model->sendBoxSelect)
        return;
    model->sendVerificationCode(0, 60);
    // Whether this address may set a password with its first sign-in; asked with every code.
    if (model->signUpState() == ZQSignUpState::codeSignIn && ZQTools::isValidEmail(model->email())) {
        QPointer<ZQSignUpView> self(this);
        ZQMemberCenterManager::validUserEmail(model->email(), [self](bool success, const ZQMemberCenterResult& result) {
            if (!self)
                return;
            // A failed request and an answer without a value both count as no, which keeps the
            // optional password row hidden.
            self->isVerifyPWSuccess = success && result.result.value_or(false);
            self->checkVerifyPWViewState(self->isVerifyPWSuccess);
        });
    }
    if (sendCodeBlock)
        sendCodeBlock({});
}

// Checks the optional password, clears old errors, puts up the waiting view and lets the model
// sign in. Both the button and Return in a field lead here.
void ZQSignUpView::signUpAction()
{
    // Taking the focus away makes the edited field fire editingFinished, which copies its text
    // into the model before the sign-in reads it.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    ZQSignUpViewModel* model = viewModel();
    model->setEmail(emailTextField->text());
    if (!verifyPWView->isHidden()) {
        model->setVerifyPassword(verifyPWNormalField->text());
        // An empty optional password is accepted unchecked; a filled one has to pass, or the
        // method returns before signInBlock is called and the waiting view appears.
        if (!model->verifyPassword().isEmpty() && !checkVerifyPWValid(model->verifyPassword()))
            return;
    }
    if (signInBlock)
        signInBlock({int(model->signUpState())});
    model->setEmailErrorMessage(QString());
    model->setPasswordErrorMessage(QString());
    removeGroupView();
    showWaitingView(this);
    QPointer<ZQSignUpView> self(this);
    // The window is guarded apart from the page: the waiting view lies over the window and has to
    // go even if the page was replaced before the answer came.
    QPointer<QWidget> window(this->window());
    model->signIn([self, window](std::optional<bool> success, const QList<ZQMemberCenterResult>&) {
        removeWaitingView(window);
        if (!self || !self->signFinishBlock)
            return;
        QVariantList values{self ? QVariant(int(self->viewModel()->signUpState())) : QVariant()};
        // The block gets two values, the mode and the outcome; an outcome that is neither true nor
        // false is passed as an empty QVariant.
        values << (success ? QVariant(*success) : QVariant());
        self->signFinishBlock(values);
    });
}

// Returns true for the first click and false for further ones until 500 ms have passed or a
// provider action resets isGoogleLoging. The timer does not wait for the sign-in to end, so the
// button works again while the browser is still open.
bool ZQSignUpView::startProviderGuard()
{
    if (isGoogleLoging)
        return false;
    isGoogleLoging = true;
    QTimer::singleShot(kProviderGuardMilliseconds, this, [this] { isGoogleLoging = false; });
    return true;
}

QWidget* ZQSignUpView::endEditing()
{
    // The field being edited hands its text over before anything else happens.
    if (QWidget* focused = window()->focusWidget())
        focused->clearFocus();
    // Null means that the page is a window of its own and not embedded in one; the provider
    // actions then give up.
    return isWindow() ? nullptr : window();
}

// Sets up the shared Microsoft object, drops any attempt under way and starts a new one. Each
// early return resets isGoogleLoging, so the next click need not wait for the timer.
void ZQSignUpView::microsoftAction()
{
    if (!startProviderGuard())
        return;
    QWidget* presenting = endEditing();
    if (!presenting || !viewController) {
        isGoogleLoging = false;
        return;
    }
    ZQMicrosoftSign& sign = ZQMicrosoftSign::shared();
    // Has to be set before acquireToken runs, since the interactive sign-in does not start without
    // a presenting window.
    sign.webViewParamaters = presenting;
    if (!sign.applicationContext) {
        removeWaitingView(presenting);
        isGoogleLoging = false;
        return;
    }
    // An attempt still waiting in the browser ends quietly: its answer is not this click's.
    sign.completionBlock = nullptr;
    sign.cancel();
    QPointer<ZQSignUpView> self(this);
    QPointer<QWidget> window(presenting);
    sign.completionBlock = [self, window](bool success, const std::optional<ZQMicrosoftSign::Result>& result) {
        if (self)
            self->isGoogleLoging = false;
        // On success the access token travels in the result's message field and goes on to
        // runThirdLogin; otherwise the waiting view is taken away without a message.
        if (success && result && !result->error) {
            if (self)
                self->runThirdLogin(thirdLoginType::microsoft, result->message, ZQMicrosoftSign::shared().viewModel);
            return;
        }
        removeWaitingView(window);
    };
    // The member picks the account again every time: the remembered one goes first, also when
    // it was remembered by an earlier run.
    sign.removeAccount();
    // The answer comes in a later turn of the event loop. With the record removed the account is
    // empty, and acquireToken opens the browser.
    sign.getCurrentAccount([](const std::optional<QString>&, const std::optional<ZQMicrosoftSign::Account>& account) {
        ZQMicrosoftSign::shared().acquireToken(account);
    });
}

void ZQSignUpView::googleAction()
{
    if (!startProviderGuard())
        return;
    QWidget* presenting = endEditing();
    if (!presenting) {
        isGoogleLoging = false;
        return;
    }
    QPointer<ZQSignUpView> self(this);
    QPointer<QWidget> window(presenting);
    ZQGoogleSign::shared().signIn(presenting, [self, window](bool success, const std::optional<QString>& text) {
        if (self)
            self->isGoogleLoging = false;
        // Three endings: a token goes on to runThirdLogin, a text without success is shown as an
        // error, and no text at all, as after a cancelled sign-in, ends quietly.
        if (success && text && !text->isEmpty()) {
            if (self)
                self->runThirdLogin(thirdLoginType::google, *text, ZQGoogleSign::shared().viewModel);
            return;
        }
        removeWaitingView(window);
        if (window && text && !text->isEmpty()) {
            auto* alert = new QMessageBox(QMessageBox::Critical, QString(), mc("Error Information"), QMessageBox::NoButton, window);
            alert->addButton(mc("OK"), QMessageBox::AcceptRole);
            alert->setInformativeText(*text);
            alert->setObjectName(QStringLiteral("ZQProviderErrorAlert"));
            alert->setAttribute(Qt::WA_DeleteOnClose);
            alert->setWindowModality(Qt::WindowModal);
            // open() returns at once, so the alert has to live on the heap; WA_DeleteOnClose frees
            // it when the member closes it.
            alert->open();
        }
    });
}

void ZQSignUpView::appleAction()
{
    if (!endEditing())
        return;
    QPointer<ZQSignUpView> self(this);
    // A failure ends without a message. The token goes to this page's own model, where the other
    // two providers use the model of their sign-in object.
    ZQAppleSign::shared().signIn([self](bool success, const std::optional<QString>& token) {
        if (self && success && token && !token->isEmpty())
            self->runThirdLogin(thirdLoginType::apple, *token, self->viewModel());
    });
}

// The last step for all three providers: it trades the provider's token for a login. The type and
// token are also put into the shared ZQMemberInfo, where they outlast this call.
void ZQSignUpView::runThirdLogin(thirdLoginType type, const QString& token, ZQSignUpViewModel* model)
{
    ZQMemberInfo& info = ZQMemberInfo::shared();
    info.thirdLoginType_ = type;
    info.thirdToken = token;
    showWaitingView(this);
    QPointer<ZQSignUpView> self(this);
    model->thirdLogin(type, token, [self](std::optional<bool> success, const QList<ZQMemberCenterResult>& results) {
        if (!self)
            return;
        removeWaitingView(self);
        // 370: the provider account is not tied to an account yet.
        if (success == false && !results.isEmpty() && results.first().code == 370) {
            // The return below skips the clearing, so the token and its type stay in ZQMemberInfo
            // while the bind sheet is up. An outcome without a value does not equal false and so
            // does not open the sheet.
            ThirdLoginBindWindowController::beginSheet(self->window());
            return;
        }
        // Signed in or refused: the provider's token is not needed any more.
        ZQMemberInfo::shared().thirdToken.clear();
    });
}

void ZQSignUpView::forgetAction()
{
    if (!parentWidget())
        return;
    // The next page takes over the model it is given, so it gets a new one with the address
    // carried along, and this page keeps its own.
    ZQSignUpViewModel* fresh = ZQSignUpViewModel::carrying(viewModel()->email());
    switchPage(this, ZQForgotPasswordView::makeView(fresh, parentWidget()));
}
