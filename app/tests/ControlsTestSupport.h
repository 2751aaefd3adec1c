#pragma once

// Synthetic pointer events for the shared controls' tests, sent straight to the widget so that
// each case sees exactly the events it lists.

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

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

// A shown, active window holding the field and a second line to move the focus to, so that
// focus moves as it does for a user. The second line has the focus at the start.
template <class Field>
struct FieldWindow {
    QWidget window;
    Field* field = new Field(&window);
    QLineEdit* other = new QLineEdit(&window);
    explicit FieldWindow(QSize fieldSize)
    {
        window.resize(300, 100);
        field->setGeometry(QRect(QPoint(0, 0), fieldSize));
        other->setGeometry(0, 60, 100, 24);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();  // the window gives its first field the focus when shown
    }
};

}  // namespace controls_test
