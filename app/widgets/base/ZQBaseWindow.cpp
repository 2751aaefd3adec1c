#include "ZQBaseWindow.h"

ZQBaseWindow::ZQBaseWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags | Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setContentView(new QWidget(this));
}

void ZQBaseWindow::setContentView(QWidget* view)
{
    if (view == m_contentView)
        return;
    if (m_contentView && m_contentView->parent() == this)
        m_contentView->deleteLater();
    m_contentView = view;
    if (!view)
        return;
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
}

void ZQBaseWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_contentView)
        m_contentView->setGeometry(rect());
}
