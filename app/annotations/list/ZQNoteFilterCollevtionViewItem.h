#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ComponentTag;

// An author of the filter sheet, as a selectable tag. It shows the state it is given and tells
// its owner which name was clicked; the tag flips its own look on the press.
class ZQNoteFilterCollevtionViewItem : public QWidget {
    Q_OBJECT
public:
    explicit ZQNoteFilterCollevtionViewItem(QWidget* parent = nullptr);

    std::function<void(const QString&)> authorClickCallback;
    QPointer<ComponentTag> tagItem;
    // The tag's width, as the component library measured it for the text.
    qreal tagWidthConst = 0;

    void config(const QString& text, bool isSelected);
    void tagClickAction();
};
