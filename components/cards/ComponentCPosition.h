#pragma once

#include "ComponentCPositionItem.h"
#include "ComponentCPositionProperty.h"

#include <QLineF>
#include <QList>

class ComponentCPosition;

// What the owner of a position grid hears: the chosen row and column.
class ComponentCPositionDelegate {
public:
    virtual ~ComponentCPositionDelegate() = default;
    virtual void componentCPositionDidChoose(ComponentCPosition*, int /*row*/, int /*column*/) {}
};

// A grid of rowCount x columnCount cells of which at most one is selected. Row 0 is at the
// bottom. The cells are laid out once, when a record is assigned, from the bounds at that time.
// One click on a cell reports the choice twice, on mouse-down and on mouse-up.
class ComponentCPosition : public ComponentBaseXibView, public ComponentCPositionItemDelegate {
    Q_OBJECT
public:
    explicit ComponentCPosition(QWidget* parent = nullptr);

    // Holds the cells; it covers the grid's bounds.
    QWidget* contendBox = nullptr;
    // Held weakly; an object that is also a ComponentCPositionDelegate.
    QPointer<QObject> delegate;
    // A disabled grid shows no selection fill; read when the cells are made.
    bool isDisabledClear = false;

    std::shared_ptr<ComponentCPositionProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentCPositionProperty> properties);

    // Frame colours and cell looks from the current record, without new cells.
    void reloadData();
    // Shows a text in the cell of that row and column; nothing when there is none.
    void setString(const QString& text, int row, int column);

    void componentCPositionItemDidChoose(ComponentCPositionItem* item) override;
    void uiThemeChanged() override;
    void mouseUp(QMouseEvent* event) override;

    // The cells in the order they were made (row by row from the bottom).
    QList<ComponentCPositionItem*> items() const;
    // What the view draws behind its cells.
    struct Look {
        qreal borderWidth = 0;
        qreal cornerRadius = 0;
        QColor borderColor;
        QColor background;
    };
    Look look() const { return m_look; }
    // The inner grid lines in view coordinates, and whether they are dashed.
    QList<QLineF> gridLines() const;
    bool dashedLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild(bool themeFill);
    void calculateItemSize();
    void removeExistingItems();
    void createGridItems();
    void updateBorderAndBackground();
    void updateItemsState();
    void placeItems();
    int rows() const;
    int columns() const;

    std::shared_ptr<ComponentCPositionProperty> m_properties;
    qreal m_itemWidth = 0;
    qreal m_itemHeight = 0;
    Look m_look;
};
