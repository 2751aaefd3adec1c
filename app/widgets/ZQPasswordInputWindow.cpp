/*
 * Asks for a PDF's password in a modal dialog and reports an answer once. The static entry points
 * build a prompt, give it the file and the kind of password, and show it through present;
 * confirming runs tryPassword, and finish hides the dialog and calls itemClick. The trial unlocks
 * a document opened just for it, so the caller receives the password and has to unlock its own
 * document with it. checkDocumentPermission goes to the prompt only when the file's present rights
 * do not suffice. The document's permission status is read here as 0 for not opened, 1 for opened
 * with restrictions and 2 for full rights.
 */
#include "widgets/ZQPasswordInputWindow.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQStoredSettings.h"
#include "widgets/ZQDesignButton.h"
#include "widgets/ZQSecureTextFiled.h"
#include "widgets/base/ZQBaseWindow.h"

#include "controls/ComponentButtonProperty.h"
#include "theme/ComponentLibrary.h"

#include "document/TPDFDocument.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The design button's looks of the component library's button of that style, size M: normal,
// hovered, pressed and disabled.
void applyComponentLook(ZQDesignButton& design, componentButtonType look)
{
    const ComponentLibrary* library = ComponentLibrary::shared();
    const int type = int(look);
    // Pairs each design state with the component state and the disabled flag used in the library's
    // keys. Disabled has no component state of its own: it is the normal state with the flag set.
    const std::pair<ZQDesignTokenState, std::pair<int, bool>> states[] = {
        {ZQDesignTokenState::normal, {int(ComponentState::normal), false}},
        {ZQDesignTokenState::hov, {int(ComponentState::hover), false}},
        {ZQDesignTokenState::act, {int(ComponentState::pressed), false}},
        {ZQDesignTokenState::disabled, {int(ComponentState::normal), true}},
    };
    const QFont font = library->getFontFromKey(ComponentButtonKeys::getFont(type, int(ComponentSize::m)));
    const std::optional<QJsonValue> radius =
        library->getComponentValueFromKey(ComponentButtonKeys::getCornerRadius(int(ComponentSize::m)));
    for (const auto& [state, key] : states) {
        const size_t s = size_t(state);
        const auto [componentState, disabled] = key;
        design.background[s] = library->getComponentColorFromKey(ComponentButtonKeys::getFillColorKey(type, componentState, disabled));
        design.borderColor[s] = library->getComponentColorFromKey(ComponentButtonKeys::getBorderColor(type, componentState, disabled));
        design.borderWidth[s] = float(ComponentButtonKeys::getBorderWidth(type, componentState, disabled));
        design.textColor[s] = library->getComponentColorFromKey(ComponentButtonKeys::getTextColor(type, componentState, disabled));
        design.font[s] = font;
        // The font and the radius are the same for the four states. A radius that is missing or
        // not a number becomes 4.
        design.cornerRadius[s] = radius && radius->isDouble() ? float(radius->toDouble()) : 4.0f;
    }
}
constexpr char kBorderNormal[] = "#DFE1E5";
constexpr char kBorderFocus[] = "#1770F4";
constexpr char kBorderError[] = "#F3465B";
constexpr char kTextColor[] = "#0E1114";
}  // namespace

// Shows the prompt without blocking, so the answer arrives only through itemClick. The prompt
// deletes itself once closed, and the returned pointer must not be used after that.
ZQPasswordInputWindow* ZQPasswordInputWindow::present(QWidget* window, ZQPasswordInputWindow* prompt)
{
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    prompt->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    prompt->open();
    if (window) {
        // The size has to be settled before the prompt is centred. A 400 by 200 prompt over a
        // window centred at (800, 500) goes to (600, 400).
        prompt->adjustSize();
        const QRect frame = window->frameGeometry();
        prompt->move(frame.center() - QPoint(prompt->width() / 2, prompt->height() / 2));
    }
    prompt->raise();
    prompt->activateWindow();
    prompt->m_secureTextFiled->becomeFirstResponder();
    // A document window brings itself forward shortly after it opens; without a window manager
    // to keep the prompt above its window, it comes forward again after that.
    QTimer::singleShot(300, prompt, [prompt] {
        // The prompt is the timer's context object, so if it has been answered and destroyed
        // within the 300 ms this call is not made.
        prompt->raise();
        prompt->activateWindow();
    });
    return prompt;
}

