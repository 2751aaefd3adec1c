#pragma once

#include <QWidget>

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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_contentView = nullptr;
};
