#pragma once

// Synthetic pointer events for the shared controls' tests, sent straight to the widget so that
// each case sees exactly the events it lists.

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

namespace controls_test {

inline void sendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton,
                      QPoint at = QPoint(5, 5))
{
    const QPointF local(at);
    const QPointF global = widget->mapToGlobal(local);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void sendEnter(QWidget* widget, QPoint at = QPoint(5, 5))
{
    const QPointF local(at);
    QEnterEvent event(local, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &event);
}

inline void sendLeave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

}  // namespace controls_test
