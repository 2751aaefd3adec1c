#pragma once

#include <QColor>
#include <QWidget>

#include <initializer_list>

// The background of a floating toolbar: the theme's pop-up fill inside its rounded border.
class ZQPopToolbarBox : public QWidget {
public:
    using QWidget::QWidget;
    QColor fill = Qt::white;
    QColor border = Qt::lightGray;
    // Takes the pop-up fill and border of the current theme and redraws.
    void applyTheme();

protected:
    void paintEvent(QPaintEvent*) override;
};

// A row of a floating toolbar's controls, which it takes as children.
QWidget* popToolbarRow(QWidget* parent, std::initializer_list<QWidget*> controls);
