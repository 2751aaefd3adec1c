#pragma once

#include <QPointer>
#include <QPointF>
#include <QWidget>

class HBTabWindowController;

// The window of a browser: its frame and buttons come from the window manager, and the tab
// strip is the top row of its content view. Window events go to its controller.
class HBBrowserWindow : public QWidget {
    Q_OBJECT
public:
    explicit HBBrowserWindow(QWidget* parent = nullptr);
    ~HBBrowserWindow() override;

    HBTabWindowController* windowController() const { return m_controller; }
    void setWindowController(HBTabWindowController* controller);
    bool hasTabStrip() const { return m_hasTabStrip; }

    // Holds the tab strip, the toolbar and the tab content area.
    QWidget* contentView() const { return m_contentView; }
    // The window manager draws the frame, so the frame view is the window itself.
    QWidget* frameView() { return this; }

    bool shouldHideTitle() const { return m_shouldHideTitle; }
    // The title is not drawn in the window: the title bar shows the application's name instead.
    void setShouldHideTitle(bool hide);
    void setDocumentTitle(const QString& title);
    QPointF themePatternPhase() const;

    bool isMainWindow() const { return isActiveWindow(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<HBTabWindowController> m_controller;
    QWidget* m_contentView;
    bool m_shouldHideTitle = false;
    bool m_hasTabStrip = false;
    bool m_wasMinimized = false;
    bool m_wasFullScreen = false;
    QString m_documentTitle;
};
