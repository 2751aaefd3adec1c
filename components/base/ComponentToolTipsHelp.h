#pragma once

#include "ComponentBaseXibView.h"

#include <QImage>
#include <QLabel>

// The small help ("?") icon placed beside a control: its image follows the pointer, and a
// click shows its tooltip text in a bubble at once (and sends its action when one is set).
class ComponentToolTipsHelp : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentToolTipsHelp*)>;

    explicit ComponentToolTipsHelp(QWidget* parent = nullptr);

    QLabel* iconImage = nullptr;
    // The caller's own icon; none uses the library's help images.
    std::optional<QImage> image;

    void reloadData();
    void setTarget(QObject* target, Action action);
    void clicked();

    void mouseEntered() override;
    void mouseExited() override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showImage(const QImage& image);

    QPointer<QObject> m_target;
    Action m_action;
};
