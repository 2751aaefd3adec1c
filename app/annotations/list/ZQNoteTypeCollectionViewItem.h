#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ComponentCSelector;

// An annotation type of the filter sheet, as an icon button.
class ZQNoteTypeCollectionViewItem : public QWidget {
    Q_OBJECT
public:
    explicit ZQNoteTypeCollectionViewItem(QWidget* parent = nullptr);

    QPointer<ComponentCSelector> typeButton;
    std::function<void(const QString&)> typeClickCallback;

    const QString& typeString() const { return m_typeString; }
    // Shows the type's icon; a name without one clears it.
    void setTypeString(const QString& type);
    // The filter icon of a type name, compared exactly; empty for names without one.
    static QString iconName(const QString& type);

    void typeButtonAction();

private:
    QString m_typeString;
};
