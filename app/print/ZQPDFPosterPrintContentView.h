#pragma once

#include <QColor>
#include <QWidget>

#include <vector>

// The poster preview's grid: the cut lines between the tiles or pieces of a page, dashed, over
// the page image beneath it. It draws nothing else and lets the mouse through.
class ZQPDFPosterPrintContentView : public QWidget {
    Q_OBJECT
public:
    explicit ZQPDFPosterPrintContentView(QWidget* parent = nullptr);

    // The cut edges across and up the page, in page points, as the poster's layout gives them:
    // each list ends with the page's own width or height, which gets no line.
    std::vector<double> horizontals;
    std::vector<double> verticals;
    // The page image's distance from the view's left and top edges, in view points.
    double spaceWidth = 0;
    double spaceHeight = 0;
    // Page points per view point.
    double scanle = 1;

    static QColor lineColor() { return QColor(51, 186, 234); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
