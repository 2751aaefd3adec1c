/*
 * Runs the registration form: it checks the typed values, has the server check the email and send
 * a verification code, posts the registration and, once the member data has loaded, announces the
 * success. Widgets are created once and placed by absolute geometry; code that changes a height
 * stores it in a member and lays the page out again. The hidden flag of an error label doubles as
 * the error state, from which the refresh methods set the input's isError. Server replies reach
 * the page through a QPointer, since it may be gone by then.
 */
#include "members/signup/ZQSignUpViewController.h"

#include "members/login/ZQLoginLeftView.h"
#include "members/login/ZQLoginPageStyle.h"
#include "members/login/ZQNewLoginWindowController.h"
#include "members/login/ZQOtherLoginView.h"
#include "members/signup/ZQLoginPasswordTipView.h"
#include "members/signup/ZQSignUpNumberView.h"
#include "members/signup/ZQVerificationCodeSendView.h"
#include "widgets/base/ZQBaseWindow.h"

#include "account/ZQDeviceIdentity.h"
#include "account/ZQMemberInfo.h"
#include "members/ZQUserInfoVCModel.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQTools.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQAppFonts.h"
#include "widgets/ZQSecureTextField.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "platform/NotificationCenter.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {

using namespace ZQLoginPageStyle;

QString tr_(const QString& key)
{
    return appLocalizedString(key);
}

// Makes one text field with the settings the page's plain inputs share and wires it to the
// delegate. It has no placeholder yet; updateUILanguage() fills that in.
ComponentInput* makeInput(QWidget* parent, const char* name, ComponentInputDelegate* delegate)
{
    auto* input = new ComponentInput(parent);
    input->setObjectName(QLatin1String(name));
    input->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::xs, ComponentState::normal, false, QString(), false, false, false, false, std::nullopt,
        std::nullopt, QString(), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false));
    // The delegate is assigned as a QObject, so the interface pointer is cast across to it. An
    // object that implements the interface without being a QObject would give null here.
    input->delegate = dynamic_cast<QObject*>(delegate);
    return input;
}

// The format with each (word, link) anchored at the word's first occurrence.
QString linkedHtml(const QString& whole, const QList<std::pair<QString, QString>>& links, const QString& linkStyle)
{
    // Works on the finished sentence and not on the format: each word is looked up in it, so a
    // translation may put the links in another order. A word that is empty or not found gets no
    // link, and the text stays as it is.
    QList<std::pair<qsizetype, std::pair<QString, QString>>> found;
    for (const auto& link : links)
        if (const qsizetype at = whole.indexOf(link.first); at >= 0 && !link.first.isEmpty())
            found.append({at, link});
    // The HTML is written in one pass from left to right, so the matches must be sorted by
    // position, which need not be the order of the list.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString html;
    qsizetype from = 0;
    for (const auto& [at, link] : found) {
        // A match that begins inside the link just written is dropped, or its text would appear
        // twice. After a word of length 8 at position 10, from is 18, and a match at 12 is
        // skipped.
        if (at < from)
            continue;
        html += whole.mid(from, at - from).toHtmlEscaped();
        html += QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>").arg(link.second.toHtmlEscaped(), linkStyle, link.first.toHtmlEscaped());
        from = at + link.first.size();
    }
    return html + whole.mid(from).toHtmlEscaped();
}

const QString kNoNetwork = QStringLiteral("Please make sure your internet connection is available.");
const QString kInvalidEmail = QStringLiteral("Invalid Email address. Please try again.");
const QString kJoinedTeam = QStringLiteral("This account has joined another team, please contact the administrator.");
const QString kTooFrequent = QStringLiteral("Operation is too frequent, please try again later.");
const QString kServerError =
    QStringLiteral("Server error due to unknown causes. Please try again or contact the administrator.");
const QString kCodeError = QStringLiteral("Verification code error.");
const QString kPasswordLength = QStringLiteral("The password must have 8 to 32 characters.");
// The "%@" is filled in by ZQSignUpTipModel, so this text belongs in a tip and not in
// showPlainEmailError(), which would show the placeholder as it stands.
const QString kExistingAccount = QStringLiteral("Since you already have a OrloPDF account, you can %@");

const QString kCodePath = QStringLiteral("/drovik/auth/getVerifyCode");
const QString kValidEmailPath = QStringLiteral("/drovik/appMember/validEmail");
const QString kRegisterPath = QStringLiteral("/drovik/appMember/trialLogin2");

constexpr int kInputHeight = 32;
constexpr int kErrorHeight = 18;
// A row moves the layout on by 32 + 22 = 54, while the input and its error line take 32 + 18 = 50.
// That leaves 4 pixels between a message and the next input.
constexpr int kRowGap = 22;
constexpr int kColumnLeft = 39;
// Left indent of the error line while the phone field is shown; the message for the job title
// starts at 0.
constexpr int kPhoneErrorOffset = 88;

}  // namespace

ZQSignUpViewController::ZQSignUpViewController(QObject* parent) : ZQLoginBaseViewController(parent) {}

ZQSignUpViewController::~ZQSignUpViewController() = default;

