/*
 * Asks whether to remove a document's security and passes each button press to a callback set by
 * the owner. The constructor builds the widgets and ends in updateUILanguage, which also runs
 * again on a language change. The view neither closes itself nor touches a document; that is left
 * to the callbacks.
 */
#include "security/ZQRemovePasswordView.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ZQRemovePasswordView::ZQRemovePasswordView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQRemovePasswordView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    m_label1 = new QLabel(this);
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label2 = new QLabel(this);
    layout->addWidget(m_label1);
    layout->addWidget(m_label2);
    auto* buttons = new QHBoxLayout;
    m_batchButton = new QPushButton(this);
    m_cancelButton = new QPushButton(this);
    m_decryButton = new QPushButton(this);
    // Escape triggers the button's clicked signal, so the key and the mouse take the same path to
    // cancelAction.
    m_cancelButton->setShortcut(QKeySequence(Qt::Key_Escape));
    // Return presses it, also from a field (the window is no dialog with a default button).
    m_decryButton->setShortcut(QKeySequence(Qt::Key_Return));
    buttons->addWidget(m_batchButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_decryButton);
    layout->addLayout(buttons);
    connect(m_batchButton, &QPushButton::clicked, this, &ZQRemovePasswordView::batchButtonAction);
    connect(m_cancelButton, &QPushButton::clicked, this, &ZQRemovePasswordView::cancelButtonAction);
    connect(m_decryButton, &QPushButton::clicked, this, &ZQRemovePasswordView::removeButtonAction);
    // Comes last because it writes to the labels and buttons created above.
    updateUILanguage();
}

// Besides setting the texts, this hides the batch button and the second label on each call. An
// owner that offers batch processing has to show the button again afterwards.
void ZQRemovePasswordView::updateUILanguage()
{
    m_batchButton->hide();
    m_batchButton->setText(appLocalizedString(QStringLiteral("Batch")));
    m_decryButton->setText(appLocalizedString(QStringLiteral("Remove Password")));
    m_cancelButton->setText(appLocalizedString(QStringLiteral("Cancel")));
    m_label1->setText(appLocalizedString(QStringLiteral("Are you sure you want to remove security from this document?")));
    m_label2->clear();
    m_label2->hide();
}

void ZQRemovePasswordView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateUILanguage();
}

// Passes files as they stand, even when empty; the window controller then supplies an entry of its
// own.
void ZQRemovePasswordView::batchButtonAction()
{
    if (batchAction)
        batchAction(this, files);
}

void ZQRemovePasswordView::cancelButtonAction()
{
    if (cancelAction)
        cancelAction(this);
}

void ZQRemovePasswordView::removeButtonAction()
{
    // Without a callback the press has no effect.
    if (removeAction)
        removeAction(this, files);
}
