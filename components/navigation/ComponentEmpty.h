/*
 * Declares the placeholder view for empty lists and panes, together with the record that describes
 * it. The owner fills a record and hands it over; the view keeps a shared pointer to it, resolves
 * theme values into its propertyInfo and writes the pointer state back. After changing texts or
 * pictures in place, reloadData is enough, but a new imageWidth needs setProperties, since only
 * that path copies it.
 */
#pragma once

#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

class InputBox;
class NavImageView;
class ComponentTextLabel;

// The built-in illustration kinds, 0 to 19.
enum class componentEmptyType : int {
    // The numbers index the image name table, so a new built-in kind needs a name at the same
    // position.
    empty = 0, noSearch = 1, noOutline = 2, noBookmark = 3, noAnnotation = 4, noSignature = 5, noForm = 6,
    noStamp = 7, noSign = 8, addImage = 9, noLink = 10, noWatermark = 11, noBates = 12, noCompare = 13,
    noFile = 14, noScannedFile = 15, noScanner = 16, noInternet = 17, add = 18, other = 19,
};

class EmptyPropertyInfo : public ComponentPropertyInfo {
public:
    // Optional because they stay unset until the theme supplies them.
    std::optional<QColor> descriptionTextColor;
    std::optional<QFont> descriptionFont;
};

class ComponentEmptyProperty {
public:
    ComponentEmptyProperty(componentEmptyType emptyType, ComponentState state, std::optional<QImage> image,
                           std::optional<QImage> image_hov, std::optional<QImage> image_press, QString text,
                           QString subText, qreal imageWidth);

    componentEmptyType emptyType;
    // Written by the view as the pointer moves, so it changes for everyone sharing the record.
    ComponentState state;
    // When set, replaces the built-in picture of emptyType.
    std::optional<QImage> image;
    std::optional<QImage> image_hov;
    std::optional<QImage> image_press;
    QString text;
    QString subText;
    // Side of the square picture.
    qreal imageWidth;
    std::shared_ptr<EmptyPropertyInfo> propertyInfo;
};

// An empty list's or pane's picture with a title and a secondary line. Only the add kind
// tracks hover and press on its picture and sends its action on a click.
class ComponentEmpty : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentEmpty*)>;

    explicit ComponentEmpty(QWidget* parent = nullptr);

    // Created under contentView, so Qt's parent ownership deletes the three parts.
    NavImageView* iconImage = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    ComponentTextLabel* subTitleLabel = nullptr;
    qreal imageWidthConst = 108;
    // Distance from the title's top to the secondary line's top: 36 with a title, 8 without.
    qreal subTitleTopConst = 36;

    std::shared_ptr<ComponentEmptyProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentEmptyProperty> properties);
    void configProperty(bool unused) override;
    void uiThemeChanged() override;
    void setupUI();
    void refreshUI();
    void reloadData() { refreshUI(); }
    void setTarget(QObject* target, Action action);

    // The library image name of a built-in kind and state; none for `other`.
    static std::optional<QString> imageName(componentEmptyType type, ComponentState state, bool orlo);

    void mouseMoved() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void placeParts();
    // Last position seen by mouseMoveEvent, in this view's coordinates.
    QPoint m_pointer;
    bool pointerInPicture(QPoint inView) const;

    std::shared_ptr<ComponentEmptyProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
};
