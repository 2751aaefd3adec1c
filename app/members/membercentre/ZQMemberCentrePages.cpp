/*
 * Builds the pages that take a member from e-mail address to code to new password, with the
 * fading, styling, alert and waiting helpers they share. A page comes from its static makeView,
 * which hands it a view model, connects to that model's signals and styles the page from it;
 * switchPage then fades the old page out and the new one in. Field edits are written to the model,
 * and its change signals return over queued connections to restyle the page. A page owns its model
 * as a QObject child, so moving on means either a fresh model made from the e-mail or passing the
 * same one along. Replies to requests arrive in callbacks that hold the page by QPointer, and an
 * empty optional leaves the page where it is.
 */
#include "members/membercentre/ZQMemberCentrePages.h"

#include "members/membercentre/ZQSignUpView.h"
#include "tools/ZQAppearance.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQAppFonts.h"

#include "platform/SettingsStore.h"
#include "shell/AppLocalizedString.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Each half of a page switch.
constexpr int kFadeMs = 300;

// Shared by the framed fields and the filled buttons, so that they line up at the same height.
constexpr int kFieldHeight = 36;
// Checked when Next is pressed: 100 characters pass this limit, 101 are refused as a format error.
constexpr int kMaxEmailLength = 100;
// While the member types, only a longer code is marked as wrong: six characters clear the error
// line, a seventh brings it up.
constexpr int kCodeLength = 6;

// These colours are fallbacks, used when ZQAppearance has no colour under the name asked for.
const QColor kGrey(0xDA, 0xDB, 0xDE);
const QColor kRed(0xFA, 0x1E, 0x5D);
const QColor kBlue(0x27, 0x3C, 0x62);
const QColor kLinkBlue(0x49, 0x82, 0xE6);

QString tr_(const char* key)
{
    return ZQSignUpViewModel::text(key);
}

// Fades the widget's opacity to `to`, then runs `done`.
void fade(QWidget* widget, qreal from, qreal to, std::function<void()> done)
{
    // The widget owns its effect, and setting a new one deletes the one before. A second fade on
    // the same widget therefore replaces the first instead of adding to it.
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setDuration(kFadeMs);
    animation->setStartValue(from);
    animation->setEndValue(to);
    // The widget is the context object, so nothing runs once it is destroyed. done may retire the
    // widget, but with deleteLater, which waits for the event loop, so the widget can still be
    // used after done returns.
    QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget, done = std::move(done)] {
        if (done)
            done();
        // A fully opaque widget no longer needs the effect, so it is dropped. After a fade to 0
        // the effect stays, because removing it would make the widget visible again.
        if (widget->graphicsEffect() && widget->graphicsEffect()->property("opacity").toReal() >= 1.0)
            widget->setGraphicsEffect(nullptr);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Shows a warning with one button and returns at once; the rest of the work belongs in then, which
// runs after the box is closed. Without a widget to stand over, the box attaches to the active
// window.
void showAlert(const QString& message, const QString& button, QWidget* over, std::function<void()> then)
{
    auto* alert = new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::NoButton,
                                  over ? over->window() : QApplication::activeWindow());
    alert->addButton(button, QMessageBox::AcceptRole);
    alert->setObjectName(QStringLiteral("ZQMemberCentreAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Window modality needs a parent window to block. With no parent the box blocks the whole
    // application instead.
    alert->setWindowModality(alert->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    // The result code is ignored, so then runs whether the button was pressed or the box was
    // dismissed.
    QObject::connect(alert, &QMessageBox::finished, alert, [then = std::move(then)](int) {
        if (then)
            then();
    });
    alert->open();
}

// A field's frame: its fill and border, from the properties the page sets.
class FieldBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The look comes from dynamic properties read at each paint. An unset width reads as 0 and an
    // unset colour as invalid, so a box nobody has styled draws neither border nor fill.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int width = property("zqBorderWidth").toInt();
        const QColor fill = property("zqFill").value<QColor>();
        const QColor border = property("zqBorderColor").value<QColor>();
        // The half-pixel inset puts a one-pixel stroke on pixel centres and inside the widget: a
        // box 200 by 36 draws its frame from 0.5 to 199.5 and from 0.5 to 35.5.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(width > 0 && border.isValid() ? QPen(border, width) : QPen(Qt::NoPen));
        painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(frame, 4, 4);
    }
};

}  // namespace

// --- the box ---

ZQMemberBox::ZQMemberBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rightBox"));
    setAutoFillBackground(true);
}

