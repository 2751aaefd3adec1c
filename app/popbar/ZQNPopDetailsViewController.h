#pragma once

#include "popbar/ZQNAnnotationPopMode.h"
#include "widgets/base/ZQNBaseViewController.h"

#include <QPointer>

#include <functional>
#include <vector>

class ComponentButton;
class ComponentCSelector;

// The content of the small pop-up under a floating toolbar's text-alignment or object-alignment
// button: one row of choices, the current one pressed. A click is reported through the callback;
// the owner applies it.
class ZQNPopDetailsViewController : public ZQNBaseViewController {
    Q_OBJECT
public:
    explicit ZQNPopDetailsViewController(QObject* parent = nullptr);

    DetailPopType detailPopType = DetailPopType::none;
    // 0 left, 1 right, 2 centre, 3 justified; any other value shows no choice pressed.
    int64_t fontAlight = 0;
    ObjectAlignType objectAlignType = ObjectAlignType::left;
    std::function<void(int64_t)> fontChangeAlighCallback;
    std::function<void(ObjectAlignType)> objectChangeAlighCallback;

    QPointer<QWidget> contentBox;
    qreal operationWidthConstraint = 0, operationHeightConstraint = 0;
    QPointer<QWidget> fontAlightView;
    QPointer<ComponentCSelector> alightLeftButton, alightRightButton, alightCenteButton, alightJustifiedButton;
    qreal alightRightConstraint = 8;
    QPointer<QWidget> objectAlightView;
    QPointer<ComponentButton> objectAlightLeftButton, objectAlightRightButton, objectAlightTopButton,
        objectAlightVerButton, objectAlightHorButton, objectAlightBottomButton, objectAverageVerButton,
        objectAverageHorButton;
    qreal objectRightConstraint = 4;

    void updateLayout();
    void reloadTextAlignment();
    void reloadObjectAlignment();
    void chooseTextAlignment(int64_t alignment);
    void chooseObjectAlignment(ObjectAlignType align);
    void updateUIThemeColor() override;

    // The text choices in the order left, right, centre, justified; the object choices in the
    // order of ObjectAlignType.
    std::vector<ComponentCSelector*> textChoices() const;
    std::vector<ComponentButton*> objectChoices() const;

protected:
    QWidget* loadView() override;
    void initContentView() override;

private:
    void showRow(QWidget* row);
};
