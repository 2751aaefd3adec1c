#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

// The frameless top-level window of a shown pop-up list, sized to the list and placed in
// global coordinates, transient for the window that asked for it. On X11 it bypasses the
// window manager so that its position is exact. It takes the keyboard only when asked to
// (a list with a search field); otherwise typing stays in the control that opened the list.
class ComponentGroupWindow : public QWidget {
    Q_OBJECT
public:
    explicit ComponentGroupWindow(bool takesFocus, QWidget* parentWindow = nullptr);

    // Stacking above the parent window: its level plus one; 0 once the window may close.
    int level = 0;
    bool takesFocus() const { return m_takesFocus; }
    QWidget* contentView() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Pointer moves over the window itself go no further.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_takesFocus;
    QWidget* m_content;
};

// The window of a cascaded sub-list; it sits at the pop-up menu level.
class ComponentSubGroupWindow : public ComponentGroupWindow {
    Q_OBJECT
public:
    static constexpr int kPopUpMenuLevel = 101;
    explicit ComponentSubGroupWindow(bool takesFocus, QWidget* parentWindow = nullptr);
};

// Owns one list window from its show to its close.
template <typename Window>
class GroupWindowControllerT {
public:
    GroupWindowControllerT() = default;
    explicit GroupWindowControllerT(bool takesFocus, QWidget* parentWindow)
        : m_window(new Window(takesFocus, parentWindow))
    {
    }
    ~GroupWindowControllerT() { close(); }
    GroupWindowControllerT(const GroupWindowControllerT&) = delete;
    GroupWindowControllerT& operator=(const GroupWindowControllerT&) = delete;

    Window* window() const { return m_window; }
    bool isVisible() const { return m_window && m_window->isVisible(); }
    void showWindow()
    {
        if (!m_window)
            return;
        m_window->setAttribute(Qt::WA_TranslucentBackground);
        m_window->show();
        if (m_window->takesFocus()) {
            m_window->raise();
            m_window->activateWindow();
        }
    }
    // Always allowed; the window goes back to the normal level.
    bool windowShouldClose()
    {
        if (m_window)
            m_window->level = 0;
        return true;
    }
    // Orders the window out and releases it once the event loop comes back to it.
    void close()
    {
        if (!m_window)
            return;
        windowShouldClose();
        m_window->hide();
        m_window->deleteLater();
        m_window = nullptr;
    }

private:
    QPointer<Window> m_window;
};

using ComponentGroupWindowController = GroupWindowControllerT<ComponentGroupWindow>;
using ComponentSubGroupWindowController = GroupWindowControllerT<ComponentSubGroupWindow>;
