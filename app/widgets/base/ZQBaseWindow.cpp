/*
 * Keeps one content view stretched over a window, swapping the old view out through a margin-free
 * layout.
 */
#include "ZQBaseWindow.h"

#include <QVBoxLayout>

void pinToEdges(QWidget* host, QWidget* view)
{
    auto* layout = qobject_cast<QVBoxLayout*>(host->layout());
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // Deleting a layout item leaves its widget alive and still a child of the host.
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
    if (!view)
        return;
    view->setParent(host);
    layout->addWidget(view);
    view->show();
}

ZQBaseWindow::ZQBaseWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags | Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setContentView(new QWidget(this));
}

void ZQBaseWindow::setContentView(QWidget* view)
{
    if (view == m_contentView)
        return;
    // Deferred, since the old view may be running the code that replaces it; one moved to another
    // parent is kept.
    if (m_contentView && m_contentView->parent() == this)
        m_contentView->deleteLater();
    m_contentView = view;
    pinToEdges(this, view);
}