ZQPasswordInputWindow* ZQPasswordInputWindow::openWindowWithWindow(QWidget* window, int type, const QString& url,
                                                                   Callback callback)
{
    auto* prompt = new ZQPasswordInputWindow(window);
    prompt->setDocumentURL(url);
    // Only 2 asks for the permission password; other numbers ask for the open password. The file,
    // the type and the handler are set before present, so the prompt is sized with its final texts
    // and cannot be answered unheard.
    prompt->setType(type == 2 ? ZQPasswordInputWindowType::owner : ZQPasswordInputWindowType::open);
    prompt->itemClick = [callback = std::move(callback)](ZQPasswordInputWindow*, int result, const QString& password) {
        if (!callback)
            return;
        if (result == kResultCancel)
            callback(kResultCancel, QString(""));
        else
            callback(kResultSuccess, password);
    };
    return present(window, prompt);
}

// Reports a password only. A cancelled prompt makes no call, so a caller that has to clean up
// after a cancel needs the other form.
void ZQPasswordInputWindow::success_openWindowWithWindow(QWidget* window, int type, const QString& url,
                                                         std::function<void(const QString&)> callback)
{
    openWindowWithWindow(window, type, url, [callback = std::move(callback)](int result, const QString& password) {
        if (result != kResultCancel && callback)
            callback(password);
    });
}

// Chooses the kind of password by opening the file first: one that is encrypted but not locked can
// only want the permission password, and the rest get the open prompt, a file that could not be
// opened included. With needOwner set, an open password that does not give full rights leads to a
// second prompt, and the callback hears only the final answer.
void ZQPasswordInputWindow::openWindowWithWindow(QWidget* window, const QString& url, bool needOwner,
                                                 Callback callback)
{
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(url);
    const bool restricted = document && !document->isLocked() && document->isEncrypted();
    const int type = restricted ? 2 : 1;
    // The window may close while the first prompt is up. The guarded pointer then gives the second
    // prompt no parent instead of a dead one.
    QPointer<QWidget> over = window;
    openWindowWithWindow(window, type, url, [=](int result, const QString& password) {
        if (!callback)
            return;
        if (result == kResultCancel) {
            callback(kResultCancel, QString(""));
            return;
        }
        if (type == 1 && needOwner && document) {
            // The first prompt tested the password on a document of its own, so this one is
            // unlocked here to see what the password allows. Status 2 means that it was the
            // permission password already, and the second prompt is spared.
            document->unlockWithPassword(password);
            if (document->permissionsStatus() == 2) {
                callback(kResultSuccess, password);
                return;
            }
            // The callback is handed on as it is, so cancelling the second prompt counts as a
            // cancel even though the open password was right.
            openWindowWithWindow(over, 2, url, callback);
            return;
        }
        callback(kResultSuccess, password);
    });
}

// Opens the prompt on the next turn of the event loop, after the caller has returned. The
// completion gets true with the password, or false with an empty string on a cancel; it is not
// called if the given window has gone by then.
void ZQPasswordInputWindow::prompt(QWidget* window, int type, const QString& url,
                                   std::function<void(bool, const QString&)> completion)
{
    QPointer<QWidget> over = window;
    const bool hadWindow = window != nullptr;
    QTimer::singleShot(0, qApp, [over, hadWindow, type, url, completion = std::move(completion)] {
        // The window it was meant for has gone: the prompt would stand over nothing.
        if (hadWindow && !over)
            return;
        // Reached without a window only when the caller gave none; the window active at this
        // moment is used then.
        QWidget* parent = over ? over.data() : QApplication::activeWindow();
        openWindowWithWindow(parent, type, url, [completion](int result, const QString& password) {
            if (!completion)
                return;
            if (result == kResultCancel)
                completion(false, QString(""));
            else
                completion(true, password.isNull() ? QString("") : password);
        });
    });
}