// Takes ownership of the view and retires the previous one. Passing the current view does nothing;
// passing null empties the box and still emits the signal.
void ZQMemberBox::setContentView(QWidget* view)
{
    if (view == m_content)
        return;
    if (m_content) {
        // The old view is hidden now because deleteLater leaves it alive until the event loop
        // runs. Deleting it on the spot would be wrong: switchPage gets here from a callback of
        // that very view's fade.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = view;
    if (view) {
        view->setParent(this);
        view->setGeometry(rect());
        // Giving a widget a new parent hides it, so it has to be shown explicitly.
        view->show();
    }
    // Emitted last, when the new view already has its parent, its size and its place in m_content.
    emit contentViewChanged(view);
}

// The content is not in a layout, so its size must be made to follow the box by hand.
void ZQMemberBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}

// --- the page base ---

ZQMemberCentrePage::ZQMemberCentrePage(QWidget* parent) : QWidget(parent)
{
    // The page starts with a model of its own, so the slots connected in the constructors have one
    // to work on before makeView puts in the real one.
    setViewModel(new ZQSignUpViewModel);
}

ZQMemberCentrePage::~ZQMemberCentrePage() = default;

// Makes the page the model's parent. The model must not be null. Signals are not reconnected here,
// so this has to come before bindViewModel.
void ZQMemberCentrePage::setViewModel(ZQSignUpViewModel* model)
{
    if (model == m_viewModel)
        return;
    // The replaced model is deleted only if it is still this page's child. One that was handed to
    // another page has that page as its parent and must live on.
    if (m_viewModel && m_viewModel->parent() == this)
        m_viewModel->deleteLater();
    m_viewModel = model;
    model->setParent(this);
}

// The theme callback runs the whole of updateUIThemeColor, so that method must be repeatable and
// must not lose what the member has typed.
void ZQMemberCentrePage::observeAppearance()
{
    m_hooks.observeTheme(this, [this] { updateUIThemeColor(); });
}

// Takes over target, which comes in without a parent. The old page fades out for 300 ms, the pages
// are exchanged, and the new one fades in for 300 ms, so a switch takes about 600 ms in all.
void ZQMemberCentrePage::switchPage(QWidget* current, QWidget* target)
{
    QWidget* container = current ? current->parentWidget() : nullptr;
    if (!container) {
        // With no container there is nowhere to put the new page. Deleting it also deletes its
        // model, which is its child.
        delete target;
        return;
    }
    // A widget without a parent would open as a window of its own if shown, so it stays hidden
    // until it is in the container.
    target->hide();
    // The exchange happens 300 ms later, and by then the pages or the container may have been
    // destroyed. QPointer turns null in that case.
    QPointer<QWidget> from(current);
    QPointer<QWidget> to(target);
    QPointer<QWidget> in(container);
    fade(current, 1.0, 0.0, [from, to, in] {
        if (!to || !in)
            return;
        if (auto* box = qobject_cast<ZQMemberBox*>(in.data())) {
            // Gives the page an effect at zero opacity before the box shows it, so it enters
            // unseen. The fade to 1 below then replaces this effect.
            fade(to, 0.0, 0.0, nullptr);
            box->setContentView(to);
        } else {
            // A plain container does not look after its pages, so what ZQMemberBox does in
            // setContentView is done here: retire the old page, then parent, size and show the new
            // one.
            if (from) {
                from->hide();
                from->deleteLater();
            }
            to->setParent(in);
            to->setGeometry(in->rect());
            to->show();
        }
        fade(to, 0.0, 1.0, nullptr);
    });
}

// Covers the whole window that holds the given widget, not just the widget. Null is ignored.
void ZQMemberCentrePage::showWaitingView(QWidget* inWindowOf)
{
    QWidget* window = inWindowOf ? inWindowOf->window() : nullptr;
    if (!window)
        return;
    // An earlier cover is taken away first, so repeated calls leave one and not a stack.
    removeWaitingView(window);
    auto* waiting = new WaitingView(window);
    waiting->setGeometry(window->rect());
    waiting->show();
    waiting->raise();
    waiting->startAnimation();
    if (waiting->indicator())
        waiting->indicator()->show();
}

