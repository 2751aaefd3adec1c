/*
 * Shared look of the selectable cards and picker cells, in two steps. The fill functions copy
 * theme tokens into a ComponentPropertyInfo, and the apply functions then pick the entries of one
 * state and put them on a box or label, so filling has to come first. The pressed state stands for
 * "selected" throughout. CardMarks adds the check box and the two small buttons, whose visibility
 * follows the same state.
 */
#include "CardParts.h"

#include "base/ComponentPropertyInfo.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

#include <QLabel>
#include <QPixmap>

void fillSelectableCardStyle(const ComponentLibrary& store, ComponentPropertyInfo& info)
{
    info.borderWidth = 0;
    info.borderWidth_hov = 1;
    info.borderWidth_active = 2;
    if (std::optional<qreal> radius = store.numberFromKey("radius/s"))
        info.cornerRadius = *radius;
    info.borderColor_nor = ComponentPropertyInfo::clearColor();
    info.borderColor_hov = store.getComponentColorFromKey("colorBorder/divider");
    info.borderColor_active = store.getComponentColorFromKey("colorPrimary/border1");
    info.color_nor = ComponentPropertyInfo::clearColor();
    info.color_hov = store.getComponentColorFromKey("colorFill/hov-opacity");
    info.color_active = store.getComponentColorFromKey("colorPrimary/bg-opacity-light");
}

void fillCardTextColors(const ComponentLibrary& store, ComponentPropertyInfo& info)
{
    if (std::optional<QColor> text = store.colorFromKey("colorText/2")) {
        info.textColor = *text;
        info.textColor_hov = *text;
    } else {
        info.textColor = ComponentPropertyInfo::clearColor();
    }
}

void setOptionalFont(QWidget* widget, const std::optional<QFont>& font)
{
    if (font)
        widget->setFont(*font);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    // Starting from the widget's own palette keeps its other roles. Two roles are set because
    // labels draw with WindowText and text fields with Text.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void applyCardTitle(QWidget* label, const ComponentPropertyInfo& info, ComponentState state,
                    const std::optional<QFont>& activeFont)
{
    switch (state) {
    case ComponentState::normal:
        setTextColor(label, info.textColor);
        // The font is set again in the normal and hover looks, since a selection may have left the
        // active font on the label.
        label->setFont(info.textFont);
        break;
    case ComponentState::hover:
        setTextColor(label, info.textColor_hov);
        label->setFont(info.textFont);
        break;
    case ComponentState::pressed:
        // fillCardTextColors does not set textColor_Active; whoever fills the record has to
        // provide it before a card can be selected.
        setTextColor(label, info.textColor_Active);
        setOptionalFont(label, activeFont);
        break;
    }
}

qreal cardFieldRadius()
{
    return ComponentLibrary::shared()->numberFromKey("comp-field/radius").value_or(4);
}