// Grants at once when the file's rights already suffice and otherwise prompts. For an empty path,
// a path that is not a file or a file that cannot be opened it returns without calling the
// completion, so callers must not wait for an answer in those cases.
void checkDocumentPermission(const QString& url, int type, const QString& password, QWidget* window,
                             std::function<void(bool, const QString&)> completion)
{
    if (url.isEmpty() || !QFileInfo(url).isFile())
        return;
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(url);
    if (!document)
        return;
    QString known = password;
    // A password that does not unlock the file is blanked, so that grant does not pass it on as
    // one that works.
    if (!known.isEmpty() && !document->unlockWithPassword(known))
        known = QString("");
    // Holds the completion by reference, so it may run only before the completion is moved into
    // the prompt at the end.
    const auto grant = [&] {
        if (completion)
            completion(true, known);
    };
    if (!document->isEncrypted()) {
        grant();
        return;
    }
    const int status = document->permissionsStatus();
    // Full rights satisfy both types, while opened with restrictions satisfies type 1 only. With
    // status 1, type 1 is granted and type 2 prompts.
    if (status == 2 || (type == 1 && status == 1)) {
        grant();
        return;
    }
    ZQPasswordInputWindow::prompt(window, type, url, std::move(completion));
}

// Saves the document over the file it came from, with its security or decrypted. A document
// without a path has nothing to write over and gives false.
bool ZQPasswordInputWindow::writeOverOwnFile(TPDFDocument& document, bool withoutSecurity)
{
    const std::optional<QString> url = document.documentURL();
    if (!url || url->isEmpty())
        return false;
    // The kit writes a finished copy under a unique name in the target's folder and renames it
    // over the target: a failed write or rename leaves the file as it was.
    const bool subset = ZQStoredSettings::embedFonts();
    return withoutSecurity ? document.writeDecryptToURL(*url, subset) : document.writeToURL(*url, subset);
}

bool ZQPasswordInputWindow::saveDocument(TPDFDocument& document)
{
    return writeOverOwnFile(document, false);
}

bool ZQPasswordInputWindow::saveDocumentForRemovePassword(TPDFDocument& document)
{
    return writeOverOwnFile(document, true);
}

