/*
 * Builds the pop-up's two button rows, one for text alignment and one for object alignment, and
 * shows at most one at a time. loadView makes the widgets and initContentView gives them icons,
 * tooltips and click targets. A caller sets detailPopType and calls updateLayout to pick the row,
 * then sets the current alignment and calls the matching reload method to mark it. A click goes
 * through a choose method, which stores the value, redraws the row and then runs the callback. A
 * button's position in its row is its alignment value throughout.
 */
#include "popbar/ZQNPopDetailsViewController.h"

#include "contentedit/ZQContentEditImages.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQPopToolbarFrame.h"

#include "cards/ComponentCSelector.h"
#include "controls/ComponentButton.h"
#include "widgets/ZQShortcutText.h"

#include <QHBoxLayout>

ZQNPopDetailsViewController::ZQNPopDetailsViewController(QObject* parent) : ZQNBaseViewController(parent) {}

// Both rows start hidden, so no choice shows until updateLayout picks a row. The button fields are
// null before this has run.
QWidget* ZQNPopDetailsViewController::loadView()
{
    auto* root = new QWidget;
    auto* rootLayout = new QHBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    contentBox = new ZQPopToolbarBox(root);
    new QHBoxLayout(contentBox);
    contentBox->layout()->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(contentBox);
    alightLeftButton = new ComponentCSelector;
    alightRightButton = new ComponentCSelector;
    alightCenteButton = new ComponentCSelector;
    alightJustifiedButton = new ComponentCSelector;
    // textChoices reads the fields at the moment of the call, so all four selectors must be
    // assigned before this loop; the object row below depends on the same order.
    for (ComponentCSelector* s : textChoices())
        s->setFixedSize(28, 28);
    fontAlightView = popToolbarRow(contentBox, {alightLeftButton, alightRightButton, alightCenteButton, alightJustifiedButton});
    fontAlightView->hide();
    objectAlightLeftButton = new ComponentButton;
    objectAlightRightButton = new ComponentButton;
    objectAlightTopButton = new ComponentButton;
    objectAlightVerButton = new ComponentButton;
    objectAlightHorButton = new ComponentButton;
    objectAlightBottomButton = new ComponentButton;
    objectAverageVerButton = new ComponentButton;
    objectAverageHorButton = new ComponentButton;
    for (ComponentButton* b : objectChoices())
        b->setFixedSize(28, 28);
    objectAlightView = popToolbarRow(contentBox, {objectAlightLeftButton, objectAlightRightButton, objectAlightTopButton,
                                                  objectAlightVerButton, objectAlightHorButton, objectAlightBottomButton,
                                                  objectAverageVerButton, objectAverageHorButton});
    objectAlightView->hide();
    return root;
}

std::vector<ComponentCSelector*> ZQNPopDetailsViewController::textChoices() const
{
    return {alightLeftButton, alightRightButton, alightCenteButton, alightJustifiedButton};
}

std::vector<ComponentButton*> ZQNPopDetailsViewController::objectChoices() const
{
    return {objectAlightLeftButton, objectAlightRightButton, objectAlightTopButton,  objectAlightVerButton,
            objectAlightHorButton,  objectAlightBottomButton, objectAverageVerButton, objectAverageHorButton};
}

// Table entries and buttons are paired by index alone, and the loops run to the number of buttons.
// A new choice therefore needs an entry at the same position in both, or the table is read past
// its end.
void ZQNPopDetailsViewController::initContentView()
{
    const std::pair<const char*, QString> texts[] = {
        {"ZQNImageNameListViewPopAlightLeft", appLocalizedString(QStringLiteral("Left Alignment")) + ZQShortcutText::bracketed(QStringLiteral("⌘{"))},
        {"ZQNImageNameListViewPopAlightRight", appLocalizedString(QStringLiteral("Right Alignment")) + ZQShortcutText::bracketed(QStringLiteral("⌘}"))},
        {"ZQNImageNameListViewPopAlightCenter", appLocalizedString(QStringLiteral("Center")) + ZQShortcutText::bracketed(QStringLiteral("⌘|"))},
        {"ZQNImageNameListViewPopAlightJus", appLocalizedString(QStringLiteral("Align Both Ends"))},
    };
    const std::vector<ComponentCSelector*> selectors = textChoices();
    for (size_t i = 0; i < selectors.size(); ++i) {
        selectors[i]->setProperties(std::make_shared<ComponentCSelectorProperty>(
            ComponentSize::m, ComponentState::normal, true, std::nullopt,
            ZQContentEditImages::image(QString::fromLatin1(texts[i].first)), std::nullopt, QString()));
        selectors[i]->setToolTip(texts[i].second);
        // Captured by value, so each selector reports its own number: the third one, with i = 2,
        // calls chooseTextAlignment(2), which is centre.
        const int64_t alignment = int64_t(i);
        selectors[i]->setTarget(this, [this, alignment](ComponentCSelector*) { chooseTextAlignment(alignment); });
    }
    const std::pair<const char*, const char*> objects[] = {
        {"ZQNImageNameObjectPopAlightLeft", "Align left"},           {"ZQNImageNameObjectPopAlightRight", "Align Right"},
        {"ZQNImageNameObjectPopAlightTop", "Align Top"},             {"ZQNImageNameObjectPopAlightVer", "Align Horizontally"},
        {"ZQNImageNameObjectPopAlightHor", "Align Vertically"},      {"ZQNImageNameObjectPopAlightBottom", "Align Bottom"},
        {"ZQNImageNameObjecAlignAverageVer", "Distribute Vertically"}, {"ZQNImageNameObjecAlignAverageHor", "Distribute Horizontally"},
    };
    const std::vector<ComponentButton*> buttons = objectChoices();
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setProperties(std::make_shared<ComponentButtonProperty>(
            componentButtonType::textGray, ComponentSize::s, ComponentState::normal, false, true, false, false,
            std::nullopt, ZQContentEditImages::image(QString::fromLatin1(objects[i].first)), true, QString()));
        buttons[i]->setToolTip(appLocalizedString(QString::fromLatin1(objects[i].second)));
        // The cast holds only while ObjectAlignType counts up from 0 in button order; the eighth
        // button, i = 7, reports the enumerator with value 7.
        const ObjectAlignType align = static_cast<ObjectAlignType>(i);
        buttons[i]->setTarget(this, [this, align](ComponentButton*) { chooseObjectAlignment(align); });
    }
}