// Builds the widgets and returns the page without a parent, so it is the caller's to keep. The
// other widgets hang from it through Qt parents, with the form handed to the scroll area by
// setWidget(). Positions are left to applyLayout() and texts to updateUILanguage().
QWidget* ZQSignUpViewController::loadView()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ZQSignUpViewController"));
    page->resize(kPageWidth, kPageHeight);
    page->setMinimumSize(kPageWidth, kPageHeight);
    leftBox = new QWidget(page);
    leftBox->setObjectName(QStringLiteral("leftBox"));
    leftBox->setGeometry(0, 0, kLeftBoxWidth, kPageHeight);

    scrollView = new QScrollArea(page);
    scrollView->setObjectName(QStringLiteral("signUpScrollView"));
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setGeometry(kLeftBoxWidth, 0, kPageWidth - kLeftBoxWidth, kPageHeight);
    scrollView->viewport()->setAutoFillBackground(false);
    form = new QWidget;
    form->setObjectName(QStringLiteral("signUpForm"));
    scrollView->setWidget(form);
    // The form keeps the size that applyLayout() gives it at its end, and that size sets the
    // scroll range. A resizable form would be fitted to the viewport instead.
    scrollView->setWidgetResizable(false);

    titleLabel = new QLabel(form);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setFont(regular(20));
    for (QWidget** b : {&box, &box2, &box3, &box4, &box5, &box6, &box8, &codeBox, &sendBox, &pwdTipBox, &otherLoginBox})
        *b = new QWidget(form);
    userNameTextF = makeInput(box, "userNameTextF", this);
    companyNameTextF = makeInput(box2, "companyNameTextF", this);
    companyWebsiteTextF = makeInput(box3, "companyWebsiteTextF", this);
    emailTextF = makeInput(box4, "emailTextF", this);
    codeTextF = makeInput(codeBox, "codeTextF", this);
    jobTextF = makeInput(box8, "jobTextF", this);
    numberView = new ZQSignUpNumberView(box8);
    // The page is the delegate of the number input too, so typing a phone number runs through the
    // same methods as typing in the other fields.
    numberView->numberTextF()->delegate = this;
    // Hidden, the new password shows one mask per character the user sees.
    pwdTextF = new ComponentPasswordView(box5, new ZQSecureTextField);
    pwdTextF->setObjectName(QStringLiteral("pwdTextF"));
    pwdTextF->setProperties(std::make_shared<ComponentPasswordProperty>(ComponentSize::s, ComponentState::normal, false,
                                                                        std::nullopt, QString(), QString(), false,
                                                                        QString(), false, std::nullopt));
    pwdTextF->delegate = this;
    countrySelect = new ComponentSelect(box6);
    countrySelect->setObjectName(QStringLiteral("countrySelect"));
    countrySelect->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, QString(), std::nullopt, std::nullopt));
    // Text typed into this row arrives in componentSelectSearchInputDidChangedWithView(), which
    // filters the regions.
    countrySelect->updateTopMenuitemProperty(ZQSignUpNumberView::makeSearchRow());
    countrySelect->updateEmpytString(tr_(QStringLiteral("No Data")));
    countrySelect->emptyViewHeight = 220;
    countrySelect->delegate = this;

    codeSendView = new ZQVerificationCodeSendView(sendBox);
    // The callbacks are stored in a view that can outlive the controller, so they hold a weak
    // pointer and do nothing once it has gone.
    QPointer<ZQSignUpViewController> weak = this;
    codeSendView->runStatusDidChange = [weak](ZQVerificationCodeSendRunStatus) {
        if (weak)
            weak->updateSendBoxWidth();
    };
    codeSendView->sendAction = [weak] {
        if (weak)
            weak->sendVerifyCode();
    };
    pwdTipView = new ZQLoginPasswordTipView(ZQPasswordRules::makeRegistrationRules(), pwdTipBox);

    // An error label is hidden explicitly, as a plain child would come up together with the page.
    // Its isHidden() flag is read later as the error state and holds even while the page is off
    // screen. The email and password labels wrap and get a variable height; the one-line labels
    // have a fixed 18 pixels.
    const auto label = [this](QLabel*& into, const char* name, bool oneLine) {
        into = new QLabel(form);
        into->setObjectName(QLatin1String(name));
        into->setFont(regular(12));
        into->setWordWrap(!oneLine);
        into->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        into->hide();
    };
    label(companyNameErrorLabel, "companyNameErrorLabel", true);
    label(companyWebsiteErrorLabel, "companyWebsiteErrorLabel", true);
    label(nameErrorLabel, "nameErrorLabel", true);
    label(jobErrorLabel, "jobErrorLabel", true);
    label(codeErrorLabel, "codeErrorLabel", true);
    label(emailErrorLabel, "emailErrorLabel", false);
    label(pwdErrorLabel, "pwdErrorLabel", false);

    privacyTextView = makeLinkTextView(form, QStringLiteral("privacyTextView"));
    bottomTextView = makeLinkTextView(form, QStringLiteral("bottomTextView"));
    emailErrorTextView = makeLinkTextView(form, QStringLiteral("emailErrorTextView"));
    emailErrorTextView->hide();
    // The link views share one handler, which tells the links apart by their address.
    for (QTextBrowser* view : {privacyTextView, bottomTextView, emailErrorTextView})
        connect(view, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { textViewClickedOnLink(link.toString()); });

    okBtn = new ComponentButton(form);
    okBtn->setObjectName(QStringLiteral("okBtn"));
    okBtn->setProperties(std::make_shared<ComponentButtonProperty>(componentButtonType::primary, ComponentSize::m,
                                                                   ComponentState::normal, false, false, false, false,
                                                                   QString(), std::nullopt, true, QString()));
    okBtn->setTarget(this, [this](ComponentButton*) { okButtonClick(); });
    return page;
}

void ZQSignUpViewController::viewDidLoad()
{
    // Brings the new widgets to a defined start. The calls with false hide the errors and also set
    // the heights that applyLayout() reads, such as the 16 pixels below the email field. The
    // region list comes before updateJobOrPhoneField(), because loading it can store a new country
    // code.
    ZQLoginBaseViewController::viewDidLoad();
    pwdTextF->properties()->regexString = ZQPasswordRules::allowedCharacters();
    pwdTextF->reloadData();
    showCompanyNameError(QString(), false);
    showCompanyWebsiteError(QString(), false);
    showNameError(QString(), false);
    hideEmailError();
    showCodeError(QString(), false);
    showPasswordError(QString(), false);
    showPasswordTip(false);
    reloadCountryList();
    updateJobOrPhoneField();
    numberView->updateLanguage();
    updateSendCodeButtonState();
    updateSubmitButtonState();
    applyLayout();
}