ZQPasswordInputWindow::ZQPasswordInputWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZQPasswordInputWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    header->addWidget(icon);
    auto* texts = new QVBoxLayout;
    m_titleLabel = new QLabel(this);
    QFont titleFont = m_titleLabel->font();
    titleFont.setPixelSize(16);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1").arg(kTextColor));
    texts->addWidget(m_titleLabel);
    m_despLabel = new QLabel(this);
    m_despLabel->setWordWrap(true);
    m_despLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont despFont = m_despLabel->font();
    despFont.setPixelSize(14);
    m_despLabel->setFont(despFont);
    m_despLabel->setStyleSheet(QStringLiteral("color: %1").arg(kTextColor));
    texts->addWidget(m_despLabel);
    header->addLayout(texts, 1);
    layout->addLayout(header);

    m_secureTextFiled = new ZQSecureTextFiled(this);
    m_secureTextFiled->setMinimumSize(320, 32);
    m_secureTextFiled->backgroundView()->setObjectName(QStringLiteral("ZQPasswordFieldBackground"));
    auto* clear = new QToolButton;
    clear->setObjectName(QStringLiteral("ZQPasswordClearButton"));
    clear->setAutoRaise(true);
    clear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    clear->setFixedSize(20, 20);
    m_rightView = new QWidget;
    m_rightView->setFixedSize(40, 32);
    clear->setParent(m_rightView);
    // Centres the 20 by 20 button in its 40 by 32 holder: (40 - 20) / 2 is 10 and (32 - 20) / 2 is
    // 6.
    clear->move(10, 6);
    connect(clear, &QToolButton::clicked, this, &ZQPasswordInputWindow::clearButtonAction);
    m_secureTextFiled->setRightView(m_rightView);
    // The field is told to keep the right view at all times; hiding it while there is no text is
    // done by hand in the handlers below.
    m_secureTextFiled->setRightViewMode(ZQSecureTextFiledViewMode::always);
    m_rightView->hide();
    // These handlers reach the error label and the confirm button, which are made further down, so
    // nothing before that point may focus or fill the field.
    m_secureTextFiled->becomeFirstResponderHandler = [this](ZQSecureTextFiled* field) {
        setBorderColor(kBorderFocus);
        m_rightView->setVisible(!field->stringValue().isEmpty());
        m_passwordErrorLabel->hide();
    };
    m_secureTextFiled->valueDidChange = [this](ZQSecureTextFiled*, const QString& text) { fieldChanged(text); };
    m_secureTextFiled->enterAction = [this] { confirmButtonAction(); };
    layout->addWidget(m_secureTextFiled);
    setBorderColor(kBorderNormal);

    m_passwordErrorLabel = new QLabel(this);
    m_passwordErrorLabel->setWordWrap(true);
    QFont errorFont = m_passwordErrorLabel->font();
    errorFont.setPixelSize(12);
    m_passwordErrorLabel->setFont(errorFont);
    m_passwordErrorLabel->setStyleSheet(QStringLiteral("color: %1").arg(kBorderError));
    m_passwordErrorLabel->hide();
    layout->addWidget(m_passwordErrorLabel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Two text-only design buttons, each filling a container of the row.
    const auto designButton = [&](componentButtonType look, void (ZQPasswordInputWindow::*action)()) {
        auto* design = new ZQDesignButton(0, this);
        auto* container = new QWidget(this);
        container->setFixedSize(int(design->width), int(design->height));
        pinToEdges(container, design->view());
        applyComponentLook(*design, look);
        design->setTarget(this);
        design->setAction([this, action](QObject*) { (this->*action)(); });
        // Push buttons in a QDialog are auto-default, so Return in the field could press one of
        // them in addition to running enterAction.
        design->button()->setAutoDefault(false);
        buttons->addWidget(container);
        return design;
    };
    m_cancelDesign = designButton(componentButtonType::secondary, &ZQPasswordInputWindow::cancelButtonAction);
    m_confirmDesign = designButton(componentButtonType::primary, &ZQPasswordInputWindow::confirmButtonAction);
    m_cancelButton = m_cancelDesign->button();
    m_confirmButton = m_confirmDesign->button();
    layout->addLayout(buttons);

    // Writes to the field, both buttons and the labels, so it has to come after all of them have
    // been made.
    updateUILanguage();
    // A first confirm with an empty field tries the empty password.
    dealConfirmButtonEnabledStateWithEnabled(true);
}

QWidget* ZQPasswordInputWindow::clearButton() const
{
    return m_rightView->findChild<QToolButton*>();
}

void ZQPasswordInputWindow::setType(ZQPasswordInputWindowType type)
{
    m_type = type;
    updateTexts();
}

// Shared by the window title and the heading, which updateTexts sets together.
QString ZQPasswordInputWindow::promptTitle(ZQPasswordInputWindowType type)
{
    return appLocalizedString(type == ZQPasswordInputWindowType::owner ? QStringLiteral("Permission Password")
                                                                       : QStringLiteral("Open Password"));
}

