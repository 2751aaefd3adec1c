/*
 * Shows one help tip in a word-wrapped label whose layout margins set the space around the text,
 * and fits its own size to each new tip.
 */
#include "ZQToolbarItemPopViewController.h"

#include <QVBoxLayout>

ZQToolbarItemPopViewController::ZQToolbarItemPopViewController(QWidget* parent) : QWidget(parent)
{
    toolbarHelpTipLabel = new QLabel(this);
    toolbarHelpTipLabel->setWordWrap(true);
    // The system's label colour: the palette's, so it follows light and dark.
    toolbarHelpTipLabel->setForegroundRole(QPalette::WindowText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(toolbarHelpTipLabel);
}

void ZQToolbarItemPopViewController::updateWithHelpTipWithHelpTip(const QString& tip)
{
    toolbarHelpTipLabel->setText(tip);
    // The view would otherwise keep the previous tip's size.
    adjustSize();
}