// Finds the covers by type among all descendants of the window, so the caller keeps no pointer to
// them. The widget passed must be in the same window as the one given to showWaitingView.
void ZQMemberCentrePage::removeWaitingView(QWidget* inWindowOf)
{
    QWidget* window = inWindowOf ? inWindowOf->window() : nullptr;
    if (!window)
        return;
    for (WaitingView* waiting : window->findChildren<WaitingView*>()) {
        waiting->stopAnimation();
        waiting->hide();
        waiting->deleteLater();
        // Deletion is deferred, so the cover is also cut loose from the window. Otherwise
        // hasWaitingView would go on finding it until the event loop ran. The loop walks a list
        // already collected, so unparenting inside it does no harm.
        waiting->setParent(nullptr);
    }
}

bool ZQMemberCentrePage::hasWaitingView(QWidget* inWindowOf)
{
    QWidget* window = inWindowOf ? inWindowOf->window() : nullptr;
    return window && !window->findChildren<WaitingView*>().isEmpty();
}

// Looks the name up in ZQAppearance and uses the fallback when the lookup comes back empty.
QColor ZQMemberCentrePage::color(const char* name, const QColor& fallback)
{
    return ZQAppearance::namedColor(QString::fromLatin1(name)).value_or(fallback);
}

// The fallback depends on the mode at the moment of the call, so a stored result goes stale when
// the theme changes; ask again instead.
QColor ZQMemberCentrePage::surfaceColor()
{
    return color("membercentercolor", ZQAppearance::isDarkMode() ? QColor(0x25, 0x26, 0x29) : QColor(Qt::white));
}

// The name is a lookup key and not a literal colour: in dark mode the fallback is white.
QColor ZQMemberCentrePage::titleTextColor()
{
    return color("000000", ZQAppearance::isDarkMode() ? QColor(Qt::white) : QColor(Qt::black));
}

// Changing a dynamic property does not repaint a widget, hence the update. The values have an
// effect only on a widget that reads them when painting, as FieldBox does.
void ZQMemberCentrePage::setBorder(QWidget* box, const QColor& c, int width)
{
    box->setProperty("zqBorderColor", c);
    box->setProperty("zqBorderWidth", width);
    box->update();
}

void ZQMemberCentrePage::setFill(QWidget* box, const QColor& c)
{
    box->setProperty("zqFill", c);
    box->update();
}

// Labels draw with WindowText, line edits with Text and buttons with ButtonText. Setting all three
// lets one call serve each kind of widget.
void ZQMemberCentrePage::setTextColor(QWidget* widget, const QColor& c)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, c);
    palette.setColor(QPalette::Text, c);
    palette.setColor(QPalette::ButtonText, c);
    widget->setPalette(palette);
}

// The make helpers only build the widgets. Texts and colours come from the style helpers, which
// run again when the theme changes.
QLabel* ZQMemberCentrePage::makeTitle()
{
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("resetPasswordsLabel"));
    return title;
}

QWidget* ZQMemberCentrePage::makeFramedBox(const QString& objectName)
{
    auto* box = new FieldBox(this);
    box->setObjectName(objectName);
    return box;
}

// Returns the frame and hands the line edit back through field, which must not be null. The
// frame's fill and border are left to setFill and setBorder.
QWidget* ZQMemberCentrePage::makeFieldBox(QLineEdit** field, const QString& objectName)
{
    QWidget* box = makeFramedBox(objectName);
    box->setFixedHeight(kFieldHeight);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(10, 0, 6, 0);
    *field = new QLineEdit(box);
    (*field)->setFrame(false);
    (*field)->setAttribute(Qt::WA_MacShowFocusRect, false);
    (*field)->setStyleSheet(QStringLiteral("background: transparent;"));
    // The field takes all the spare width, so a button that a page later adds to this layout sits
    // at the right end.
    layout->addWidget(*field, 1);
    return box;
}

// Starts hidden, and a hidden label takes no room in the column. styleErrorLine shows it once
// there is a message.
QLabel* ZQMemberCentrePage::makeErrorLabel(const QString& objectName)
{
    auto* label = new QLabel(this);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->hide();
    return label;
}

QPushButton* ZQMemberCentrePage::makeFilledButton(const QString& objectName)
{
    auto* button = new QPushButton(this);
    button->setObjectName(objectName);
    button->setFixedHeight(kFieldHeight);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton* ZQMemberCentrePage::makeLinkButton(const QString& objectName)
{
    auto* button = new QPushButton(this);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void ZQMemberCentrePage::styleTitle(QLabel* title)
{
    title->setText(tr_("Reset Password"));
    title->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Medium"), 20));
    setTextColor(title, titleTextColor());
}

void ZQMemberCentrePage::styleFilledButton(QPushButton* button, const QString& title)
{
    button->setText(title);
    button->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 13));
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 4px; }")
                              .arg(color("273C62", kBlue).name(), color("FFFFFF", Qt::white).name()));
}