void ZQSignUpViewController::setupUI()
{
    ZQLoginBaseViewController::setupUI();
    ZQLoginLeftView* left = leftView();
    pinToEdges(leftBox, left);
    pinToEdges(otherLoginBox, otherLoginView());
    left->backGroundIv->setPixmap(zqLoginImage(QStringLiteral("ZQImageNameLoginLeftBg")));
    left->iconIv->setPixmap(zqLoginImage(QStringLiteral("ZQImageNameSignUpLeftIcon")));
    for (ZQLoginLeftDespItemView* item : {left->despItemView, left->despItemView2}) {
        item->show();
        item->setShowPoint(true);
        item->updatePointLayout();
        fill(item->pointV, QColor(0x59, 0x53, 0xFF));
        item->titleLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    // The left view is laid out last, once both items are shown and have their points.
    left->layoutParts();
}

// Places the widgets from top to bottom with a running y and ends by sizing the form to the sum.
// It reads hidden flags and stored heights but changes neither, so it can run again at any time;
// code that alters one of them has to call it. With no email error the first rows sit at 80, 134,
// 188 and 242, and the code row follows at 242 + 32 + 16 = 290.
void ZQSignUpViewController::applyLayout()
{
    // A call that comes before loadView() finds no form and does nothing.
    if (!form)
        return;
    const int x = kColumnLeft;
    const int w = kColumnWidth;
    int y = 32;
    titleLabel->setGeometry(x, y, w, 28);
    y += 28 + 20;
    // Each box also holds the line under its input, which an input in its error state keeps for
    // its own tip; the page's message shows there, so nothing below moves.
    const auto row = [&](QWidget* target, QLabel* error) {
        target->setGeometry(x, y, w, kInputHeight + kErrorHeight);
        if (error)
            error->setGeometry(x, y + kInputHeight, w, kErrorHeight);
        y += kInputHeight + kRowGap;
    };
    row(box, nameErrorLabel);
    row(box2, companyNameErrorLabel);
    row(box3, companyWebsiteErrorLabel);
    box4->setGeometry(x, y, w, kInputHeight + kErrorHeight);
    // The space below the email field varies with emailBottomConst, which showEmailError() sets.
    // Both error views are placed in it, although at most one of them shows. The label starts 2
    // pixels lower and gives up 2 in height; max() keeps that from going negative.
    emailErrorLabel->setGeometry(x, y + kInputHeight + 2, w, std::max(0, int(emailBottomConst) - 2));
    emailErrorTextView->setGeometry(x - 4, y + kInputHeight, w + 8, std::max(0, int(emailBottomConst)));
    y += kInputHeight + int(emailBottomConst);
    const int send = int(sendBoxWidthConst);
    codeBox->setGeometry(x, y, w - send - 8, kInputHeight + kErrorHeight);
    // The button box is 28 high and sits 2 lower, which centres it on the 32-pixel input. The code
    // field gets what is left of the column: a send width of 50 takes away 58, counting the gap of
    // 8.
    sendBox->setGeometry(x + w - send, y + 2, send, 28);
    codeErrorLabel->setGeometry(x, y + kInputHeight, w, kErrorHeight);
    y += kInputHeight + kRowGap;
    box5->setGeometry(x, y, w, kInputHeight);
    y += kInputHeight;
    // Unlike the one-line errors, this message has no reserved space. It is measured with wrapping
    // and pushes the rows below down by its height only while it shows; the 1000 is just room to
    // wrap in.
    if (!pwdErrorLabel->isHidden()) {
        const int h = QFontMetrics(regular(12)).boundingRect(QRect(0, 0, w, 1000), Qt::TextWordWrap, pwdErrorLabel->text()).height() + 2;
        pwdErrorLabel->setGeometry(x, y, w, h);
        y += h;
    }
    pwdTipBox->setGeometry(x, y, w, int(pwdTipHeightConst));
    // Both values come from showPasswordTip(). A hidden tip leaves 16 pixels below the field, a
    // shown one its own height and 6 more, so a tip of 90 puts the region row 96 further down.
    y += int(pwdBottomConst) + (pwdTipBox->isHidden() ? 0 : 6);
    row(box6, nullptr);
    box8->setGeometry(x, y, w, kInputHeight + kErrorHeight);
    jobErrorLabel->setGeometry(x + int(jobErrorLeading), y + kInputHeight, w - int(jobErrorLeading), kErrorHeight);
    y += kInputHeight + kRowGap;
    privacyTextView->setGeometry(x - 4, y, w + 8, 40);
    y += 44;
    okBtn->setGeometry(x, y, w, 36);
    y += 36 + 8;
    bottomTextView->setGeometry(x - 4, y, w + 8, 30);
    y += 34;
    otherLoginBox->setGeometry(x, y, w, 68);
    y += 68 + 24;
    // An input that shows its own tip line needs 18 more pixels. isVisibleTo() asks about the
    // label relative to the input, so the answer holds even while the page is off screen. This is
    // why refreshInput() reloads the input before it lays out the page.
    const auto inputHeight = [](ComponentInput* input) {
        return kInputHeight + (input->errorTipLabel->isVisibleTo(input) ? kErrorHeight : 0);
    };
    for (ComponentInput* input : {userNameTextF, companyNameTextF, companyWebsiteTextF, emailTextF, codeTextF, jobTextF})
        input->setGeometry(0, 0, input->parentWidget()->width(), inputHeight(input));
    pwdTextF->setGeometry(box5->rect());
    countrySelect->setGeometry(0, 0, box6->width(), kInputHeight);
    codeSendView->setGeometry(sendBox->rect());
    pwdTipView->setGeometry(pwdTipBox->rect());
    numberView->setGeometry(0, 0, box8->width(), inputHeight(numberView->numberTextF()));
    // The scroll area does not resize the form, so without this the scroll range would keep an old
    // height after a message or tip opens. The scroll bar's width is taken off in advance, whether
    // or not the bar shows.
    form->resize(kPageWidth - kLeftBoxWidth - scrollView->verticalScrollBar()->sizeHint().width(), y);
}

// ---- texts ----

void ZQSignUpViewController::updateUILanguage()
{
    // Sets the page's texts again in the current language. Link texts are rebuilt as HTML and open
    // tips are measured anew, since a translation can be longer or shorter than the text before
    // it.
    ZQLoginBaseViewController::updateUILanguage();
    ZQLoginLeftView* left = leftView();
    left->titleLabel->setText(tr_(QStringLiteral("Register as a Super Admin")));
    left->despItemView->titleLabel->setText(tr_(QStringLiteral("Manage your team's members, licences and devices in one Admin Console.")));
    left->despItemView2->titleLabel->setText(tr_(QStringLiteral("Start with a free trial for the whole team.")));
    left->layoutParts();
    titleLabel->setText(tr_(QStringLiteral("Sign up")));
    const std::pair<ComponentInput*, const char*> placeholders[] = {
        {companyNameTextF, "Company Name"}, {companyWebsiteTextF, "Company Website"}, {userNameTextF, "Your Name"},
        {jobTextF, "Job Title"}, {emailTextF, "Business Email"}, {codeTextF, "Enter Verification Code"}};
    for (const auto& [input, key] : placeholders) {
        input->properties()->placeholder = tr_(QLatin1String(key));
        input->reloadData();
    }
    pwdTextF->properties()->placeholderString = tr_(QStringLiteral("Password"));
    pwdTextF->reloadData();
    countrySelect->updateEmpytString(tr_(QStringLiteral("No Data")));
    okBtn->properties()->buttonText = tr_(QStringLiteral("Sign up"));
    okBtn->reloadData();
    // The button is set back only when idle, so that a countdown in progress is not disturbed by a
    // change of language.
    if (!codeSendView->isRuning()) {
        codeSendView->initStatus();
        updateSendCodeButtonState();
    }
    updatePrivacyText();
    updateBottomText();
    updateEmailExistTipText();
    // Reloading the list selects the region of the default locale again, so the job or phone field
    // is brought into line right after it.
    reloadCountryList();
    updateJobOrPhoneField();
    numberView->updateLanguage();
    showJobOrPhoneError(QString(), false);
    pwdTipView->reloadTexts();
    // The new texts can change the height of the tip, so one that is open is shown again to be
    // measured.
    if (!pwdTipBox->isHidden())
        showPasswordTip(true);
    if (!emailErrorTextView->isHidden()) {
        // Showing the same tip again rebuilds its HTML in the new language and works out its
        // height afresh.
        const std::optional<ZQSignUpTipModel> tip = m_tipModel;
        showEmailError(true, true, tip, QString());
        refreshEmailErrorState();
    }
    updateSubmitButtonState();
}

void ZQSignUpViewController::updateUIThemeColor()
{
    ZQLoginBaseViewController::updateUIThemeColor();
    const bool dark = ComponentLibrary::shared()->isDarkMode;
    fill(view(), dark ? QColor(0x1E, 0x1F, 0x21) : QColor(Qt::white));
    fill(leftBox, dark ? QColor(0x26, 0x2A, 0x30) : QColor(0xEE, 0xF3, 0xFC));
    fill(form, dark ? QColor(0x1E, 0x1F, 0x21) : QColor(Qt::white));
    setTextColor(titleLabel, dark ? QColor(Qt::white) : QColor(Qt::black));
    for (QLabel* label : {companyNameErrorLabel, companyWebsiteErrorLabel, nameErrorLabel, jobErrorLabel,
                          emailErrorLabel, codeErrorLabel, pwdErrorLabel})
        setTextColor(label, themeColor("comp-field/colorText-error"));
    // The colours are written into the tip's HTML, where a repaint alone would leave the old ones.
    // The tip is therefore built again, as are the privacy and bottom lines further down.
    if (!emailErrorTextView->isHidden()) {
        const std::optional<ZQSignUpTipModel> tip = m_tipModel;
        showEmailError(true, true, tip, QString());
        refreshEmailErrorState();
    }
    pwdTipView->refreshItemViews();
    updateSendCodeButtonState();
    updateSubmitButtonState();
    refreshEmailErrorState();
    refreshInput(codeTextF, codeErrorLabel);
    refreshPasswordErrorState();
    updatePrivacyText();
    updateBottomText();
    updateEmailExistTipText();
}

void ZQSignUpViewController::updatePrivacyText()
{
    const QString color = themeColor("colorText/3").name(QColor::HexArgb);
    const QString style = QStringLiteral("color:%1; text-decoration:underline;").arg(color);
    QString whole = tr_(QStringLiteral("I have read and agreed to the %@ and %@."));
    const QString privacy = tr_(QStringLiteral("Privacy Policy"));
    const QString service = tr_(QStringLiteral("Terms of Service"));
    // Each of these calls replaces the first "%@" still left, so the privacy text has to go in
    // before the service text. A translation must keep both placeholders for both links to appear.
    whole.replace(whole.indexOf(QLatin1String("%@")), 2, privacy);
    whole.replace(whole.indexOf(QLatin1String("%@")), 2, service);
    privacyTextView->setHtml(QStringLiteral("<div align=\"center\" style=\"color:%1; font-size:12px;\">%2</div>")
                                 .arg(color, linkedHtml(whole, {{privacy, pricacyString}, {service, serviceString}}, style)));
}

void ZQSignUpViewController::updateBottomText()
{
    const QString color = themeColor("colorText/3").name(QColor::HexArgb);
    const QString linkColor = themeColor("comp-button/linkAccent-colorText-nor").name(QColor::HexArgb);
    QString whole = tr_(QStringLiteral("Already have an account? %@ or %@"));
    const QString login = tr_(QStringLiteral("Log in"));
    const QString sso = tr_(QStringLiteral("SSO Login"));
    // The placeholders are filled one after the other, login first. Only the links take the accent
    // colour; the words around them keep the muted one.
    whole.replace(whole.indexOf(QLatin1String("%@")), 2, login);
    whole.replace(whole.indexOf(QLatin1String("%@")), 2, sso);
    const QString style = QStringLiteral("color:%1; text-decoration:underline;").arg(linkColor);
    bottomTextView->setHtml(QStringLiteral("<div align=\"center\" style=\"color:%1; font-size:12px; line-height:20px;\">%2</div>")
                                .arg(color, linkedHtml(whole, {{login, signInActionString}, {sso, ssoSignInActionString}}, style)));
}

void ZQSignUpViewController::updateEmailExistTipText()
{
    if (m_tipModel)
        emailErrorTextView->setHtml(m_tipModel->attributedTip());
}

int ZQSignUpViewController::linkAction(const QString& link)
{
    // Turns a link address into the number of a ZQLoginLinkAction. Both spellings of the sign-in
    // link lead to the same action, and an unknown link gives 0.
    if (link == QLatin1String("action://signIn") || link == QLatin1String("action://login"))
        return int(ZQLoginLinkAction::showSignIn);
    if (link == QLatin1String("action://ssoSignIn"))
        return int(ZQLoginLinkAction::showSSOSignIn);
    if (link == QLatin1String("action://pricacy"))
        return int(ZQLoginLinkAction::openPrivacyPolicy);
    if (link == QLatin1String("action://service"))
        return int(ZQLoginLinkAction::openTermsOfService);
    return 0;
}

bool ZQSignUpViewController::textViewClickedOnLink(const QString& link)
{
    if (link == signInActionString || link == ssoSignInActionString || link == pricacyString || link == serviceString) {
        if (linkBlock)
            linkBlock({link});
        return true;
    }
    // This link comes from the existing-account tip. It carries the typed email as a second
    // element, which the links above do not, so the receiver has the address at hand. As with
    // those, the result is true for a known link even when no linkBlock is set.
    if (link == QLatin1String("action://login")) {
        if (linkBlock)
            linkBlock({link, text(emailTextF)});
        return true;
    }
    return false;
}

void ZQSignUpViewController::thirdLogin(thirdLoginType provider, const QString& event)
{
    // The provider buttons meet here: the page hands the provider to the block and then records
    // the click, with the event name as the only other difference between them.
    if (thirdLoginBlock)
        thirdLoginBlock(provider);
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Operation"), QStringLiteral("Register"), event, 2);
}

void ZQSignUpViewController::gooleLoginAction()
{
    thirdLogin(thirdLoginType::google, QStringLiteral("Register_CreatefromGoogle_Click"));
}

void ZQSignUpViewController::appleLoginAction()
{
    thirdLogin(thirdLoginType::apple, QStringLiteral("Register_CreatefromApple_Click"));
}

void ZQSignUpViewController::microLoginAction()
{
    thirdLogin(thirdLoginType::microsoft, QStringLiteral("Register_CreatefromMS_Click"));
}

// ---- region ----

void ZQSignUpViewController::reloadCountryList()
{
    // Builds one row per region, such as "JP - Japan", with the region code as its identifier.
    // Rows are added in the order of isoRegionCodes(), so a position in that list is also the row
    // number, and the selections here and in the select's callback rely on it.
    MenuItems items;
    for (const QString& code : ZQSignUpNumberView::isoRegionCodes())
        items.append(std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
            QStringLiteral("%1 - %2").arg(code, ZQSignUpNumberView::regionName(code)), code, QVariant()));
    countrySelect->updateMenuItemsArr(items);
    countrySelect->updateEmpytString(tr_(QStringLiteral("No Data")));
    // The first row is a fallback, replaced below if the list holds the region of the default
    // locale. A call therefore does not keep what the user had chosen before.
    countrySelect->selectItemAtIndex(0, false);
    countrySelect->properties()->creatable = false;
    countrySelect->reloadData();
    const QLocale::Territory territory = QLocale().territory();
    const QString local = territory == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(territory);
    const qsizetype index = ZQSignUpNumberView::isoRegionCodes().indexOf(local);
    // The country code is stored directly and not through chooseCountry(), so callers follow up
    // with updateJobOrPhoneField() to show the matching field.
    if (index >= 0) {
        countrySelect->selectItemAtIndex(int(index), false);
        m_countryCode = local;
    }
}

