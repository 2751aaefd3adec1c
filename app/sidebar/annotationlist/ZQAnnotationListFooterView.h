#pragma once

#include <QWidget>

// The space after the last page section of the annotation list; it draws nothing.
class ZQAnnotationListFooterView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
