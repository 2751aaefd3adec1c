/*
 * Lays out eight alignment buttons and reports a click to the delegate as a number from 0 to 7.
 * buttonsInCodeOrder() defines those numbers, and buttonClicked() looks the sender up in it, calls
 * the delegate and then runs the update callback. The last two buttons work only with a multiple
 * selection. They also move to a second row when the box is narrow, which viewWillLayout() settles
 * again on each resize of the box.
 */
#include "panels/ZQNAlignmentController.h"
#include "panels/ZQPanelImages.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "theme/ComponentLibrary.h"
#include "shell/ZQOCLanguage.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

// A 32 wide button every 40 leaves a gap of 8.
constexpr int kButtonSide = 32;
constexpr int kButtonStep = 40;

// The button gets a size but no position, since it sits in no layout and the caller moves it. The
// icon is set after setProperties(), and the constructor's later reloadData() applies it.
ComponentButton* alignmentButton(QWidget* parent, const char* image)
{
    auto* button = new ComponentButton(parent);
    auto property = std::make_shared<ComponentButtonProperty>(componentButtonType::textGray, ComponentSize::s,
                                                              ComponentState::normal, false, true, false, false,
                                                              std::nullopt, std::nullopt, false, QString());
    button->setProperties(property);
    property->propertyInfo->leftIcon_nor = ZQPanelImages::image(QString::fromLatin1(image));
    button->resize(kButtonSide, kButtonSide);
    return button;
}

}  // namespace

ZQNAlignmentController::ZQNAlignmentController(QWidget* parent) : ZQRightSidePanel(ZQRightPanelKind::alignment, parent)
{
    // A widget can hold only one layout, so the base's has to go before the new one is installed.
    // Deleting the label is harmless if it is not found, as delete accepts null.
    delete findChild<QLabel*>(QStringLiteral("placeholderLabel"));
    delete layout();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    titleLabel = new QLabel(ZQOCLanguage::defaults().localizedString(QStringLiteral("Alignment")), this);
    titleLabel->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-medium")));
    layout->addWidget(titleLabel);
    contendBox = new QWidget(this);
    // 32 + 40 = 72 leaves room for the second row, whose buttons start at 40 and end at 72.
    contendBox->setMinimumHeight(kButtonSide + kButtonStep);
    contendBox->installEventFilter(this);
    layout->addWidget(contendBox);
    layout->addStretch();

    aligLeftButton = alignmentButton(contendBox, "alignLeft");
    aligLeftCenterButton = alignmentButton(contendBox, "alignXCenter");
    aligRightButton = alignmentButton(contendBox, "alignRight");
    aligTopButton = alignmentButton(contendBox, "alignTop");
    aligTopCenterButton = alignmentButton(contendBox, "alignYCenter");
    aligBottomButton = alignmentButton(contendBox, "alignBottom");
    aligHorizontalXButton = alignmentButton(contendBox, "alignHorizonal");
    aligVerticalYButton = alignmentButton(contendBox, "alignAverageVertical");
    // The first six sit in a row in the order of the toolbar.
    const ComponentButton* row[] = {aligLeftButton, aligLeftCenterButton, aligRightButton,
                                    aligTopButton, aligTopCenterButton, aligBottomButton};
    for (int i = 0; i < 6; ++i)
        const_cast<ComponentButton*>(row[i])->move(i * kButtonStep, 0);
    // Disabled until setMultipleSelection(true) enables them; the loop below reloads the buttons
    // so that this shows.
    for (ComponentButton* button : {aligHorizontalXButton, aligVerticalYButton})
        button->properties()->isDisabled = true;
    for (ComponentButton* button : buttonsInCodeOrder()) {
        button->reloadData();
        button->setTarget(this, [this](ComponentButton* sender) { buttonClicked(sender); });
    }
    contendLeftConst = 0;
    viewWillLayout();
}

// The position in this array is the code the delegate receives, and it differs from the order on
// screen: the second button in the row, aligLeftCenterButton, sends 4. Reordering the array
// changes what the delegate is told.
std::array<ComponentButton*, 8> ZQNAlignmentController::buttonsInCodeOrder() const
{
    return {aligLeftButton, aligTopCenterButton, aligRightButton, aligTopButton,
            aligLeftCenterButton, aligBottomButton, aligHorizontalXButton, aligVerticalYButton};
}

void ZQNAlignmentController::setMultipleSelection(bool multiple)
{
    ZQRightSidePanel::setMultipleSelection(multiple);
    for (ComponentButton* button : {aligHorizontalXButton, aligVerticalYButton}) {
        button->properties()->isDisabled = !multiple;
        button->reloadData();
    }
}

// An unknown sender would keep code 0, the same as aligLeftButton, so call this only with one of
// the eight buttons.
void ZQNAlignmentController::buttonClicked(ComponentButton* sender)
{
    const auto buttons = buttonsInCodeOrder();
    int64_t code = 0;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == sender)
            code = int64_t(i);
    // The cast gives null if there is no delegate or it does not implement this interface. The
    // callback runs either way, and after the delegate has handled the click.
    if (auto* target = dynamic_cast<ZQNAlignmentControllerDelegate*>(delegate.data()))
        target->alignmentControllerDidClick(this, code);
    if (updatePDFViewCallback)
        updatePDFViewCallback();
}

void ZQNAlignmentController::viewWillLayout()
{
    const int w = contendBox->width();
    // The six fixed buttons end at 5 * 40 + 32 = 232, so the next places are 240 and 280, the
    // latter ending at 312. A width of 300 keeps the first button at 240 and drops the second to
    // the start of the next row; at 280 or less both go down.
    if (w > 312) {
        horizontalXLeftConst = 240, horizontalXTopConst = 0, verticalYLeftConst = 280, verticalYTopConst = 0;
    } else if (w > 280) {
        horizontalXLeftConst = 240, horizontalXTopConst = 0, verticalYLeftConst = 0, verticalYTopConst = 40;
    } else {
        horizontalXLeftConst = 0, horizontalXTopConst = 40, verticalYLeftConst = 40, verticalYTopConst = 40;
    }
    aligHorizontalXButton->move(horizontalXLeftConst, horizontalXTopConst);
    aligVerticalYButton->move(verticalYLeftConst, verticalYTopConst);
}

bool ZQNAlignmentController::eventFilter(QObject* watched, QEvent* event)
{
    // The inner box is watched rather than the panel because its width, less the margins, decides
    // the placement. The event is still passed on to the base.
    if (watched == contendBox && event->type() == QEvent::Resize)
        viewWillLayout();
    return ZQRightSidePanel::eventFilter(watched, event);
}