void ZQSignUpViewController::updateJobOrPhoneField()
{
    const bool japan = isJapan();
    // Returns early if the right field is already the only one shown. For Japan that means the job
    // title is visible and the number view hidden: both comparisons are then true. Without this,
    // each call would also clear an error that still applies.
    if (japan == !jobTextF->isHidden() && japan == numberView->isHidden())
        return;
    jobTextF->setVisible(japan);
    numberView->setVisible(!japan);
    // The indent is set before the error is cleared, because that call lays the page out with it.
    jobErrorLeading = japan ? 0 : kPhoneErrorOffset;
    showJobOrPhoneError(QString(), false);
}

void ZQSignUpViewController::chooseCountry(const QString& code)
{
    // The code is stored before anything that depends on the region runs. The submit button comes
    // last, as the change can swap which of the job title and the phone number must be filled in.
    m_countryCode = code;
    updateJobOrPhoneField();
    if (!m_countryCode.isEmpty()) {
        numberView->setSelectCode(m_countryCode.toUpper());
        numberView->reloadCountryCodes();
    }
    updateSubmitButtonState();
}

void ZQSignUpViewController::componentSelectDidMouseDown(ComponentSelect* select, QMouseEvent*)
{
    select->updateEmpytString(tr_(QStringLiteral("No Data")));
}

void ZQSignUpViewController::componentSelectDidSelectWithView(ComponentSelect*, std::shared_ptr<ComponentMenuitemProperty> item)
{
    // A search may have cut the list down, so the search row is replaced and the full list put
    // back before the selection. Only then does the position in isoRegionCodes() point at the
    // right row.
    countrySelect->updateTopMenuitemProperty(ZQSignUpNumberView::makeSearchRow());
    const QString code = item ? item->identifier : QString();
    MenuItems all;
    for (const QString& region : ZQSignUpNumberView::isoRegionCodes())
        all.append(std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
            QStringLiteral("%1 - %2").arg(region, ZQSignUpNumberView::regionName(region)), region, QVariant()));
    countrySelect->updateMenuItemsArr(all);
    if (const qsizetype index = ZQSignUpNumberView::isoRegionCodes().indexOf(code); index >= 0)
        countrySelect->selectItemAtIndex(int(index), false);
    countrySelect->updateEmpytString(tr_(QStringLiteral("No Data")));
    // A null item or one without an identifier restores the list but leaves the country as it was.
    if (!code.isEmpty())
        chooseCountry(code);
}