void showCardImage(QLabel* view, const std::optional<QImage>& image)
{
    // A card shows its picture again on every change of state (hover, selection) and layout:
    // the picture is scaled once for each image and size, not on every change.
    static constexpr const char* kShownImage = "cardShownImage";
    static constexpr const char* kShownSize = "cardShownSize";
    if (!image || image->isNull()) {
        view->clear();
        // An invalid variant removes the dynamic property, so the same image counts as new when it
        // is shown again after a clear.
        view->setProperty(kShownImage, QVariant());
        return;
    }
    // The cache key changes when the image's pixels change, and the size test catches a resized
    // view. The pixmap test covers a label that was emptied from elsewhere while the properties
    // stayed behind.
    if (view->property(kShownImage).toLongLong() == image->cacheKey() && view->property(kShownSize).toSize() == view->size()
        && !view->pixmap().isNull())
        return;
    // Scaling starts from the full image, not from the pixmap on show, so repeated resizing does
    // not add blur. A 200 by 100 image in an 80 by 80 view becomes 80 by 40.
    view->setPixmap(QPixmap::fromImage(*image).scaled(view->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    view->setProperty(kShownImage, image->cacheKey());
    view->setProperty(kShownSize, view->size());
}

void applyCardState(InputBox* box, const ComponentPropertyInfo& info, ComponentState state)
{
    box->cornerRadius = info.cornerRadius;
    switch (state) {
    case ComponentState::normal:
        box->borderWidth = info.borderWidth;
        box->setLook(info.color_nor, info.borderColor_nor);
        break;
    case ComponentState::hover:
        box->borderWidth = info.borderWidth_hov;
        box->setLook(info.color_hov, info.borderColor_hov);
        break;
    case ComponentState::pressed:
        box->borderWidth = info.borderWidth_active;
        box->setLook(info.color_active, info.borderColor_active);
        break;
    }
    // Radius and border width are written straight into the box's fields, so the repaint is
    // requested here.
    box->update();
}

// Hover and pressed share the one borderWidth here; borderWidth_hov and borderWidth_active, which
// applyCardState uses, have no effect. The corner radius is left as the caller set it.
void applyPickerStateLook(InputBox* box, const ComponentPropertyInfo& info, ComponentState state)
{
    switch (state) {
    case ComponentState::normal:
        box->setLook(info.color_nor, info.borderColor_nor);
        box->borderWidth = 0;
        break;
    case ComponentState::hover:
        box->setLook(info.color_hov, info.borderColor_hov);
        box->borderWidth = info.borderWidth;
        break;
    case ComponentState::pressed:
        box->setLook(info.color_active, info.borderColor_active);
        box->borderWidth = info.borderWidth;
        break;
    }
}

// Each call makes a new record, so the edit and delete buttons of a card do not share their state.
std::shared_ptr<ComponentButtonProperty> cardButtonRecord(bool keepPressState)
{
    return std::make_shared<ComponentButtonProperty>(componentButtonType::default_, ComponentSize::xxs,
                                                     ComponentState::normal, false, true, false, false, std::nullopt,
                                                     std::nullopt, keepPressState, QString());
}

// The widgets are created with the given parent and CardMarks does not delete them, so its
// pointers must not be used once the parent has destroyed them. The records exist before
// setProperties hands them over, and checkBoxProperty() returns the same record the check box was
// given.
CardMarks::CardMarks(QWidget* parent, bool keepPressState, bool checked)
    : checkBoxView(new ComponentCheckBox(parent)), editButton(new ComponentButton(parent)),
      deleteButton(new ComponentButton(parent)),
      m_checkBoxProperty(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::s, ComponentState::normal, false,
                                                                     false, std::nullopt,
                                                                     checked ? componentCheckboxType::selected
                                                                             : componentCheckboxType::unselected)),
      m_editButtonProperty(cardButtonRecord(keepPressState)), m_deleteButtonProperty(cardButtonRecord(keepPressState))
{
    checkBoxView->setProperties(m_checkBoxProperty);
    editButton->setProperties(m_editButtonProperty);
    deleteButton->setProperties(m_deleteButtonProperty);
}

void CardMarks::show(ComponentState state)
{
    checkBoxView->setVisible(state == ComponentState::pressed);
    editButton->setVisible(state != ComponentState::normal);
    deleteButton->setVisible(state != ComponentState::normal);
}

// The check box stands at the left edge and the buttons at the right. For a width of 200 the
// delete button starts at 200 - 8 - 20 = 172 and the edit button at 200 - 8 - 40 - 4 = 148, ending
// 4 before it. A card needs a width of 80 to keep the edit button clear of the check box.
void CardMarks::place(int cardWidth, int top)
{
    const int button = 20, gap = 4;
    checkBoxView->setGeometry(8, top, 20, 20);
    deleteButton->setGeometry(cardWidth - 8 - button, top, button, button);
    editButton->setGeometry(cardWidth - 8 - 2 * button - gap, top, button, button);
}
