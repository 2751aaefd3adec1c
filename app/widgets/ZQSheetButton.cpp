/*
 * Builds one fixed-size command button from a type, a title and a key, and appends it to the
 * caller's row. The parent owns the button; the returned pointer is for wiring up its action.
 */
#include "widgets/ZQSheetButton.h"

#include "controls/ComponentButton.h"

#include <QHBoxLayout>

#include <memory>

ComponentButton* addSheetButton(QWidget* parent, QHBoxLayout* row, componentButtonType type, const QString& title,
                                QChar key)
{
    auto* button = new ComponentButton(parent);
    button->setProperties(std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, ComponentState::normal,
                                                                    false, false, false, false, title, std::nullopt,
                                                                    false, QString()));
    button->setKeyEquivalent(QString(key));
    button->setFixedSize(88, 32);
    row->addWidget(button);
    return button;
}