void ZQMemberCentrePage::styleLinkButton(QPushButton* button, const QString& title)
{
    button->setText(title);
    button->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 12));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                              .arg(color("4982E6", kLinkBlue).name()));
}

// The message decides everything: an empty one hides the label and turns the frame grey, any other
// shows the label and turns the frame red. Calling it again with the same message changes nothing.
void ZQMemberCentrePage::styleErrorLine(QLabel* label, QWidget* box, const QString& message)
{
    label->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 9));
    setTextColor(label, color("FA1E5D", kRed));
    label->setText(message);
    label->setVisible(!message.isEmpty());
    setBorder(box, message.isEmpty() ? color("DADBDE", kGrey) : color("FA1E5D", kRed));
}

// The model's sendContent is either the translated Send or Resend or the seconds left. During the
// countdown a content of 42 appears as 42s on grey.
void ZQMemberCentrePage::styleSendBox(QPushButton* sendBox, const ZQSignUpViewModel* model)
{
    const QString content = model->sendContent();
    // This is a comparison of translated texts, so the model has to take its two words from the
    // same translation that tr_ uses.
    const bool counting = content != tr_("Send") && content != tr_("Resend");
    QColor fill;
    QColor text;
    if (counting) {
        fill = color("DADBDE", kGrey);
        text = color("0E1114", QColor(0x0E, 0x11, 0x14));
        sendBox->setText(content + QLatin1Char('s'));
    } else {
        // The button looks faded until the e-mail is valid. This is only its look; whether a press
        // does anything is decided in sendBoxPressed.
        const bool ready = !model->email().isEmpty() && model->isValidEmail();
        fill = ready ? color("273C62", kBlue) : color("273C62_0.4", QColor(0x27, 0x3C, 0x62, 102));
        text = color("FFFFFF", Qt::white);
        sendBox->setText(content);
    }
    sendBox->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 13));
    // HexArgb keeps the transparency that the plain name would drop: the faded blue with alpha
    // 102, which is 0.4 of 255, becomes #66273c62.
    sendBox->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 4px; }")
                               .arg(fill.name(QColor::HexArgb), text.name()));
}

namespace {

// The column every reset page lays its parts in.
QVBoxLayout* column(QWidget* page)
{
    // Creating the layout with the page as its parent also installs it on the page.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(48, 80, 48, 40);
    layout->setSpacing(6);
    return layout;
}

}  // namespace

// --- the e-mail page ---

ZQForgotPasswordView::ZQForgotPasswordView(QWidget* parent) : ZQMemberCentrePage(parent)
{
    setObjectName(QStringLiteral("ZQForgotPasswordView"));
    QVBoxLayout* layout = column(this);
    resetPasswordsLabel = makeTitle();
    emailBox = makeFieldBox(&emailTextField, QStringLiteral("emailBox"));
    emailTextField->setObjectName(QStringLiteral("emailTextField"));
    emailErrorLabel = makeErrorLabel(QStringLiteral("emailErrorLabel"));
    nextButton = makeFilledButton(QStringLiteral("nextButton"));
    backButton = makeLinkButton(QStringLiteral("backButton"));
    layout->addWidget(resetPasswordsLabel);
    layout->addSpacing(24);
    layout->addWidget(emailBox);
    layout->addWidget(emailErrorLabel);
    layout->addSpacing(24);
    layout->addWidget(nextButton);
    layout->addWidget(backButton, 0, Qt::AlignHCenter);
    // The stretch takes up the spare height and keeps the parts together at the top.
    layout->addStretch(1);

    // textEdited fires for the member's own edits and not for setText, so refilling the field in
    // updateUIThemeColor does not wipe an error that is showing.
    connect(emailTextField, &QLineEdit::textEdited, this, [this](const QString& text) {
        viewModel()->setEmail(text);
        viewModel()->setEmailErrorMessage(QString());
        // The frame turns grey at once. The label follows when the queued showError runs.
        setBorder(emailBox, color("DADBDE", kGrey));
    });
    connect(emailTextField, &QLineEdit::editingFinished, this, [this] { viewModel()->setEmail(emailTextField->text()); });
    connect(emailTextField, &QLineEdit::returnPressed, this, &ZQForgotPasswordView::nextButtonAction);
    connect(nextButton, &QPushButton::clicked, this, &ZQForgotPasswordView::nextButtonAction);
    connect(backButton, &QPushButton::clicked, this, &ZQForgotPasswordView::backButtonAction);
}

