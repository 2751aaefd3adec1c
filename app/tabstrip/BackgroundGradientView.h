#pragma once

#include <QColor>
#include <QWidget>

// The background of the tab strip, the tab views and the toolbar: a dark gradient anchored to
// the window's top, so views stacked there continue one another, and a divider along the
// bottom edge.
class BackgroundGradientView : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundGradientView(QWidget* parent = nullptr);

    bool showsDivider() const { return m_showsDivider; }
    void setShowsDivider(bool shows);

    void drawBackground(QPainter& painter);
    virtual QColor strokeColor() const;

protected:
    bool isWindowKey() const;

private:
    bool m_showsDivider = true;
};
