#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class ComponentCSelector;

// A mark or review state of the filter sheet, as an icon button whose look follows the item's
// selection; the sheet sets the icon.
class ZQNoteFilterStateCollevtionViewItem : public QWidget {
    Q_OBJECT
public:
    explicit ZQNoteFilterStateCollevtionViewItem(QWidget* parent = nullptr);

    QPointer<ComponentCSelector> stateButton;
    // Called with the item's selection when its button is clicked.
    std::function<void(bool)> selectCallback;

    bool isSelected() const { return m_selected; }
    // Records the selection and sets the button's state to match, without redrawing it.
    void setSelected(bool selected);
    void stateButtonAction();

private:
    bool m_selected = false;
};
