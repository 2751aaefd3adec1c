#pragma once

#include "widgets/base/ZQAppearanceHooks.h"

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

class ComponentCSelector;

// What a floating toolbar with a right-side panel toggle is made of: its box, the box its
// control set goes into, and at the right end a divider and the toggle.
struct ZQPopToolbarParts {
    QWidget* root = nullptr;
    ZQPopToolbarBox* contentBox = nullptr;
    QWidget* operationBox = nullptr;
    QWidget* paneBox = nullptr;
    QWidget* lineBox = nullptr;
    ComponentCSelector* paneSelector = nullptr;
};
ZQPopToolbarParts makePopToolbarParts();

// A row of a floating toolbar's controls, which it takes as children.
QWidget* popToolbarRow(QWidget* parent, std::initializer_list<QWidget*> controls);

class ComponentSelect;

// The font select of a floating toolbar: one choice, small, reporting to `delegate` (a
// ComponentSelectDelegate); its menu holds every installed family (identifier "1") with the
// family's faces below it ("2").
void setupPopFontSelect(ComponentSelect* select, QObject* delegate);

// The frame that carries a floating toolbar's content over a document window: a child of that
// window rather than a window of its own, with a thin rounded border of the theme. Hidden until
// it is put on a window.
class ZQPopToolbarFrame : public QWidget {
public:
    ZQPopToolbarFrame(QWidget* content, QSize size, QWidget* parent = nullptr);
    // Puts the toolbar on `window` (the document window of the view it serves), above the rest.
    void attachTo(QWidget* window);
    void updateUIThemeColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_border;
    ZQAppearanceHooks m_hooks;
};
