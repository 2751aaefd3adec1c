/*
 * Puts a yes-or-no question on screen and turns the user's reply, by mouse or by key, into a
 * number handed to itemClick. The widgets are built once without text; updateUILanguage then fills
 * them in, choosing between the redact and the erase wording by myType. Button clicks and the keys
 * caught in the event filter end in the same two action methods, so both ways of answering behave
 * alike.
 */
#include "security/ZQRedactConfirmWindowController.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString localized(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

}  // namespace

ZQRedactConfirmWindowController::ZQRedactConfirmWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

void ZQRedactConfirmWindowController::initContentView()
{
    // The widgets go into the content view if the window is a ZQBaseWindow that has one, otherwise
    // straight onto the window.
    QWidget* host = window();
    if (auto* base = qobject_cast<ZQBaseWindow*>(host); base && base->contentView())
        host = base->contentView();
    host->setObjectName(QStringLiteral("ZQRedactConfirmWindowController"));
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    titleLabel = new QLabel(host);
    QFont bold = titleLabel->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    titleLabel->setFont(bold);
    subTitleLabel = new QLabel(host);
    QPalette dim = subTitleLabel->palette();
    // Black at alpha 153 of 255, that is 60 percent, sets the subtitle back from the title.
    dim.setColor(QPalette::WindowText, QColor(0, 0, 0, 153));
    subTitleLabel->setPalette(dim);
    despLabel = new QLabel(host);
    despLabel->setWordWrap(true);
    cancelButton = new QPushButton(host);
    cancelButton->setFlat(true);
    cancelButton->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid black; border-radius: 4px; padding: 6px 14px; }"));
    funcButton = new QPushButton(host);
    funcButton->setFlat(true);
    // The apply title is white on black.
    funcButton->setStyleSheet(QStringLiteral(
        "QPushButton { background: black; color: white; border-radius: 4px; padding: 6px 14px; }"));
    connect(cancelButton, &QPushButton::clicked, this, &ZQRedactConfirmWindowController::cancelButtonAction);
    connect(funcButton, &QPushButton::clicked, this, &ZQRedactConfirmWindowController::funcButtonAction);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(funcButton);
    layout->addWidget(titleLabel);
    layout->addWidget(subTitleLabel);
    layout->addWidget(despLabel);
    layout->addLayout(buttons);
    host->setMinimumWidth(420);
    funcButton->setFocus();
}

// The handler is moved into the base call, so it must not be used after it. Raising, activating
// and focusing come last because they act on the window that call brings up.
void ZQRedactConfirmWindowController::own_beginSheetModalFor(QWidget* parent, Handler completionHandler)
{
    ZQNBaseWindowController::own_beginSheetModalFor(parent, std::move(completionHandler));
    QWidget* shown = window();
    shown->raise();
    shown->activateWindow();
    funcButton->setFocus();
}

bool ZQRedactConfirmWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The window is no dialog, so its buttons take no Return: the keys that reach the window get
    // their answers here. Return answers with the button that has the focus, the highlighted
    // apply button unless the user moved to Cancel; Escape cancels.
    if (watched == window() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The numeric keypad's Enter carries the keypad flag, so that flag is let through. With
        // another modifier, as in Shift+Return, the key is no answer and goes to the base class.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return ZQNBaseWindowController::eventFilter(watched, event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Whatever else has the focus, or nothing at all, counts as apply: the test is for
            // Cancel alone.
            if (window()->focusWidget() == cancelButton)
                cancelButtonAction();
            else
                funcButtonAction();
            // True ends the handling of the key here, so one press gives one answer.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancelButtonAction();
            return true;
        }
    }
    return ZQNBaseWindowController::eventFilter(watched, event);
}

void ZQRedactConfirmWindowController::updateUILanguage()
{
    // Without a title label the view is not built yet, and the other labels and buttons are null
    // too.
    if (!titleLabel)
        return;
    // The "One" and "All" types share their texts; the wording depends on erase or redact alone.
    const bool erase = myType == ZQRedactConfirmType::eraserOne || myType == ZQRedactConfirmType::eraserAll;
    titleLabel->setText(localized(erase ? "Apply Erase" : "Apply Redactions"));
    window()->setWindowTitle(titleLabel->text());
    subTitleLabel->setText(localized(erase ? "Replace selected sensitive content with color blocks."
                                           : "Use blank blocks to remove selected sensitive content."));
    despLabel->setText(localized("This action will permanently delete the marked content from this document, and "
                                 "you will not be able to retrieve it."));
    cancelButton->setText(appLocalizedString(QStringLiteral("取消")));
    // A button reads a single "&" as the mark of a shortcut letter: the title's own is doubled.
    funcButton->setText(localized("Apply & Save as").replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void ZQRedactConfirmWindowController::funcButtonAction()
{
    // Calling an empty std::function throws, so without a listener the answer is dropped.
    if (itemClick)
        itemClick(kApply);
}

void ZQRedactConfirmWindowController::cancelButtonAction()
{
    if (itemClick)
        itemClick(kCancel);
}
