#pragma once

#include <QWidget>

// The order mark beside one signer row of a request signed in order: a node on a dashed line
// that links it to the rows above and below. The first row's line goes down only, the last
// row's node is a filled disc with a line going up.
class ZQSignerOrderItemView : public QWidget {
public:
    explicit ZQSignerOrderItemView(QWidget* parent = nullptr);
    bool isFirstIndex = false;
    bool isLastIndex = false;

protected:
    void paintEvent(QPaintEvent*) override;
};

// A whole chain of order marks in one column: a disc at the bottom and a ring every 56 points
// above it, joined by grey dashes.
class ZQSignSignerOrderView : public QWidget {
public:
    explicit ZQSignSignerOrderView(QWidget* parent = nullptr);
    // The centres of the rings above the disc, in the view's own y-up coordinates.
    static QList<int> ringCentres(qreal height);

protected:
    void paintEvent(QPaintEvent*) override;
};
