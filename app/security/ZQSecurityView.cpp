/*
 * Puts the password form above Batch, Cancel and Encrypt buttons and lets encryption start only
 * with usable passwords. The form and this view share m_model: an edit changes it, the form's
 * callback leads to encryptAllowed, and the result enables or disables Encrypt. On Encrypt the
 * view rereads the fields, repeats the check, refuses equal passwords and then calls doneAction.
 * The encryption itself is up to that callback.
 */
#include "security/ZQSecurityView.h"

#include "security/ZQSecurityContentView.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ZQSecurityView::ZQSecurityView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQSecurityView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    m_securityContentView = new ZQSecurityContentView(this);
    // Both sides must hold the same model; otherwise the check for Encrypt would not see what the
    // user types.
    m_securityContentView->setModel(m_model);
    layout->addWidget(m_securityContentView);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    m_batchButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    m_doneButton = new QPushButton(this);
    for (QPushButton* button : {m_batchButton, m_cancelButton, m_doneButton})
        button->setAutoDefault(false);
    m_cancelButton->setShortcut(QKeySequence(Qt::Key_Escape));
    // Return presses it, also from a field (the window is no dialog with a default button).
    m_doneButton->setShortcut(QKeySequence(Qt::Key_Return));
    buttons->addWidget(m_batchButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_doneButton);
    layout->addLayout(buttons);

    QPointer<ZQSecurityView> self = this;
    // Replaces the form's single callback slot; assigning another one elsewhere would stop Encrypt
    // from following the edits.
    m_securityContentView->textDidChangedAction = [self](ZQSecurityContentView*) {
        if (self)
            self->updateEncryptButtonEnabledState();
    };
    connect(m_batchButton, &QPushButton::clicked, this, &ZQSecurityView::batchButtonAction);
    connect(m_cancelButton, &QPushButton::clicked, this, &ZQSecurityView::cancelButtonAction);
    connect(m_doneButton, &QPushButton::clicked, this, &ZQSecurityView::doneButtonAction);
    // A password field keeps Return for itself: it presses Encrypt from there.
    for (QLineEdit* field : {m_securityContentView->openPasswordView(), m_securityContentView->ownerPasswordView()})
        connect(field, &QLineEdit::returnPressed, this, [this] {
            if (m_doneButton->isEnabled())
                m_doneButton->click();
        });
    updateUILanguage();
    updateEncryptButtonEnabledState();
}

// At least one password must be switched on, and each one switched on must be non-empty. Open on
// with "abc" and permission off passes; adding the permission password with an empty field fails
// until something is typed. Both off fails.
bool ZQSecurityView::encryptAllowed(const ZQSecureEncryptModel& model)
{
    if (!model.openPasswordOn && !model.ownerPasswordOn)
        return false;
    if (model.openPasswordOn && model.openPassword.isEmpty())
        return false;
    return !model.ownerPasswordOn || !model.ownerPassword.isEmpty();
}

void ZQSecurityView::updateUILanguage()
{
    m_batchButton->setText(appLocalizedString(QStringLiteral("Batch")));
    m_cancelButton->setText(appLocalizedString(QStringLiteral("Cancel")));
    m_doneButton->setText(appLocalizedString(QStringLiteral("Encrypt")));
}

void ZQSecurityView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateUILanguage();
}

void ZQSecurityView::updateEncryptButtonEnabledState()
{
    m_canEncrypt = encryptAllowed(*m_model);
    m_doneButton->setEnabled(m_canEncrypt);
}

// Call this after the model was changed from outside: it renews the button state, the form's texts
// and its widgets.
void ZQSecurityView::reloadData()
{
    updateEncryptButtonEnabledState();
    m_securityContentView->updateUILanguage();
    m_securityContentView->reloadData();
}

void ZQSecurityView::batchButtonAction()
{
    if (batchAction)
        batchAction(this, files);
}

void ZQSecurityView::cancelButtonAction()
{
    if (cancelAction)
        cancelAction(this);
}

void ZQSecurityView::doneButtonAction()
{
    // Takes the text straight from the fields, so the check below does not depend on an earlier
    // edit signal.
    m_securityContentView->updatePasswordState();
    // Return reaches the default button even while it is disabled by the rule.
    updateEncryptButtonEnabledState();
    if (!m_canEncrypt)
        return;
    // With one password switched off, its cleared text is empty and the other is not, so they
    // differ. The comparison therefore stops the case of two passwords with the same text, such as
    // "abc" and "abc".
    if (m_model->ownerPassword == m_model->openPassword) {
        const QString message = appLocalizedString(QStringLiteral(
            "The Open and Owner passwords cannot be the same. Please change either the Open or the Owner Password."));
        // An owner can show the message in its own way by setting showAlert; otherwise a modal box
        // blocks here until it is closed. Either way doneAction is not called.
        if (showAlert) {
            showAlert(this, message);
        } else {
            QMessageBox alert(QMessageBox::Critical, QString(), message, QMessageBox::NoButton, window());
            alert.addButton(appLocalizedString(QStringLiteral("OK")), QMessageBox::AcceptRole);
            alert.exec();
        }
        return;
    }
    if (doneAction)
        doneAction(this, *m_model, files);
}

// A press on the view's free area takes the focus from the field being edited. Losing it makes a
// line edit emit editingFinished, on which the form copies the passwords into the model.
void ZQSecurityView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (QWidget* focus = window()->focusWidget())
        focus->clearFocus();
}