void ZQSignUpViewController::componentSelectSearchInputDidChangedWithView(ComponentSelect* select,
                                                                          std::shared_ptr<ComponentInputProperty> search)
{
    // The query is compared in lower case with the whole row text, so it can match the code or the
    // name: "jp" and "japan" both find "JP - Japan". An empty query keeps all regions.
    const QString query = search ? search->text.toLower() : QString();
    MenuItems kept;
    for (const QString& code : ZQSignUpNumberView::isoRegionCodes()) {
        const QString entry = QStringLiteral("%1 - %2").arg(code, ZQSignUpNumberView::regionName(code));
        if (query.isEmpty() || entry.toLower().contains(query))
            kept.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                    ComponentState::normal, std::nullopt, std::nullopt,
                                                                    std::nullopt, entry, code, QVariant()));
    }
    select->refreshMenuItemsArrInVisible(kept);
}

// ---- reset ----

void ZQSignUpViewController::resetUI()
{
    // Called for its effect alone: the fields used below are created in loadView().
    view();
    for (ComponentInput* input : {companyNameTextF, companyWebsiteTextF, userNameTextF, jobTextF, emailTextF, codeTextF}) {
        input->properties()->text.clear();
        input->reloadData();
    }
    codeSendView->initStatus();
    pwdTextF->properties()->text.clear();
    pwdTextF->properties()->showPassword = false;
    pwdTextF->reloadData();
    // The texts are emptied before the focus goes. If this ends editing in the email field,
    // checkEmail() finds no email and sends no request.
    clearFirstResponder();
    showPasswordTip(false);
    showCompanyNameError(QString(), false);
    showCompanyWebsiteError(QString(), false);
    showNameError(QString(), false);
    hideEmailError();
    showCodeError(QString(), false);
    showPasswordError(QString(), false);
    showJobOrPhoneError(QString(), false);
    updateSendCodeButtonState();
    updateSubmitButtonState();
    // The region goes back to that of the default locale here, and the field below it follows. An
    // error of the job or phone field is already cleared at this point, so the early return in
    // updateJobOrPhoneField() leaves nothing behind.
    reloadCountryList();
    updateJobOrPhoneField();
    numberView->resetData();
    scrollView->verticalScrollBar()->setValue(0);
}

void ZQSignUpViewController::clearFirstResponder()
{
    // The focus is taken away only from a widget inside this page; one elsewhere in the
    // application keeps it.
    if (QWidget* focus = QApplication::focusWidget(); focus && view()->isAncestorOf(focus))
        focus->clearFocus();
}

QString ZQSignUpViewController::text(ComponentInput* input) const
{
    return input->properties()->text;
}

// Gives whichever of the job title and phone number the region calls for. Validation, focus and
// errors go through it, so they follow a change of region without a case of their own.
ComponentInput* ZQSignUpViewController::jobOrPhoneInput() const
{
    return isJapan() ? jobTextF : numberView->numberTextF();
}

// ---- inline errors ----

void ZQSignUpViewController::refreshInput(ComponentInput* input, QLabel* label)
{
    // The label decides and the input follows, so the label's visibility must be set before this
    // call. The reload comes before the layout, which reads the input's own tip line to find its
    // height.
    input->properties()->isError = !label->isHidden();
    input->reloadData();
    applyLayout();
}

void ZQSignUpViewController::showFieldError(QLabel* label, ComponentInput* input, const QString& message, bool show)
{
    label->setText(message);
    label->setVisible(show);
    // The label lies over the lower 18 pixels of its input's box, so it has to be on top to be
    // seen.
    label->raise();
    if (show) {
        input->beginEditing();
        QPointer<ZQSignUpViewController> page = this;
        // Scrolling waits for the event loop, by when refreshInput() below has placed the label.
        // Run at once, it would work with the old geometry. The page is checked again because it
        // can be gone before the call is delivered.
        QMetaObject::invokeMethod(this, [page] { if (page) page->adjustScrollPosition(); }, Qt::QueuedConnection);
    }
    refreshInput(input, label);
}

void ZQSignUpViewController::showCompanyNameError(const QString& message, bool show)
{
    showFieldError(companyNameErrorLabel, companyNameTextF, message, show);
}

void ZQSignUpViewController::showCompanyWebsiteError(const QString& message, bool show)
{
    showFieldError(companyWebsiteErrorLabel, companyWebsiteTextF, message, show);
}

void ZQSignUpViewController::showNameError(const QString& message, bool show)
{
    showFieldError(nameErrorLabel, userNameTextF, message, show);
}

void ZQSignUpViewController::showJobOrPhoneError(const QString& message, bool show)
{
    // The indent depends on the field in use and is read by the layout that follows, so it is
    // settled before the label is shown.
    if (show)
        jobErrorLeading = isJapan() ? 0 : kPhoneErrorOffset;
    applyLayout();
    showFieldError(jobErrorLabel, jobOrPhoneInput(), message, show);
    if (!show) {
        // The other of the two inputs may still carry the look from before a region change.
        for (ComponentInput* input : {jobTextF, numberView->numberTextF()})
            refreshInput(input, jobErrorLabel);
    }
}

void ZQSignUpViewController::refreshJobOrPhoneErrorState()
{
    refreshInput(jobOrPhoneInput(), jobErrorLabel);
}

void ZQSignUpViewController::showCodeError(const QString& message, bool show)
{
    showFieldError(codeErrorLabel, codeTextF, message, show);
}

void ZQSignUpViewController::showPasswordError(const QString& message, bool show)
{
    pwdErrorLabel->setText(message);
    pwdErrorLabel->setVisible(show);
    if (show) {
        ZQViewFeedback::shake(box5);
        pwdTextF->beginEditing();
    }
    // This message takes up space only while it is visible, so the layout has to run after
    // setVisible() and not before.
    applyLayout();
    refreshPasswordErrorState();
}

void ZQSignUpViewController::refreshPasswordErrorState()
{
    pwdTextF->properties()->isError = !pwdErrorLabel->isHidden();
    pwdTextF->refreshUI();
}

void ZQSignUpViewController::refreshEmailErrorState()
{
    // The email field has two error views, the plain label and the tip with a link; either one
    // marks the input.
    emailTextF->properties()->isError = !emailErrorLabel->isHidden() || !emailErrorTextView->isHidden();
    emailTextF->reloadData();
    applyLayout();
}

void ZQSignUpViewController::hideEmailError()
{
    m_tipModel.reset();
    showEmailError(false, false, std::nullopt, QString());
    refreshEmailErrorState();
}