// The order matters: the model is set before bindViewModel, which connects to whatever model the
// page holds, and the page would otherwise listen to the default one about to be deleted. The
// container only lends its size and may be null; switchPage does the parenting.
ZQForgotPasswordView* ZQForgotPasswordView::makeView(ZQSignUpViewModel* model, QWidget* container)
{
    auto* page = new ZQForgotPasswordView;
    if (container)
        page->setGeometry(container->rect());
    page->setViewModel(model);
    model->setScreenType(ZQLoginScreenType::resetEmailPage);
    page->bindViewModel();
    page->updateUIThemeColor();
    page->observeAppearance();
    return page;
}

void ZQForgotPasswordView::bindViewModel()
{
    // Queued, so showError runs after the model's setter has returned and reads the message as it
    // stands by then.
    connect(viewModel(), &ZQSignUpViewModel::emailErrorMessageChanged, this, &ZQForgotPasswordView::showError,
            Qt::QueuedConnection);
}

void ZQForgotPasswordView::showError()
{
    styleErrorLine(emailErrorLabel, emailBox, viewModel()->emailErrorMessage());
}

void ZQForgotPasswordView::updateUIThemeColor()
{
    styleTitle(resetPasswordsLabel);
    emailTextField->setPlaceholderText(tr_("Please enter email address"));
    // Restores the text from the model. Edits are stored there as they are typed, so a theme
    // change loses nothing.
    emailTextField->setText(viewModel()->email());
    setTextColor(emailTextField, titleTextColor());
    setFill(emailBox, color("texefiedfillcolor", ZQAppearance::isDarkMode() ? QColor(0x32, 0x33, 0x37) : QColor(Qt::white)));
    showError();
    styleFilledButton(nextButton, tr_("Next"));
    styleLinkButton(backButton, tr_("Previous Step"));
}

// Checks the address here first and asks the model only if it passes. A known address leads to the
// code page; an unknown one leads, after an alert, to the sign-in page.
void ZQForgotPasswordView::nextButtonAction()
{
    ZQSignUpViewModel* model = viewModel();
    const QString email = model->email();
    if (email.isEmpty() || email.size() > kMaxEmailLength || !model->isValidEmail()) {
        model->setEmailErrorMessage(tr_("Email format error. Please enter the correct email."));
        return;
    }
    model->setEmailErrorMessage(QString());
    showWaitingView(this);
    // The reply may come after the page is gone, so the callback holds a guarded pointer and not
    // this.
    QPointer<ZQForgotPasswordView> self(this);
    model->forgotPasswordNextAction([self](std::optional<bool> success, const QString&) {
        if (!self)
            return;
        // The cover goes first, whatever the answer, so that none of the paths below leaves the
        // window blocked.
        removeWaitingView(self);
        if (!success)
            return;  // nothing was asked: the page stays as it was
        const QString address = self->viewModel()->email();
        if (*success) {
            QWidget* container = self->parentWidget();
            switchPage(self, ZQEnterVerificationCodeView::makeView(ZQSignUpViewModel::carrying(address), container));
            return;
        }
        // Puts the alert off until the model's callback has returned. With the page as context it
        // is dropped if the page is destroyed first.
        QTimer::singleShot(0, self, [self, address] {
            showAlert(tr_("This email has not been registered, please log in through the account verification code, we "
                          "will automatically register an account for you."),
                      QStringLiteral("OK"), self, [self, address] {
                          if (!self)
                              return;
                          ZQSignUpViewModel* fresh = ZQSignUpViewModel::carrying(address);
                          // Set before makeView, so the sign-in page has the flag from the start.
                          fresh->sendCode = true;
                          switchPage(self, ZQSignUpView::makeView(fresh, self->parentWidget()));
                      });
        });
    });
}

void ZQForgotPasswordView::backButtonAction()
{
    // Goes back with a fresh model made from the e-mail. The present one is this page's child and
    // is deleted with it.
    switchPage(this, ZQSignUpView::makeView(ZQSignUpViewModel::carrying(viewModel()->email()), parentWidget()));
}

// --- the code page ---