// For "/tmp/report.pdf" the text names "report.pdf"; without a path a sentence with no name is
// used. The name is put in after the translation, so each language can place it where its grammar
// wants it.
QString ZQPasswordInputWindow::promptDescription(ZQPasswordInputWindowType type, const QString& url)
{
    const QString name = url.isEmpty() ? QString() : QFileInfo(url).fileName();
    if (type == ZQPasswordInputWindowType::owner)
        return name.isEmpty()
                   ? appLocalizedString(QStringLiteral("This PDF has a permission password. Please enter it below to "
                                                       "lift its restrictions."))
                   : appLocalizedString(QStringLiteral("\"%1\" has a permission password. Please enter it below to "
                                                       "lift its restrictions."))
                         .arg(name);
    return name.isEmpty()
               ? appLocalizedString(QStringLiteral("This PDF is password protected. Please enter the password below to "
                                                   "open it."))
               : appLocalizedString(QStringLiteral("\"%1\" is password protected. Please enter the password below to "
                                                   "open it."))
                     .arg(name);
}

void ZQPasswordInputWindow::updateTexts()
{
    setWindowTitle(promptTitle(m_type));
    m_titleLabel->setText(promptTitle(m_type));
    m_despLabel->setText(promptDescription(m_type, m_documentURL));
}

void ZQPasswordInputWindow::updateUILanguage()
{
    const QString placeholder = appLocalizedString(QStringLiteral("Password"));
    // The secure field consists of a plain and a hidden-text editor, and both need the
    // placeholder.
    m_secureTextFiled->textFiled()->setPlaceholderText(placeholder);
    m_secureTextFiled->secureTextField()->setPlaceholderText(placeholder);
    m_cancelDesign->setStringValue(appLocalizedString(QStringLiteral("Cancel")));
    m_confirmDesign->setStringValue(appLocalizedString(QStringLiteral("Open")));
    m_passwordErrorLabel->setText(appLocalizedString(QStringLiteral("Incorrect password. Please try again.")));
    updateTexts();
}

void ZQPasswordInputWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateUILanguage();
}

void ZQPasswordInputWindow::setBorderColor(const QString& color)
{
    // The selector names the background view, so the border does not spread to the widgets inside
    // it. The name must stay the same as the one set in the constructor.
    m_secureTextFiled->backgroundView()->setStyleSheet(
        QStringLiteral("#ZQPasswordFieldBackground { border: 1px solid %1; border-radius: 4px; }").arg(color));
}

void ZQPasswordInputWindow::fieldChanged(const QString& text)
{
    // Clearing the field after a wrong password is also a change. Handled as ordinary typing it
    // would hide the error just shown and disable the confirm button, so it is skipped once.
    if (m_clearPasswordingForError) {
        m_clearPasswordingForError = false;
        return;
    }
    // An ordinary edit takes back the error look and lets the user confirm only while there is
    // text.
    setBorderColor(kBorderFocus);
    m_passwordErrorLabel->hide();
    m_rightView->setVisible(!text.isEmpty());
    dealConfirmButtonEnabledStateWithEnabled(!text.isEmpty());
}

void ZQPasswordInputWindow::dealConfirmButtonEnabledStateWithEnabled(bool enabled)
{
    // The flag is kept beside the button's state because Return in the field reaches
    // confirmButtonAction without going through the button.
    m_canEncrpty = enabled;
    m_confirmDesign->setEnabled(enabled);
}

void ZQPasswordInputWindow::clearButtonAction()
{
    m_secureTextFiled->clear();
}

// Opens the file afresh for each trial, so an earlier attempt cannot influence the result. It
// tells a wrong password apart from a file on which this kind of password has nothing to change.
ZQPasswordTrial ZQPasswordInputWindow::tryPassword(const QString& url, ZQPasswordInputWindowType type,
                                                  const QString& password)
{
    const std::shared_ptr<TPDFDocument> document = url.isEmpty() ? nullptr : TPDFDocument::createWithURL(url);
    if (!document)
        return ZQPasswordTrial::nothingToTry;
    const int level = document->permissionsStatus();
    // An open password is worth trying only on a file not yet opened. A permission password can be
    // tried on a locked file at level 0 or on an unlocked one at level 1; at level 2 there is
    // nothing left to gain.
    const bool triable = type == ZQPasswordInputWindowType::open ? level == 0
                                                                 : (document->isLocked() ? level == 0 : level == 1);
    // An open prompt on a file with no security at all finds every password wrong.
    if (!triable)
        return document->isEncrypted() || type == ZQPasswordInputWindowType::owner ? ZQPasswordTrial::nothingToTry
                                                                                   : ZQPasswordTrial::wrong;
    document->unlockWithPassword(password);
    const int unlocked = document->permissionsStatus();
    // The open prompt accepts a password that gives some access, the permission prompt only one
    // that gives full rights. An open password typed into the permission prompt reaches level 1
    // and counts as wrong.
    return (type == ZQPasswordInputWindowType::open ? unlocked != 0 : unlocked == 2) ? ZQPasswordTrial::right
                                                                                    : ZQPasswordTrial::wrong;
}