void ZQSignUpViewController::showEmailError(bool isTip, bool show, const std::optional<ZQSignUpTipModel>& tip,
                                            const QString& message)
{
    // Shows one of two forms: a rich tip with a link if isTip is set, else a plain message in the
    // label. Both end in one height, the space between the email input and the code row, with 16
    // as the value when nothing shows. The tip is kept in m_tipModel, so that a change of language
    // or theme can build it again.
    qreal height = 16;
    if (isTip) {
        emailErrorTextView->setVisible(show);
        m_tipModel = tip;
        emailErrorLabel->setText(message);
        emailErrorLabel->hide();
        if (show) {
            height = 36;
            if (tip) {
                emailErrorTextView->setHtml(tip->attributedTip());
                // The width has to be set first, as the document's height depends on where the
                // lines break. A measured height of 30 gives 30 + 20 = 50, while 16 gives just 36
                // and keeps the minimum.
                emailErrorTextView->document()->setTextWidth(kColumnWidth);
                const qreal measured = emailErrorTextView->document()->size().height();
                if (measured + 20 > 36)
                    height = measured + 20;
            }
        }
    } else {
        emailErrorLabel->setText(message);
        emailErrorLabel->setVisible(show);
        emailErrorTextView->hide();
        if (show) {
            const int measured = message.isEmpty()
                ? 0
                : QFontMetrics(regular(12)).boundingRect(QRect(0, 0, kColumnWidth, 100000), Qt::TextWordWrap, message).height();
            // A message measured at 15 gets 17 pixels and an empty one the minimum of 16. Anything
            // above 46 is held at 48, so a very long message cannot push the form far down.
            height = std::clamp<qreal>(measured + 2, 16, 48);
        }
    }
    // Hiding overrides both branches, so a call with show set to false closes the label and the
    // tip view whatever isTip says.
    if (!show) {
        emailErrorTextView->hide();
        emailErrorLabel->hide();
        height = 16;
    }
    emailBottomConst = height;
    applyLayout();
    emailErrorLabel->raise();
    emailErrorTextView->raise();
    // The page scrolls only for a message taller than its usual single block, above 36 for a tip
    // and 20 for plain text. A smaller one leaves the scroll position alone.
    if (show && height > (isTip ? 36 : 20)) {
        QPointer<ZQSignUpViewController> page = this;
        QMetaObject::invokeMethod(this, [page] { if (page) page->adjustScrollPosition(); }, Qt::QueuedConnection);
    }
}

// Sets the two heights the layout needs for the tip: that of its box and the distance to the
// region row. Closed, they are 0 and 16. The content is measured on each call, so calling it again
// with true is enough after the texts change.
void ZQSignUpViewController::showPasswordTip(bool show)
{
    pwdTipBox->setVisible(show);
    const int height = pwdTipView->contentHeight();
    pwdTipHeightConst = show ? height : 0;
    pwdBottomConst = show ? height : 16;
    applyLayout();
}

void ZQSignUpViewController::updateSubmitButtonState()
{
    const QString email = text(emailTextF);
    // The rules are evaluated against the current password first, because allTopLevelMet() looks
    // at the models and not at the text.
    ZQPasswordRules::evaluate(pwdTipView->models(), pwdTextF->properties()->text);
    bool enabled = !email.isEmpty() && ZQTools::isValidEmail(email) && ZQPasswordRules::allTopLevelMet(pwdTipView->models());
    // These fields only have to be filled in. A code of the wrong form still enables the button,
    // and okButtonClick() then rejects it with a message.
    for (ComponentInput* input : {companyWebsiteTextF, userNameTextF, codeTextF, companyNameTextF, jobOrPhoneInput()})
        enabled = enabled && !text(input).isEmpty();
    enabled = enabled && !pwdTextF->properties()->text.isEmpty();
    okBtn->properties()->isDisabled = !enabled;
    okBtn->reloadData();
}

void ZQSignUpViewController::updateSendCodeButtonState()
{
    const QString email = text(emailTextF);
    ComponentButton* button = codeSendView->sendButton();
    // Sending needs a well-formed email and no countdown in progress. The button does not watch
    // either by itself, so this runs after typing, resets and replies.
    button->properties()->isDisabled = codeSendView->isRuning() || email.isEmpty() || !ZQTools::isValidEmail(email);
    button->reloadData();
}

void ZQSignUpViewController::updateSendBoxWidth()
{
    if (codeSendView->isRuning()) {
        sendBoxWidthConst = 50;
    } else {
        QFont font;
        font.setPixelSize(14);
        const QString title = codeSendView->sendButton()->properties()->buttonText.value_or(QString());
        const int measured = title.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(title);
        // The title gets 16 pixels of padding within limits: 60 gives 76, an empty title is raised
        // from 16 to 50, and 110 is cut from 126 to 120. During a countdown the width is fixed at
        // 50. The code field takes up the difference in applyLayout().
        sendBoxWidthConst = std::clamp(measured + 16, 50, 120);
    }
    applyLayout();
}

void ZQSignUpViewController::adjustScrollPosition()
{
    if (!scrollView || !form)
        return;
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = nullptr;
    // The boxes are siblings, so at most one of them can hold the focus. With the focus elsewhere
    // target stays null and nothing scrolls.
    for (QWidget* b : {box, box2, box3, box4, codeBox, box5, box6, box8})
        if (focus && b->isAncestorOf(focus))
            target = b;
    // For the password and the email, the part to bring into view lies below the input: the open
    // rules tip or the error text. If the email has no error, its label is hidden and the check
    // further down stops the scrolling.
    if (target == box5 && !pwdTipBox->isHidden())
        target = pwdTipBox;
    if (target == box4)
        target = emailErrorTextView->isHidden() ? static_cast<QWidget*>(emailErrorLabel) : emailErrorTextView;
    if (target && !target->isHidden())
        scrollView->ensureWidgetVisible(target, 0, 16);
}

// ---- typing ----

void ZQSignUpViewController::componentInputDidChanged(ComponentInput* input)
{
    const QList<ComponentInput*> known{companyWebsiteTextF, userNameTextF, codeTextF, emailTextF, companyNameTextF,
                                       numberView->numberTextF(), jobTextF};
    // Input from any field that is not listed here is ignored.
    if (!known.contains(input))
        return;
    QString typed = input->properties()->text;
    // Pasted text can bring line breaks into a single-line field. They are removed from the stored
    // text and the input is reloaded, before the value is used for the button states.
    if (typed.contains(QLatin1Char('\n')) || typed.contains(QLatin1Char('\r'))) {
        typed.remove(QLatin1Char('\n'));
        typed.remove(QLatin1Char('\r'));
        input->properties()->text = typed;
        input->reloadData();
    }
    updateSubmitButtonState();
    if (input == companyNameTextF)
        showCompanyNameError(QString(), false);
    else if (input == companyWebsiteTextF)
        showCompanyWebsiteError(QString(), false);
    else if (input == userNameTextF)
        showNameError(QString(), false);
    else if (input == jobTextF || input == numberView->numberTextF())
        showJobOrPhoneError(QString(), false);
    else if (input == codeTextF)
        showCodeError(QString(), false);
    else if (input == emailTextF) {
        // The tip is copied because m_tipModel is cleared on the next line. A plain error goes
        // away with the first change, while an open tip with its link stays up as the user types.
        const std::optional<ZQSignUpTipModel> tip = m_tipModel;
        m_tipModel.reset();
        if (emailErrorTextView->isHidden())
            showEmailError(false, false, std::nullopt, QString());
        else
            showEmailError(true, true, tip, QString());
        refreshEmailErrorState();
        // A changed email puts an idle send button back to its start. During a countdown it is
        // left alone and stays disabled.
        if (!codeSendView->isRuning())
            codeSendView->initStatus();
        updateSendCodeButtonState();
    }
}

void ZQSignUpViewController::componentInputDidEndEditing(ComponentInput* input)
{
    if (input == emailTextF) {
        // Leaving the field asks the server about the email, if it is well formed, and shows the
        // answer under the input.
        checkEmail(true, nullptr);
    } else if (input == codeTextF) {
        QPointer<ZQSignUpViewController> page = this;
        // Deferred until the current event has been handled, so that the error look is set again
        // after the input has finished its own end of editing.
        QMetaObject::invokeMethod(this, [page] { if (page) page->refreshInput(page->codeTextF, page->codeErrorLabel); },
                                  Qt::QueuedConnection);
    }
}