ZQEnterVerificationCodeView::ZQEnterVerificationCodeView(QWidget* parent) : ZQMemberCentrePage(parent)
{
    setObjectName(QStringLiteral("ZQEnterVerificationCodeView"));
    QVBoxLayout* layout = column(this);
    resetPasswordsLabel = makeTitle();
    tipLabel = new QLabel(this);
    tipLabel->setObjectName(QStringLiteral("tipLabel"));
    tipLabel->setWordWrap(true);
    verifficationBox = makeFieldBox(&verifficationTextField, QStringLiteral("verifficationBox"));
    verifficationTextField->setObjectName(QStringLiteral("verifficationTextField"));
    sendBox = new QPushButton(verifficationBox);
    sendBox->setObjectName(QStringLiteral("sendBox"));
    sendBox->setFixedSize(72, 26);
    sendBox->setCursor(Qt::PointingHandCursor);
    // Added after the field, so it sits inside the frame at its right end.
    verifficationBox->layout()->addWidget(sendBox);
    verifficationErrorLabel = makeErrorLabel(QStringLiteral("verifficationErrorLabel"));
    nextButton = makeFilledButton(QStringLiteral("nextButton"));
    backButton = makeLinkButton(QStringLiteral("backButton"));
    layout->addWidget(resetPasswordsLabel);
    layout->addSpacing(8);
    layout->addWidget(tipLabel);
    layout->addSpacing(16);
    layout->addWidget(verifficationBox);
    layout->addWidget(verifficationErrorLabel);
    layout->addSpacing(24);
    layout->addWidget(nextButton);
    layout->addWidget(backButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // Clears the error at once. If the code is now too long, the queued handler in bindViewModel
    // sets it again.
    connect(verifficationTextField, &QLineEdit::textEdited, this, [this](const QString& text) {
        viewModel()->setVerificationCode(text);
        viewModel()->setPasswordErrorMessage(QString());
    });
    connect(verifficationTextField, &QLineEdit::editingFinished, this,
            [this] { viewModel()->setVerificationCode(verifficationTextField->text()); });
    connect(verifficationTextField, &QLineEdit::returnPressed, this, &ZQEnterVerificationCodeView::nextButtonAction);
    // Uses pressed and not clicked, so it acts when the mouse button goes down.
    connect(sendBox, &QPushButton::pressed, this, &ZQEnterVerificationCodeView::sendBoxPressed);
    connect(nextButton, &QPushButton::clicked, this, &ZQEnterVerificationCodeView::nextButtonAction);
    connect(backButton, &QPushButton::clicked, this, &ZQEnterVerificationCodeView::backButtonAction);
}

// Creating this page also sends a code, so make it only when it is about to be shown. Signals are
// bound before the sending starts, so changes to the countdown reach the send button.
ZQEnterVerificationCodeView* ZQEnterVerificationCodeView::makeView(ZQSignUpViewModel* model, QWidget* container)
{
    auto* page = new ZQEnterVerificationCodeView;
    if (container)
        page->setGeometry(container->rect());
    page->setViewModel(model);
    model->setScreenType(ZQLoginScreenType::resetCodePage);
    // Set before the first styling, so the button opens as 60s and not as Send.
    model->setSendContent(QStringLiteral("60"));
    page->bindViewModel();
    page->updateUIThemeColor();
    // The one code of the page's appearance; later ones only on Resend.
    model->sendVerificationCode(1, 60);
    page->observeAppearance();
    return page;
}

void ZQEnterVerificationCodeView::bindViewModel()
{
    ZQSignUpViewModel* model = viewModel();
    connect(model, &ZQSignUpViewModel::sendContentChanged, this, &ZQEnterVerificationCodeView::updateSendDisplay,
            Qt::QueuedConnection);
    connect(model, &ZQSignUpViewModel::passwordErrorMessageChanged, this, &ZQEnterVerificationCodeView::showError,
            Qt::QueuedConnection);
    // Only a code over the limit is an error here: 123456 clears the line, 1234567 brings it up. A
    // short code goes unmarked until Next, since the member may still be typing.
    connect(
        model, &ZQSignUpViewModel::verificationCodeChanged, this,
        [this](const QString& code) {
            viewModel()->setPasswordErrorMessage(code.size() > kCodeLength ? tr_("Verification code error.") : QString());
        },
        Qt::QueuedConnection);
}

void ZQEnterVerificationCodeView::showError()
{
    styleErrorLine(verifficationErrorLabel, verifficationBox, viewModel()->passwordErrorMessage());
}

void ZQEnterVerificationCodeView::updateSendDisplay()
{
    styleSendBox(sendBox, viewModel());
}

// Unlike the e-mail page, this does not refill the field, so a code being typed stays as it is.
// The address in the tip is read from the model each time.
void ZQEnterVerificationCodeView::updateUIThemeColor()
{
    styleTitle(resetPasswordsLabel);
    tipLabel->setText(tr_("We have sent you a code via email to") + QLatin1Char(' ') + viewModel()->email());
    tipLabel->setFont(ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), 12));
    setTextColor(tipLabel, color("0E1114", ZQAppearance::isDarkMode() ? QColor(0xE6, 0xE6, 0xE6) : QColor(0x0E, 0x11, 0x14)));
    verifficationTextField->setPlaceholderText(tr_("Please enter code"));
    setTextColor(verifficationTextField, titleTextColor());
    setFill(verifficationBox, color("texefiedfillcolor", ZQAppearance::isDarkMode() ? QColor(0x32, 0x33, 0x37) : QColor(Qt::white)));
    showError();
    updateSendDisplay();
    styleFilledButton(nextButton, tr_("Next"));
    styleLinkButton(backButton, tr_("Previous Step"));
}

