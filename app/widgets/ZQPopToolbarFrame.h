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
// A row the toolbar shows in its control box in place of another (showPopToolbarPanel): hidden
// until then.
QWidget* popToolbarPanel(QWidget* parent, std::initializer_list<QWidget*> controls);
// Shows `panel` alone in the control box, the other panels hidden and taken out of it; false, with
// them all out, for no panel.
bool showPopToolbarPanel(QWidget* box, std::initializer_list<QWidget*> panels, QWidget* panel);
// The theme's colours on a floating toolbar's parts (makePopToolbarParts): the divider's, and the
// box's fill and border.
void applyPopToolbarTheme(QWidget* lineBox, QWidget* contentBox);

// A tip of a floating toolbar's control: its English text, and the shortcut shown after it (""
// for none).
struct ZQPopToolbarTip {
    QWidget* control;
    const char* text;
    const char* shortcut;
};
// Gives each control its tip in the current language.
void setPopToolbarTips(std::initializer_list<ZQPopToolbarTip> tips);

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