bool ZQSignUpViewController::componentInputDoCommandBy(ComponentInput* input, ComponentTextField*, TextEditingCommand command)
{
    const bool jobOrPhone = input == jobTextF || input == numberView->numberTextF();
    // Tab goes from name to company, website, email, code and password. In the job or phone field,
    // the last one, it is reported as handled and the focus stays.
    if (command == TextEditingCommand::insertTab) {
        if (input == companyNameTextF)
            companyWebsiteTextF->beginEditing();
        else if (input == companyWebsiteTextF)
            emailTextF->beginEditing();
        else if (input == userNameTextF)
            companyNameTextF->beginEditing();
        else if (input == emailTextF)
            codeTextF->beginEditing();
        else if (input == codeTextF)
            pwdTextF->beginEditing();
        else if (!jobOrPhone)
            return false;
        return true;
    }
    if (command != TextEditingCommand::insertNewline)
        return false;
    const QString typed = text(input);
    if (input == companyNameTextF) {
        if (typed.isEmpty()) {
            showCompanyNameError(tr_(QStringLiteral("Please enter your organization name.")), true);
            return true;
        }
        companyWebsiteTextF->beginEditing();
        return false;
    }
    if (input == companyWebsiteTextF) {
        if (typed.isEmpty())
            showCompanyWebsiteError(tr_(QStringLiteral("Please enter company website")), true);
        else
            emailTextF->beginEditing();
        return true;
    }
    if (input == userNameTextF) {
        if (typed.isEmpty())
            showNameError(tr_(QStringLiteral("Please enter your name.")), true);
        else
            companyNameTextF->beginEditing();
        return true;
    }
    // Return in the last field submits the form, but only with the button enabled, so the keyboard
    // cannot get past the checks of updateSubmitButtonState().
    if (jobOrPhone) {
        if (typed.isEmpty())
            showJobOrPhoneError(tr_(input == jobTextF ? QStringLiteral("Please enter your job title")
                                                      : QStringLiteral("Please enter your phone number")),
                                true);
        else if (!okBtn->properties()->isDisabled)
            okButtonClick();
        return true;
    }
    if (input == emailTextF) {
        if (ZQTools::isValidEmail(typed)) {
            // The code field gets the focus only after the server has accepted the email. On a
            // refusal checkEmail() shows the reason and the focus is not moved from here.
            QPointer<ZQSignUpViewController> page = this;
            checkEmail(true, [page](bool ok, const std::optional<ZQRequestResultModel>&) {
                if (page && ok)
                    page->codeTextF->beginEditing();
            });
        } else {
            showPlainEmailError(kInvalidEmail);
        }
        return true;
    }
    if (input == codeTextF) {
        if (ZQTools::isValidVerificationCode(typed))
            pwdTextF->beginEditing();
        else
            showCodeError(tr_(kCodeError), true);
        return true;
    }
    return false;
}

void ZQSignUpViewController::componentPasswordViewDidChanged(ComponentPasswordView*)
{
    // This has to come first: it sets isError from the hidden label, which would undo the value
    // worked out from the rules below.
    showPasswordError(QString(), false);
    pwdTipView->updateTips(pwdTextF->properties()->text);
    const auto& models = pwdTipView->models();
    pwdTextF->properties()->isError = !ZQPasswordRules::allTopLevelMet(models);
    pwdTextF->refreshUI();
    // The tip closes only when every rule is met, while the error look depends on the top-level
    // ones alone. The look can therefore be gone with the tip still open.
    showPasswordTip(!ZQPasswordRules::everyRuleMet(models));
    updateSubmitButtonState();
    QPointer<ZQSignUpViewController> page = this;
    QMetaObject::invokeMethod(this, [page] { if (page) page->adjustScrollPosition(); }, Qt::QueuedConnection);
}

void ZQSignUpViewController::componentPasswordViewDidEndEditing(ComponentPasswordView*)
{
    QPointer<ZQSignUpViewController> page = this;
    // Once editing has ended, the error look follows pwdErrorLabel again. A mark set during typing
    // for unmet rules is dropped unless a message is showing.
    QMetaObject::invokeMethod(this, [page] { if (page) page->refreshPasswordErrorState(); }, Qt::QueuedConnection);
}

bool ZQSignUpViewController::componentPasswordViewDoCommandBy(ComponentPasswordView*, QLineEdit*, TextEditingCommand command)
{
    if (command == TextEditingCommand::insertTab) {
        // Tab moves on whatever the password is like; Return, below, does so only once the
        // top-level rules are met.
        jobOrPhoneInput()->beginEditing();
        return true;
    }
    if (command != TextEditingCommand::insertNewline)
        return false;
    pwdTipView->updateTips(pwdTextF->properties()->text);
    const bool met = ZQPasswordRules::allTopLevelMet(pwdTipView->models());
    pwdTextF->properties()->isError = !met;
    pwdTextF->refreshUI();
    if (!met)
        return true;
    showPasswordTip(false);
    jobOrPhoneInput()->beginEditing();
    return false;
}

// ---- requests ----

void ZQSignUpViewController::showPlainEmailError(const QString& key)
{
    m_tipModel.reset();
    showEmailError(false, true, std::nullopt, tr_(key));
    refreshEmailErrorState();
}

void ZQSignUpViewController::showExistingAccountTip()
{
    ZQSignUpTipModel tip;
    tip.text = kExistingAccount;
    tip.highlightText = QStringLiteral("log in.");
    tip.isLink = true;
    tip.linkType = ZQSignUpTipLinkType::login;
    m_tipModel.reset();
    showEmailError(true, true, tip, QString());
    refreshEmailErrorState();
}

void ZQSignUpViewController::requestVerifyCode(const QString& email, ZQRequestServer::Callback completion)
{
    ZQRequestServer::OrloGETWithUrl(kCodePath,
                                    {{QStringLiteral("action"), QStringLiteral("8")},
                                     {QStringLiteral("type"), QStringLiteral("0")},
                                     {QStringLiteral("receiver"), email}},
                                    std::move(completion));
}

void ZQSignUpViewController::requestValidEmail(const QString& email, ZQRequestServer::Callback completion)
{
    // The email travels in the query string, although this is a POST; the body is an empty map.
    ZQRequestServer::OrloPOSTWithUrl(kValidEmailPath + QLatin1Char('?')
                                         + ZQRequestServer::queryString({{QStringLiteral("email"), email}}),
                                     QVariantMap(), std::move(completion));
}

void ZQSignUpViewController::sendVerifyCode()
{
    // Covers a second request while the countdown is still running.
    if (codeSendView->isRuning())
        return;
    if (zqNetworkUnreachable()) {
        showToast(kNoNetwork);
        return;
    }
    const QString email = text(emailTextF);
    if (email.isEmpty())
        return;
    if (!ZQTools::isValidEmail(email)) {
        showPlainEmailError(kInvalidEmail);
        return;
    }
    clearFirstResponder();
    // The countdown starts when the request goes out and not when the reply comes. The replies 129
    // and 130 therefore set the button back to its start, and 131 uses recoverStatus() instead.
    codeSendView->countdownStart();
    QPointer<ZQSignUpViewController> page = this;
    requestVerifyCode(email, [page](bool success, const std::optional<ZQRequestResultModel>& model,
                                    const std::optional<ZQRequestError>&) {
        if (!page)
            return;
        // A failure without a model counts as -1, matches none of the known codes and ends in the
        // general server error.
        const int code = model ? model->code : -1;
        if (success) {
            page->hideEmailError();
        } else if (code == 129) {
            page->showExistingAccountTip();
            page->codeSendView->initStatus();
        } else if (code == 130) {
            page->showPlainEmailError(kJoinedTeam);
            page->codeSendView->initStatus();
        } else if (code == 131) {
            page->showPlainEmailError(kTooFrequent);
            page->codeSendView->recoverStatus();
        } else {
            page->showToast(kServerError);
        }
        page->updateSendCodeButtonState();
    });
}