// Sends again with the same arguments as makeView. It does nothing without an e-mail address or
// while the model's sendBoxSelect is set.
void ZQEnterVerificationCodeView::sendBoxPressed()
{
    ZQSignUpViewModel* model = viewModel();
    if (model->email().isEmpty() || model->sendBoxSelect)
        return;
    model->sendVerificationCode(1, 60);
}

void ZQEnterVerificationCodeView::nextButtonAction()
{
    ZQSignUpViewModel* model = viewModel();
    if (!model->isValidVerificationCode()) {
        model->setPasswordErrorMessage(tr_("Verification code error."));
        return;
    }
    model->setPasswordErrorMessage(QString());
    QPointer<ZQEnterVerificationCodeView> self(this);
    // The comparison lets only a definite true through. A refusal and an empty answer both leave
    // the member on this page.
    model->enterVerificationCodeNextAction([self](std::optional<bool> success, const QString&) {
        if (!self || success != std::optional<bool>(true))
            return;
        // Passes on the same model, not a fresh one. The new page becomes its parent, so it
        // outlives this page; while this page fades out, both are connected to it.
        switchPage(self, ZQEnterNewPasswordView::makeView(self->viewModel(), self->parentWidget()));
    });
}

void ZQEnterVerificationCodeView::backButtonAction()
{
    switchPage(this, ZQForgotPasswordView::makeView(ZQSignUpViewModel::carrying(viewModel()->email()), parentWidget()));
}

// --- the new-password page ---

ZQEnterNewPasswordView::ZQEnterNewPasswordView(QWidget* parent) : ZQMemberCentrePage(parent)
{
    setObjectName(QStringLiteral("ZQEnterNewPasswordView"));
    QVBoxLayout* layout = column(this);
    resetPasswordsLabel = makeTitle();
    passwordBox = makeFieldBox(&passwordTextField, QStringLiteral("passwordBox"));
    passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
    visibleButton = new QPushButton(passwordBox);
    visibleButton->setObjectName(QStringLiteral("visibleButton"));
    visibleButton->setFlat(true);
    visibleButton->setFixedSize(24, 24);
    visibleButton->setCursor(Qt::PointingHandCursor);
    passwordBox->layout()->addWidget(visibleButton);
    passwordErrorLabel = makeErrorLabel(QStringLiteral("passwordErrorLabel"));
    finshButton = makeFilledButton(QStringLiteral("finshButton"));
    layout->addWidget(resetPasswordsLabel);
    layout->addSpacing(24);
    layout->addWidget(passwordBox);
    layout->addWidget(passwordErrorLabel);
    layout->addSpacing(24);
    layout->addWidget(finshButton);
    layout->addStretch(1);

    // Reads the field itself instead of taking the signal's argument, so one lambda serves both
    // textEdited and editingFinished, which has none.
    const auto take = [this] { viewModel()->setPassword(passwordTextField->text()); };
    connect(passwordTextField, &QLineEdit::textEdited, this, take);
    connect(passwordTextField, &QLineEdit::editingFinished, this, take);
    connect(passwordTextField, &QLineEdit::returnPressed, this, &ZQEnterNewPasswordView::finishAction);
    connect(visibleButton, &QPushButton::clicked, this, &ZQEnterNewPasswordView::visibleAction);
    connect(finshButton, &QPushButton::clicked, this, &ZQEnterNewPasswordView::finishAction);
}

