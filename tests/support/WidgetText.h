#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace orlo::test {

// Whether a label shows all of its text: every line it needs fits inside the label, and the
// label lies inside `window`.
inline ::testing::AssertionResult showsAllOfItsText(const QLabel& label, const QWidget& window)
{
    const QRect inside = label.contentsRect();
    const QRect text = QFontMetrics(label.font()).boundingRect(inside, label.wordWrap() ? Qt::TextWordWrap : 0, label.text());
    const QRect onWindow(label.mapTo(&window, QPoint(0, 0)), label.size());
    if (text.width() > inside.width() || text.height() > inside.height() || !window.rect().contains(onWindow))
        return ::testing::AssertionFailure()
               << "\"" << label.text().toStdString() << "\" needs " << text.width() << "x" << text.height() << ", has "
               << inside.width() << "x" << inside.height() << " at " << onWindow.x() << "," << onWindow.y()
               << " in " << window.width() << "x" << window.height();
    return ::testing::AssertionSuccess();
}

}  // namespace orlo::test