// Checks the form of the email locally and asks the server only if that holds. The completion gets
// false without a model for an empty or malformed email, else the server's result. It is not
// called if the page has gone before the reply. With showError false, a failure changes nothing on
// the page.
void ZQSignUpViewController::checkEmail(bool showError,
                                        std::function<void(bool, const std::optional<ZQRequestResultModel>&)> completion)
{
    const QString email = text(emailTextF);
    if (email.isEmpty()) {
        QPointer<ZQSignUpViewController> page = this;
        // An empty email is no error here: the input only gets its look refreshed, after the
        // current event.
        QMetaObject::invokeMethod(this, [page] { if (page) page->refreshEmailErrorState(); }, Qt::QueuedConnection);
        if (completion)
            completion(false, std::nullopt);
        return;
    }
    if (!ZQTools::isValidEmail(email)) {
        if (showError)
            showPlainEmailError(kInvalidEmail);
        if (completion)
            completion(false, std::nullopt);
        return;
    }
    // Starts the loading state that the reply ends. The early returns above come before it, so
    // they have nothing to undo.
    ZQViewExtensions::beginLoading(view());
    QPointer<ZQSignUpViewController> page = this;
    requestValidEmail(email, [page, showError, completion](bool success, const std::optional<ZQRequestResultModel>& model,
                                                           const std::optional<ZQRequestError>&) {
        if (!page)
            return;
        ZQViewExtensions::endLoading(page->view());
        const int code = model ? model->code : -1;
        if (success)
            page->hideEmailError();
        else if (showError && code == 129)
            page->showExistingAccountTip();
        else if (showError && code == 130)
            page->showPlainEmailError(kJoinedTeam);
        else if (showError)
            page->showPlainEmailError(kServerError);
        // Runs after the error display is settled, so a completion that moves the focus is not
        // overruled by it.
        if (completion)
            completion(success, model);
    });
}

QVariantMap ZQSignUpViewController::registrationBody() const
{
    QVariantMap body{{QStringLiteral("company"), text(companyNameTextF)},
                     {QStringLiteral("username"), text(userNameTextF)},
                     {QStringLiteral("password"), pwdTextF->properties()->text},
                     {QStringLiteral("email"), text(emailTextF)},
                     {QStringLiteral("code"), text(codeTextF)},
                     {QStringLiteral("country"), m_countryCode},
                     {QStringLiteral("deviceUniqueSn"), platformUUIDString()},
                     {QStringLiteral("platform"), QStringLiteral("DMG")},
                     {QStringLiteral("userSource"), ZQTools::getAPPUserSourceKey()},
                     {QStringLiteral("source"), QStringLiteral("8")}};
    // The region decides the extra fields: the job title for Japan, else phone, website and
    // calling code. The code is sent with a plus sign, so 44 becomes "+44".
    if (isJapan()) {
        body.insert(QStringLiteral("job"), text(jobTextF));
    } else {
        body.insert(QStringLiteral("phone"), text(numberView->numberTextF()));
        body.insert(QStringLiteral("website"), text(companyWebsiteTextF));
        body.insert(QStringLiteral("mobileAreaCode"), QStringLiteral("+") + numberView->callingCode());
    }
    return body;
}

void ZQSignUpViewController::okButtonClick()
{
    okBtn->properties()->state = ComponentState::normal;
    okBtn->reloadData();
    if (zqNetworkUnreachable()) {
        showToast(kNoNetwork);
        return;
    }
    // This runs before the checks on the form, so it is also called for a click that ends without
    // a registration.
    if (continueBlock)
        continueBlock();
    const QString email = text(emailTextF);
    const QString code = text(codeTextF);
    const QString password = pwdTextF->properties()->text;
    // The job title or phone number is not in this list; the button is kept disabled by
    // updateSubmitButtonState() while that field is empty.
    for (const QString& required : {text(userNameTextF), text(companyNameTextF), text(companyWebsiteTextF), email, code, password})
        if (required.isEmpty())
            return;
    if (!ZQTools::isValidEmail(email)) {
        showPlainEmailError(kInvalidEmail);
        return;
    }
    if (!ZQTools::isValidVerificationCode(code)) {
        showCodeError(tr_(kCodeError), true);
        return;
    }
    // Both limits are allowed: 8 and 32 pass, 7 and 33 are refused.
    const int length = ZQPasswordRules::visibleLength(password);
    if (length < 8 || length > 32) {
        showPasswordError(tr_(kPasswordLength), true);
        return;
    }
    clearFirstResponder();
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Operation"), QStringLiteral("Register"),
                                                     QStringLiteral("Register_CreateAccount_Click"), 2);
    // The loading state stays on past this request. readRegistrationReply() ends it, on success
    // only after the member data has come back.
    ZQViewExtensions::beginLoading(view());
    QPointer<ZQSignUpViewController> page = this;
    ZQRequestServer::OrloPOSTWithUrl(kRegisterPath, registrationBody(),
                                     [page](bool success, const std::optional<ZQRequestResultModel>& model,
                                            const std::optional<ZQRequestError>&) {
                                         if (page)
                                             page->readRegistrationReply(success, model);
                                     });
}

// Handles the reply in three steps: a failure is shown at its field or as a toast, a success must
// carry an access token, and then the member data is fetched. Each way out has to call
// endLoading() once, or the page would stay in its loading state.
void ZQSignUpViewController::readRegistrationReply(bool success, const std::optional<ZQRequestResultModel>& model)
{
    if (!success) {
        ZQViewExtensions::endLoading(view());
        const int code = model ? model->code : -1;
        if (code == 103)
            showCodeError(tr_(kCodeError), true);
        else if (code == 117 || code == 130)
            showPlainEmailError(kJoinedTeam);
        else if (code == 129)
            showExistingAccountTip();
        else
            showToast(kServerError);
        return;
    }
    // A missing model or result becomes a null value. Its toObject() is empty, so the token is
    // undefined and fails the check below without a special case.
    const QJsonValue result = model && model->resultData ? *model->resultData : QJsonValue();
    const QJsonValue token = result.toObject().value(QLatin1String("accessToken"));
    if (!result.isObject() || !token.isString() || token.toString().isEmpty()) {
        ZQViewExtensions::endLoading(view());
        return;
    }
    // The token is stored first, so that it is in place when the member data is requested.
    ZQMemberInfo::shared().setAccessToken(token.toString());
    QPointer<ZQSignUpViewController> page = this;
    ZQMemberInfo::GetMemberInfoWithCallback([page](bool ok, const std::optional<ZQRequestResultModel>&) {
        if (!page)
            return;
        // Read while the page is known to exist; the timer below no longer depends on it.
        const int pause = page->m_finishDelay;
        ZQViewExtensions::endLoading(page->view());
        if (!ok)
            return;
        page->showToast(QStringLiteral("Successful registration and login."));
        // The notification goes out even when the page has gone in the meantime.
        QTimer::singleShot(pause, qApp, [page] {
            // The timer belongs to qApp, so destroying the page does not cancel it. The page is
            // checked after the post, as an observer may have closed it, and finishBlock is then
            // left out.
            orlo::NotificationCenter::defaultCenter().post(ZQSignUpSuccessNotification);
            if (page && page->finishBlock)
                page->finishBlock();
        });
    });
}