ZQEnterNewPasswordView* ZQEnterNewPasswordView::makeView(ZQSignUpViewModel* model, QWidget* container)
{
    auto* page = new ZQEnterNewPasswordView;
    if (container)
        page->setGeometry(container->rect());
    page->setViewModel(model);
    model->setScreenType(ZQLoginScreenType::resetPasswordPage);
    page->bindViewModel();
    // This also sets the echo mode, through updateVisibility. The constructor leaves the field at
    // its default, which shows plain text, so the call must come before the page is shown.
    page->updateUIThemeColor();
    page->observeAppearance();
    return page;
}

void ZQEnterNewPasswordView::bindViewModel()
{
    ZQSignUpViewModel* model = viewModel();
    connect(model, &ZQSignUpViewModel::isVisibleChanged, this, &ZQEnterNewPasswordView::updateVisibility,
            Qt::QueuedConnection);
    connect(
        model, &ZQSignUpViewModel::passwordErrorMessageChanged, this,
        [this] { styleErrorLine(passwordErrorLabel, passwordBox, viewModel()->passwordErrorMessage()); },
        Qt::QueuedConnection);
    // Marks only a password over the maximum length. Shortening it to the limit clears the error
    // again.
    connect(
        model, &ZQSignUpViewModel::passwordChanged, this,
        [this](const QString& password) {
            viewModel()->setPasswordErrorMessage(password.size() > kMaxPasswordLength ? tr_("Password error.") : QString());
        },
        Qt::QueuedConnection);
}

void ZQEnterNewPasswordView::updateVisibility()
{
    const bool visible = viewModel()->isVisible();
    passwordTextField->setEchoMode(visible ? QLineEdit::Normal : QLineEdit::Password);
    // Refills the field from the model, which already holds the typed text because edits are
    // stored at once. setText does not fire textEdited, so this does not write back.
    passwordTextField->setText(viewModel()->password());
    visibleButton->setIcon(QIcon(QStringLiteral(":/images/%1").arg(visible ? "passwordVisible" : "passwordUnVisible")));
    visibleButton->setText(visible ? QStringLiteral("◉") : QStringLiteral("◎"));
}

void ZQEnterNewPasswordView::updateUIThemeColor()
{
    styleTitle(resetPasswordsLabel);
    passwordTextField->setPlaceholderText(tr_("Please enter a new password"));
    setTextColor(passwordTextField, titleTextColor());
    setTextColor(visibleButton, titleTextColor());
    setFill(passwordBox, color("texefiedfillcolor", ZQAppearance::isDarkMode() ? QColor(0x32, 0x33, 0x37) : QColor(Qt::white)));
    styleErrorLine(passwordErrorLabel, passwordBox, viewModel()->passwordErrorMessage());
    updateVisibility();
    styleFilledButton(finshButton, tr_("Finish"));
}

void ZQEnterNewPasswordView::visibleAction()
{
    // Changes only the model. The field and the button follow when isVisibleChanged reaches
    // updateVisibility.
    viewModel()->setIsVisible(!viewModel()->isVisible());
}

// An empty answer keeps the page open. Success and failure both end at the sign-in page, but
// failure shows its message first and moves on when the alert is closed.
void ZQEnterNewPasswordView::finishAction()
{
    viewModel()->setPasswordErrorMessage(QString());
    QPointer<ZQEnterNewPasswordView> self(this);
    viewModel()->resetPassword([self](std::optional<bool> success, const QString& message) {
        if (!self || !success)
            return;
        if (*success) {
            orlo::SettingsStore& settings = orlo::SettingsStore::standard();
            // Stores the address under the member account key before the page is left.
            settings.setValue(MemberSystemAccountKey, self->viewModel()->email());
            settings.synchronize();
            // Leaves the page only after the model's callback has returned, and not at all if the
            // page has been destroyed by then.
            QTimer::singleShot(0, self, [self] { self->switchToSignIn(); });
            return;
        }
        QTimer::singleShot(0, self, [self, message] {
            // The message comes with the reply, so it is looked up in the app's own strings and
            // not through tr_.
            showAlert(appLocalizedString(message), appLocalizedString(QStringLiteral("OK")), self, [self] {
                if (self)
                    self->switchToSignIn();
            });
        });
    });
}

// Carries the e-mail and the password just typed into a fresh model set to password sign-in, so
// they need not be entered again. The state is set before makeView, which is given the finished
// model.
void ZQEnterNewPasswordView::switchToSignIn()
{
    ZQSignUpViewModel* fresh = ZQSignUpViewModel::carrying(viewModel()->email());
    fresh->setPassword(viewModel()->password());
    fresh->setSignUpState(ZQSignUpState::passwordSignIn);
    switchPage(this, ZQSignUpView::makeView(fresh, parentWidget()));
}
