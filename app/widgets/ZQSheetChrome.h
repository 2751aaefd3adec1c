#pragma once

#include "controls/ComponentButtonProperty.h"

#include <QChar>
#include <QSize>
#include <QString>

#include <memory>
#include <utility>

class ComponentButton;
class ComponentTabs;
class ComponentTabsProperty;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// What a sheet's controls go in: the base window's content view when it has one, else the window.
QWidget* sheetContent(QWidget* window);

// A sheet's column of controls: the window named `title` and of `size`, its content laid out from
// the top (margins 20 and 16, rows 12 apart) with a label of the title first.
struct ZQSheetColumn {
    QWidget* content = nullptr;
    QVBoxLayout* layout = nullptr;
    QLabel* title = nullptr;
};
ZQSheetColumn makeSheetColumn(QWidget* window, const QString& title, QSize size);

// A tab of a sheet's tab bar: underlined, without an icon.
std::shared_ptr<ComponentTabsProperty> sheetTab(const QString& title);
// Lays the tab bar out again once the event loop turns, when the sheet has its size.
void reloadTabsLater(ComponentTabs* tabs);

// A command button of a sheet's bottom row: size S, 88 × 32, its title, and the key that presses
// it (Return for the main button, Escape for Cancel); added to `row`.
ComponentButton* addSheetButton(QWidget* parent, QHBoxLayout* row, componentButtonType type, const QString& title,
                                QChar key);

// A sheet's bottom row: Cancel (Escape) and Create (Return) at its right, added to the column.
std::pair<ComponentButton*, ComponentButton*> addCancelCreateRow(const ZQSheetColumn& column, const QString& cancel,
                                                                const QString& create);

// A sheet's theme look: its content (sheetContent) in the popup colour, its title, where it has
// one yet, in the first text colour and the medium body font.
void paintSheetAndTitle(QWidget* window, QLabel* title);