void ZQPasswordInputWindow::confirmButtonAction()
{
    // Return can arrive while the button is disabled or after the answer has been given, so both
    // are tested here.
    if (!m_canEncrpty || m_documentURL.isEmpty() || m_finished)
        return;
    const QString password = m_secureTextFiled->stringValue();
    const ZQPasswordTrial trial = tryPassword(m_documentURL, m_type, password);
    // Leaves the prompt open and its look unchanged, since the password was not judged.
    if (trial == ZQPasswordTrial::nothingToTry)
        return;
    if (trial == ZQPasswordTrial::right) {
        finish(kResultSuccess, password);
        return;
    }
    m_passwordErrorLabel->setText(appLocalizedString(QStringLiteral("Incorrect password. Please try again.")));
    // Has to be set before the field is cleared, so that fieldChanged finds it when the change
    // arrives. The label and the red border follow the clearing for the same reason.
    m_clearPasswordingForError = true;
    clearButtonAction();
    m_passwordErrorLabel->show();
    setBorderColor(kBorderError);
}

void ZQPasswordInputWindow::cancelButtonAction()
{
    finish(kResultCancel, QString(""));
}

// Replaces QDialog's own handling, so these ways out also pass through finish and reach the caller
// as a cancel.
void ZQPasswordInputWindow::reject()
{
    // Escape or the window's close box cancel.
    finish(kResultCancel, QString(""));
}

void ZQPasswordInputWindow::finish(int result, const QString& password)
{
    if (m_finished)
        return;
    // Set before hiding and closing, because closing a dialog can lead back into reject; the
    // second call then returns at the top and no second answer is sent.
    m_finished = true;
    // The sheet has ended when the caller hears the answer.
    hide();
    setResult(result);
    // The handler is copied before the close. Delete-on-close defers the deletion to the event
    // loop, so the prompt still exists while the handler runs, and the handler can open the next
    // prompt with this one already hidden.
    const ItemClick report = itemClick;
    close();
    if (report)
        report(this, result, password);
}

// A click on the bare part of the dialog takes the focus from the field and returns it to its
// resting look, an error message included.
void ZQPasswordInputWindow::mouseReleaseEvent(QMouseEvent* event)
{
    QDialog::mouseReleaseEvent(event);
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    setBorderColor(kBorderNormal);
    m_passwordErrorLabel->hide();
}

bool ZQPasswordInputWindow::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // The layout gives a window the minimum size of one line a label; once it has, the window
    // is held to the height its wrapped lines need at its width.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        fitHeightToWidth();
    return handled;
}

// Holds the window to the height that its wrapped labels need at the present width. If 230 is
// needed, a window 200 high grows to 230 and one 300 high stays as it is.
void ZQPasswordInputWindow::fitHeightToWidth()
{
    QLayout* box = layout();
    if (!box || !box->hasHeightForWidth())
        return;
    box->activate();
    const int needed = box->totalHeightForWidth(width());
    if (needed <= 0)
        return;
    // Compared for inequality, so the minimum also drops when a wider window needs fewer lines.
    // The resize below raises another Resize event and comes back here; with the height already
    // right nothing changes, and the cycle ends.
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
    if (height() < needed)
        resize(width(), needed);
}