void ZQNPopDetailsViewController::updateUIThemeColor()
{
    // The cast relies on loadView having put a ZQPopToolbarBox in contentBox. Before the view is
    // loaded the pointer is null, and a theme change then does nothing.
    if (auto* box = static_cast<ZQPopToolbarBox*>(contentBox.data()))
        box->applyTheme();
}

// Swaps the given row into the box and records its size. removeWidget only takes the other row out
// of the layout; the widget lives on and can be put back by a later call.
void ZQNPopDetailsViewController::showRow(QWidget* row)
{
    for (QWidget* other : {fontAlightView.data(), objectAlightView.data()})
        if (other != row) {
            other->hide();
            contentBox->layout()->removeWidget(other);
        }
    contentBox->layout()->addWidget(row);
    row->show();
    row->adjustSize();
    // The size hint is taken last, once the row is shown and the caller has set which of its
    // buttons are visible, so that the recorded size fits the current variant and not the previous
    // one.
    operationWidthConstraint = row->sizeHint().width();
    operationHeightConstraint = row->sizeHint().height();
    view()->adjustSize();
}

void ZQNPopDetailsViewController::updateLayout()
{
    // Requests the view before the button fields are used, since loadView is what fills them. Both
    // reload methods start the same way.
    view();
    switch (detailPopType) {
    case DetailPopType::fontAlign:
    case DetailPopType::fontAlignJustified: {
        const bool justified = detailPopType == DetailPopType::fontAlignJustified;
        // Visibility is set before showRow because showRow measures the row.
        alightJustifiedButton->setVisible(justified);
        alightRightConstraint = justified ? 44 : 8;
        showRow(fontAlightView);
        break;
    }
    case DetailPopType::annotationAlign:
    case DetailPopType::contentEditAlign:
    case DetailPopType::annotationAlignDistribute:
    case DetailPopType::contentEditAlignDistribute: {
        const bool distribute = detailPopType == DetailPopType::annotationAlignDistribute ||
                                detailPopType == DetailPopType::contentEditAlignDistribute;
        objectAverageVerButton->setVisible(distribute);
        objectAverageHorButton->setVisible(distribute);
        objectRightConstraint = distribute ? 80 : 4;
        showRow(objectAlightView);
        break;
    }
    // Leaves whichever row was shown last, and its recorded size, as they are.
    case DetailPopType::none:
        break;
    }
}

// Clears the old mark before setting the new one, so one selector at most ends up pressed. Only
// selectors whose state changes are reloaded.
void ZQNPopDetailsViewController::reloadTextAlignment()
{
    view();
    const std::vector<ComponentCSelector*> selectors = textChoices();
    for (ComponentCSelector* s : selectors)
        if (s->properties()->state == ComponentState::pressed) {
            s->properties()->state = ComponentState::normal;
            s->reloadData();
        }
    // The sign is tested before the cast to size_t. With four selectors, 0 to 3 press one and 4 or
    // -1 press none. A 3 presses the justified selector even when updateLayout has hidden it.
    if (fontAlight >= 0 && fontAlight < int64_t(selectors.size())) {
        selectors[size_t(fontAlight)]->properties()->state = ComponentState::pressed;
        selectors[size_t(fontAlight)]->reloadData();
    }
}

void ZQNPopDetailsViewController::reloadObjectAlignment()
{
    view();
    const std::vector<ComponentButton*> buttons = objectChoices();
    for (ComponentButton* b : buttons)
        if (b->properties()->state == ComponentState::pressed) {
            b->properties()->state = ComponentState::normal;
            b->reloadData();
        }
    // The unsigned cast makes one comparison enough: a negative enumerator would become a huge
    // index and, like a value past the last button, leave no button pressed.
    const auto index = static_cast<size_t>(objectAlignType);
    if (index < buttons.size()) {
        buttons[index]->properties()->state = ComponentState::pressed;
        buttons[index]->reloadData();
    }
}

// The callback runs last, when the field and the pressed state already agree with the choice. It
// also fires when the current alignment is chosen again. The value is not range-checked here, so
// an unknown one is stored and passed on with nothing pressed.
void ZQNPopDetailsViewController::chooseTextAlignment(int64_t alignment)
{
    fontAlight = alignment;
    reloadTextAlignment();
    if (fontChangeAlighCallback)
        fontChangeAlighCallback(alignment);
}

void ZQNPopDetailsViewController::chooseObjectAlignment(ObjectAlignType align)
{
    objectAlignType = align;
    reloadObjectAlignment();
    // Calling an empty std::function throws, so the callback is optional only because of this
    // test.
    if (objectChangeAlighCallback)
        objectChangeAlighCallback(align);
}
