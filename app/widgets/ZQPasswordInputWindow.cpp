#include "widgets/ZQPasswordInputWindow.h"

#include "shell/ZQAppStandIns.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

ZQPasswordInputWindow* ZQPasswordInputWindow::openWindowWithWindow(QWidget* window, int type, const QString& url,
                                                                   Callback callback)
{
    auto* prompt = new ZQPasswordInputWindow(window, type, url, std::move(callback));
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    prompt->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    prompt->open();
    if (window) {
        prompt->adjustSize();
        const QRect frame = window->frameGeometry();
        prompt->move(frame.center() - QPoint(prompt->width() / 2, prompt->height() / 2));
    }
    prompt->raise();
    prompt->activateWindow();
    // A document window brings itself forward shortly after it opens; without a window manager
    // to keep the prompt above its window, it comes forward again after that.
    QTimer::singleShot(300, prompt, [prompt] {
        prompt->raise();
        prompt->activateWindow();
    });
    return prompt;
}

ZQPasswordInputWindow::ZQPasswordInputWindow(QWidget* parent, int type, const QString& url, Callback callback)
    : QDialog(parent), m_callback(std::move(callback))
{
    setObjectName(QStringLiteral("ZQPasswordInputWindow"));
    setWindowTitle(appLocalizedString(QStringLiteral("Password")));
    auto* layout = new QVBoxLayout(this);
    const QString name = QFileInfo(url).fileName();
    const QString text = type == 2
        ? appLocalizedString(QStringLiteral("Enter the owner password to change “%1”.")).arg(name)
        : appLocalizedString(QStringLiteral("“%1” is protected. Enter the password to open it.")).arg(name);
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_field = new QLineEdit(this);
    m_field->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_field);
    m_error = new QLabel(appLocalizedString(QStringLiteral("The password is not correct.")), this);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #d0342c"));
    m_error->hide();
    layout->addWidget(m_error);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(appLocalizedString(QStringLiteral("OK")));
    buttons->button(QDialogButtonBox::Cancel)->setText(appLocalizedString(QStringLiteral("Cancel")));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { answer(kResultOK); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { answer(kResultCancel); });
    connect(this, &QDialog::rejected, this, [this] { answer(kResultCancel); });
}

void ZQPasswordInputWindow::answer(int result)
{
    if (m_answered)
        return;
    const QString password = result == kResultCancel ? QString() : m_field->text();
    // The callback may ask again (showWrongPassword); the prompt closes only when it did not.
    m_answered = true;
    if (m_callback)
        m_callback(this, result, password);
    if (m_answered)
        close();
}

void ZQPasswordInputWindow::showWrongPassword()
{
    m_answered = false;
    m_field->clear();
    m_error->show();
    m_field->setFocus();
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

void ZQPasswordInputWindow::fitHeightToWidth()
{
    QLayout* box = layout();
    if (!box || !box->hasHeightForWidth())
        return;
    box->activate();
    const int needed = box->totalHeightForWidth(width());
    if (needed <= 0)
        return;
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
    if (height() < needed)
        resize(width(), needed);
}
