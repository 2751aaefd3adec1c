#pragma once

#include "controls/ComponentButtonProperty.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ComponentButton;
class ComponentCheckBox;
class ComponentMarkView;
class ComponentRadio;
class ComponentSelect;

// The small pieces the settings panes build their rows from.
namespace SettingsPaneParts {

QLabel* label(QWidget* parent);
void styleLabel(QLabel* label, const QString& text, const QColor& color, const QFont& font);
ComponentCheckBox* checkBox(QWidget* parent, QObject* target, std::function<void(ComponentCheckBox*)> action);
ComponentRadio* radio(QWidget* parent, QObject* target, std::function<void(ComponentRadio*)> action);
// A size S record with the localized text of `key`, on or off; `maxWidth` bounds the title,
// which wraps past it.
void setCheck(ComponentMarkView* box, const char* key, bool on, std::optional<qreal> maxWidth = std::nullopt);
void setOn(ComponentMarkView* box, bool on);
bool isOn(const ComponentMarkView* box);
// The select's record (first text `text`) and its items, in order.
void fillSelect(ComponentSelect* select, const QString& text, const QStringList& items);
std::shared_ptr<ComponentButtonProperty> buttonRecord(componentButtonType type, ComponentSize size, const QString& text);
// Gives the button the record and the size its text needs.
void applyButton(ComponentButton* button, std::shared_ptr<ComponentButtonProperty> record);
// Runs `work` on a worker thread and hands its answer to `done` on the main thread.
void offMainThread(std::function<bool()> work, std::function<void(bool)> done);

}  // namespace SettingsPaneParts
