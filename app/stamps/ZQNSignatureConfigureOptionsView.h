#pragma once

#include "theme/ComponentTypes.h"
#include "widgets/base/BaseXibView.h"

#include <QPointer>

#include <functional>

class ComponentButton;
class ComponentRadio;
class QLabel;
class ZQBox;

// A selectable option card of the digital-ID screens: a radio mark, an icon, a title, a subtitle
// and an optional "View Details" button in a framed box, looking normal, hovered or selected
// (pressed) by `state`. The owner sets the texts, the icon, the click action and the state of
// each card (pressed on the chosen one, normal on the others) and reloads them; hovering only
// redraws. An owner without details hides the button and sets its width to 0. Made with
// BaseXibView::create; main thread.
class ZQNSignatureConfigureOptionsView : public BaseXibView {
    Q_OBJECT
public:
    QPointer<ZQBox> boxView;
    QPointer<ComponentRadio> radioButton;
    QPointer<QLabel> iconImageView;
    QPointer<QLabel> titleLabel;
    QPointer<QLabel> subtitleLabel;
    QPointer<ComponentButton> rightButton;
    // Told when the pointer enters (true) or leaves (false) the card.
    std::function<void(bool, ZQBox*)> hoverCallback;
    // Run when the card is clicked.
    std::function<void()> mouseDownAction;
    // The frame drawn over the card.
    QPointer<QWidget> contentBox;
    ComponentState state = ComponentState::normal;

    // The details button's width; 0 hides its room.
    int rightButtonWidthConstraint() const;
    void setRightButtonWidthConstraint(int width);

    void setup() override;
    void updateUIThemeColor() override;
    // Applies the look of `state`: the radio mark and the box's fill.
    void reloadData();

protected:
    friend class BaseXibView;
    explicit ZQNSignatureConfigureOptionsView(QWidget* parent = nullptr);
    void resizeEvent(QResizeEvent* event) override;
};
