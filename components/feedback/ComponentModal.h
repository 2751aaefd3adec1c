#pragma once

#include "ComponentNotification.h"

// Part of the library's interface; the modal's record holds a NotificationPropertyInfo.
class ModalPropertyInfo : public ComponentPropertyInfo {
public:
    std::optional<QColor> subTextColor;
    std::optional<QFont> subTextFont;
};

class ComponentModalProperty {
public:
    ComponentModalProperty(ComponentMessageType messageType, std::optional<QImage> image, QString text,
                           QString subText);

    ComponentMessageType messageType = ComponentMessageType::info;
    std::optional<QImage> image;
    QString text;
    QString subText;
    std::shared_ptr<NotificationPropertyInfo> propertyInfo;
};

// The modal dialog: a panel 480 wide with a kind icon, a title, an explanatory text and the
// buttons Cancel and OK, shown as a window-modal sheet on a parent window. Cancel (and Escape
// or closing the sheet's window) ends the sheet; OK leaves it open.
class ComponentModal : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentModal(QWidget* parent = nullptr);
    ~ComponentModal() override;

    QWidget* contendView = nullptr;
    FeedbackImageView* iconImage = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    WrappedTextLabel* subTitleLabel = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* confirmButton = nullptr;
    qreal titleLabelLeftConst = 52;
    qreal titleLabelWidthConst = 396;
    qreal subLabelHeightConst = 0;
    qreal cancelButtonWidthConst = 0;
    qreal confirmButtonWidthConst = 0;

    std::shared_ptr<ComponentButtonProperty> cancelButtonProperty;
    std::shared_ptr<ComponentButtonProperty> confirmButtonProperty;

    std::shared_ptr<ComponentModalProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentModalProperty> properties);

    void setupUI();
    void refreshUI() {}
    void reloadData() {}
    void cancelButtonClick(ComponentButton* sender);
    void confirmButtonClick(ComponentButton* sender);
    // Lays the record out and shows it as a sheet on the parent's window; without a parent it
    // is laid out in its own window and nothing shows.
    void show(std::shared_ptr<ComponentModalProperty> properties, QWidget* parentWindow);

    // The window that carries the modal as a sheet.
    QWidget* sheetWindow() const { return m_window.get(); }
    bool isSheetShown() const { return m_sheet.isShown(); }

    static MessageTextColumn textColumn(bool hasImage);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutParts();

    std::unique_ptr<QWidget> m_window;
    std::shared_ptr<ComponentModalProperty> m_properties;
    FeedbackSheet m_sheet;
    std::unique_ptr<orlo::DelayedTask> m_refit;
};
