/*
 * Builds a window-modal drawing dialog and hands the finished picture to its opener through
 * actionBlock. Showing the dialog runs the same clearing as the Clear button. The opener sets
 * actionBlock before Save can take effect: without it applyAction returns early and the dialog
 * stays open.
 */
#include "signatures/document/CDSignatureDrawViewController.h"

#include "shell/AppLocalizedString.h"
#include "stamps/CDSDrawView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString tr_(const char* key) { return appLocalizedString(QString::fromUtf8(key)); }
}  // namespace

CDSignatureDrawViewController::CDSignatureDrawViewController(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString());
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    drawView = new CDSDrawView(this);
    drawView->setMinimumSize(420, 160);
    drawView->setDrawColor(Qt::black);
    drawView->setStrokeRadius(2);
    drawView->setStyleSheet(QStringLiteral("border: 1px solid #d8dadf; border-radius: 2px; background: #f6f6f8;"));
    column->addWidget(drawView, 1);
    auto* buttons = new QHBoxLayout;
    clearButton = new QPushButton(tr_("Clear"), this);
    cancelButton = new QPushButton(tr_("Cancel"), this);
    applyButton = new QPushButton(tr_("Save"), this);
    // Enter triggers Save.
    applyButton->setDefault(true);
    buttons->addWidget(clearButton);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(applyButton);
    column->addLayout(buttons);
    connect(clearButton, &QPushButton::clicked, this, &CDSignatureDrawViewController::clearAction);
    connect(cancelButton, &QPushButton::clicked, this, &CDSignatureDrawViewController::cancelAction);
    connect(applyButton, &QPushButton::clicked, this, &CDSignatureDrawViewController::applyAction);
}

void CDSignatureDrawViewController::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog object can be shown again, so strokes from the previous showing are dropped here.
    clearAction();
}

void CDSignatureDrawViewController::clearAction()
{
    drawView->clearImage();
}

void CDSignatureDrawViewController::cancelAction()
{
    reject();
}

void CDSignatureDrawViewController::applyAction()
{
    if (!actionBlock)
        return;
    // With no drawing the callback still runs and receives a null image, which it has to expect.
    const QImage drawn = drawView->signatureImage().value_or(QImage());
    // Reported before accept(), while the dialog is still open.
    actionBlock(this, drawn);
    accept();
}
