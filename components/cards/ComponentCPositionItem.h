#pragma once

#include "base/ComponentBaseXibView.h"

#include <QLabel>
#include <QPointer>

class ComponentCPositionItem;
class InputBox;

// What a cell tells the grid that owns it.
class ComponentCPositionItemDelegate {
public:
    virtual ~ComponentCPositionItemDelegate() = default;
    virtual void componentCPositionItemDidChoose(ComponentCPositionItem*) {}
};

// One cell of a position grid: a fill that shows its state and an optional text. It takes the
// mouse-down of a click and passes the press and the release on to the views around it.
class ComponentCPositionItem : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentCPositionItem(QWidget* parent = nullptr);

    InputBox* contendView = nullptr;
    QLabel* titleLabel = nullptr;
    // Held weakly; an object that is also a ComponentCPositionItemDelegate.
    QPointer<QObject> delegate;
    ComponentState state = ComponentState::normal;
    bool isDisabled = false;
    bool isDisabledClear = false;
    int row = 0;
    int column = 0;

    QString infoString() const { return m_infoString; }
    void setInfoString(const QString& text);

    // The label only: shown with the text when there is one, hidden otherwise.
    void reloadData();
    // Applies the cell look of the current state, text and flags.
    void refresh();

    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_infoString;
};
