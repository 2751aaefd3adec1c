#pragma once

#include <QWidget>

// Makes `view` the one child that fills `host`, pinned to its four edges by a layout without
// margins; a view pinned before is taken out of the layout (not deleted).
void pinToEdges(QWidget* host, QWidget* view);

// The window the app makes in code to host a content view as a window or a sheet. Its content
// runs to the top edge under a title bar drawn by the content itself, and closing only hides it,
// so it can be shown again.
class ZQBaseWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZQBaseWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

    // The one child that fills the window.
    QWidget* contentView() const { return m_contentView; }
    void setContentView(QWidget* view);
    bool isReleasedWhenClosed() const { return testAttribute(Qt::WA_DeleteOnClose); }

private:
    QWidget* m_contentView = nullptr;
};
