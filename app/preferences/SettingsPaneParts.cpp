/*
 * Gives the settings panes shared helpers for making and filling labels, check boxes, radios,
 * selects and buttons, for background work and for alerts. A control is made first and gets its
 * record afterwards: checkBox and radio only attach the action, and setCheck later supplies the
 * text and the mark. After that, setOn changes the mark inside the existing record and isOn reads
 * it back. Buttons follow the same path, from buttonRecord to applyButton, which can be called
 * again whenever the text changes.
 */
#include "preferences/SettingsPaneParts.h"

#include "preferences/SettingsPanes.h"
#include "shell/AppLocalizedString.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "menus/ComponentMenuitemProperty.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "selects/ComponentSelect.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMetaObject>
#include <QThreadPool>

#include <algorithm>

namespace SettingsPaneParts {

QLabel* label(QWidget* parent)
{
    auto* made = new QLabel(parent);
    made->setWordWrap(false);
    return made;
}

void styleLabel(QLabel* label, const QString& text, const QColor& color, const QFont& font)
{
    label->setText(text);
    label->setFont(font);
    // Works on a copy of the label's palette and changes one role, so the other colours stay as
    // they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

ComponentCheckBox* checkBox(QWidget* parent, QObject* target, std::function<void(ComponentCheckBox*)> action)
{
    auto* box = new ComponentCheckBox(parent);
    box->setTarget(target, std::move(action));
    return box;
}

ComponentRadio* radio(QWidget* parent, QObject* target, std::function<void(ComponentRadio*)> action)
{
    auto* made = new ComponentRadio(parent);
    made->setTarget(target, std::move(action));
    return made;
}

// Builds a new record on each call, so the text follows the current language; use setOn when only
// the mark changes.
void setCheck(ComponentMarkView* box, const char* key, bool on, std::optional<qreal> maxWidth)
{
    auto record = std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::s, ComponentState::normal, false, false, appLocalizedString(QString::fromUtf8(key)),
        on ? componentCheckboxType::selected : componentCheckboxType::unselected);
    // A box that is not a ComponentCheckBox gets the wrapping and the taller minimum height, but
    // no maxWidthValue.
    if (maxWidth) {
        if (auto* check = qobject_cast<ComponentCheckBox*>(box))
            check->maxWidthValue = *maxWidth;
        box->labelLineBreakMode = LineBreakMode::byWordWrapping;
    }
    // The box takes the width its title needs (the library fits it when a width is owned).
    if (!box->widthConstraint)
        box->widthConstraint = 0.0;
    box->setProperties(record);
    box->configProperty(true);
    // A title that wraps within its bound makes the box taller.
    const QString text = record->text.value_or(QString());
    // Measures the title 24 narrower than the bound: a maxWidth of 590 wraps the text at 566. A
    // measured height of 32 then gives a minimum of 36, while without a bound the height counts as
    // 0 and the minimum is 20.
    const int height = maxWidth ? QFontMetrics(box->font())
                                      .boundingRect(QRect(0, 0, int(*maxWidth) - 24, 1000), Qt::TextWordWrap, text)
                                      .height()
                                : 0;
    box->setMinimumHeight(std::max(20, height + 4));
}

void applyButton(ComponentButton* button, std::shared_ptr<ComponentButtonProperty> record)
{
    // A width constraint set earlier by the caller is kept.
    if (!button->widthConstraint)
        button->widthConstraint = 0.0;
    button->setProperties(std::move(record));
    button->configProperty(true);
    // The record was moved away above, so the height is read back through the button, and only
    // after configProperty. A viewHeight below 24 is raised to 24, and a fraction is cut off: 28.5
    // gives 28.
    button->setFixedHeight(std::max(24, int(button->properties()->propertyInfo->viewHeight)));
}

void setOn(ComponentMarkView* box, bool on)
{
    // A box that has no record yet is left alone.
    if (!box->properties())
        return;
    box->properties()->checkboxType = on ? componentCheckboxType::selected : componentCheckboxType::unselected;
    box->reloadData();
}

// A missing record, or a type other than selected, counts as off.
bool isOn(const ComponentMarkView* box)
{
    return box->properties() && box->properties()->checkboxType == componentCheckboxType::selected;
}

void fillSelect(ComponentSelect* select, const QString& text, const QStringList& items)
{
    // Remembers the selection before the new record and items replace the old ones; it is put back
    // by index, not by text, so the item order must stay the same between calls.
    const int chosen = select->properties() ? select->indexOfSelect() : -1;
    select->setProperties(std::make_shared<ComponentSelectProperties>(
        ComponentSelectType::single, ComponentSize::s, ComponentState::normal, false, false, false, std::nullopt,
        std::nullopt, false, text, std::nullopt, std::nullopt));
    MenuItems records;
    // An item that is exactly one space becomes a divider.
    for (const QString& item : items)
        records.append(item == QLatin1String(" ")
                           ? ComponentMenuitemProperty::divider()
                           : std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                         ComponentState::normal, std::nullopt,
                                                                         std::nullopt, std::nullopt, item, QString(),
                                                                         QVariant()));
    select->updateMenuItemsArr(records);
    if (chosen >= 0)
        select->selectItemAtIndex(chosen, false);
}

std::shared_ptr<ComponentButtonProperty> buttonRecord(componentButtonType type, ComponentSize size, const QString& text)
{
    return std::make_shared<ComponentButtonProperty>(type, size, ComponentState::normal, false, false, false, false,
                                                     text, std::nullopt, false, QString());
}

// The work must not touch widgets, since it normally runs on a pool thread. Without an application
// object there is no event loop to return to, so both functions run at once on the calling thread.
void offMainThread(std::function<bool()> work, std::function<void(bool)> done)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        done(work());
        return;
    }
    QThreadPool::globalInstance()->start([work = std::move(work), done = std::move(done), app] {
        const bool answer = work();
        // The context object is the application, not a pane, so deleting a pane does not cancel
        // the call; `done` must itself guard the objects it captures.
        QMetaObject::invokeMethod(app, [done, answer] { done(answer); }, Qt::QueuedConnection);
    });
}

}  // namespace SettingsPaneParts

void settingsAlert(int style, const QString& message, const QStringList& buttons, std::function<void(int)> answer,
                   const QString& informative)
{
    orlo::AlertRequest alert;
    // The number is cast unchecked, so callers must pass a value of AlertRequest::Style.
    alert.style = orlo::AlertRequest::Style(style);
    alert.message = message;
    alert.informativeText = informative;
    alert.buttons = buttons;
    orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, std::move(answer));
}
