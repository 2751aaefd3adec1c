#pragma once

#include "tabstrip/BackgroundGradientView.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <memory>
#include <QWidget>

// Gives its single subview its own bounds whenever it is resized.
class FastResizeView : public QWidget {
    Q_OBJECT
public:
    explicit FastResizeView(QWidget* parent = nullptr) : QWidget(parent) {}
    bool fastResizeMode() const { return m_fastResizeMode; }
    void setFastResizeMode(bool fast) { m_fastResizeMode = fast; }
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_fastResizeMode = false;
};

// The backing of the floating bar in presentation mode: it swallows the mouse so nothing under
// the bar reacts, and a double-click on it miniaturises the window.
class HBFloatingBarBackingView : public QWidget {
    Q_OBJECT
public:
    explicit HBFloatingBarBackingView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The transparent window the strip and contents move into while a tab is dragged.
class TabWindowOverlayWindow : public QWidget {
    Q_OBJECT
public:
    explicit TabWindowOverlayWindow(QWidget* parent = nullptr);
    QPointF themePatternPhase() const { return {0, 0}; }
};

class HBBrowser;

// The toolbar under the tab strip, with a divider of adjustable strength.
class HBToolbarView : public BackgroundGradientView {
    Q_OBJECT
public:
    explicit HBToolbarView(QWidget* parent = nullptr);
    double dividerOpacity() const { return m_dividerOpacity; }
    void setDividerOpacity(double opacity);
    QColor strokeColor() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_dividerOpacity = 1;
};

class HBToolbarController : public QObject {
    Q_OBJECT
public:
    HBToolbarController(const std::shared_ptr<HBBrowser>& browser, QObject* parent = nullptr);
    ~HBToolbarController() override;
    std::shared_ptr<HBBrowser> browser() const { return m_browser.lock(); }
    HBToolbarView* view() const { return m_view; }
    BackgroundGradientView* backgroundGradientView() const { return m_view; }
    void setDividerOpacity(double opacity);
    void updateToolbarWithContents(const void*, bool) {}

private:
    std::weak_ptr<HBBrowser> m_browser;
    QPointer<HBToolbarView> m_view;
};
