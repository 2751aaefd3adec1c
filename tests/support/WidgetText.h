#pragma once

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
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

// The labels and buttons shown under `root` that are given less room than their text needs
// (their size hint's width; a label that wraps, its height at the width it has), each as its
// text with the room it needs and has. None when every text shows whole.
inline QStringList cutTexts(const QWidget& root)
{
    QStringList cut;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&root))
            continue;
        QString text;
        bool fits = true;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            text = label->text();
            fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                     : label->sizeHint().width() <= label->width();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            text = button->text();
            fits = button->sizeHint().width() <= button->width();
        }
        if (!text.isEmpty() && !fits)
            cut << QStringLiteral("\"%1\" needs %2x%3, has %4x%5")
                       .arg(text)
                       .arg(widget->sizeHint().width())
                       .arg(widget->heightForWidth(widget->width()))
                       .arg(widget->width())
                       .arg(widget->height());
    }
    return cut;
}

}  // namespace orlo::test
