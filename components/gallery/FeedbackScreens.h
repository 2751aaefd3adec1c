#pragma once

#include "GalleryScreen.h"

#include <QPointer>
#include <QTimer>

#include <memory>

class ComponentAlert;
class ComponentEmpty;
class ComponentMessage;
class ComponentModal;
class ComponentNotification;
class ComponentProgressBigCircle;
class ComponentProgressCircle;
class ComponentProgressLine;
class ComponentProgressWindowController;
class ComponentTag;
class ComponentToolTip;

// The progress views in every kind. While an animated kind is shown one timer advances them
// by a hundredth every 0.1 s, also while the screen is off screen, until the next rebuild.
class ProgressVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit ProgressVC(QWidget* parent = nullptr);
    ~ProgressVC() override;

    ComponentProgressCircle* progressCircle = nullptr;
    ComponentProgressLine* progressLine = nullptr;
    ComponentProgressBigCircle* progressBigCircle = nullptr;
    QComboBox* circleSizeBox = nullptr;
    QComboBox* circleTypeBox = nullptr;
    QComboBox* lineTypeBox = nullptr;
    QCheckBox* bigCircleErrorBtn = nullptr;
    QPointer<QTimer> progressTimer;
    std::unique_ptr<ComponentProgressWindowController> progressPopupWC;

    void reloadComponent() override;
    void progressTimerAction();
    void showProgressPopup();

protected:
    void viewDidLoad() override;
};

// The tooltip bubble with each arrow position; typing updates it on every change.
class TooltipVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit TooltipVC(QWidget* parent = nullptr);

    ComponentToolTip* tooltipItem = nullptr;
    QComboBox* typeBox = nullptr;
    QLineEdit* titleField = nullptr;
    QLineEdit* subTitleField = nullptr;

    void reloadComponent() override;

protected:
    void viewDidLoad() override;
};

// The banner alert of each message kind, and the tag of each style.
class AlertControllerVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit AlertControllerVC(QWidget* parent = nullptr);

    QWidget* leftBox = nullptr;
    ComponentAlert* alertItem = nullptr;
    QComboBox* typeBox = nullptr;
    QCheckBox* showTitleBtn = nullptr;
    QCheckBox* showCancelBtn = nullptr;
    QLineEdit* titleField = nullptr;
    QLineEdit* subTitleField = nullptr;
    ComponentTag* tagItem = nullptr;
    QComboBox* tagSizeBox = nullptr;
    QLineEdit* tagTextField = nullptr;
    QComboBox* tagTypeBox = nullptr;

    void reloadComponent() override;

protected:
    void viewDidLoad() override;
};

// The message of each kind.
class MessageVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit MessageVC(QWidget* parent = nullptr);

    ComponentMessage* message = nullptr;
    QComboBox* typeBox = nullptr;

    void reloadComponent() override;

protected:
    void viewDidLoad() override;
};

// The modal dialog of each kind, shown on request only.
class ModalVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit ModalVC(QWidget* parent = nullptr);

    QComboBox* typeBox = nullptr;
    QLineEdit* titleField = nullptr;
    QLineEdit* subTitleField = nullptr;
    QCheckBox* showImageAction = nullptr;
    ComponentModal* modalView = nullptr;

    void showModalAction();

protected:
    void viewDidLoad() override;
};

// The notification card of each kind with its two buttons.
class NotiVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit NotiVC(QWidget* parent = nullptr);

    ComponentNotification* notificationView = nullptr;
    QComboBox* typeBox = nullptr;
    QLineEdit* titleField = nullptr;
    QLineEdit* subTitleField = nullptr;
    QCheckBox* showImageAction = nullptr;

    void reloadComponent() override;

protected:
    void viewDidLoad() override;
};

// The empty state with or without its texts.
class EmptyVC : public GalleryScreen {
    Q_OBJECT
public:
    explicit EmptyVC(QWidget* parent = nullptr);

    ComponentEmpty* emptyView = nullptr;
    QCheckBox* showTitleBtn = nullptr;
    QCheckBox* showSubTitleBtn = nullptr;

    void reloadComponent() override;

protected:
    void viewDidLoad() override;
};

// The kind of the modal and notification screens (index 1 to 4, else 0) and its image: the
// sample, except for kind 4 with the image switch off. The switch is enabled for kind 4 only.
struct GalleryMessageKind {
    int kind = 0;
    std::optional<QImage> image;
};
GalleryMessageKind galleryMessageKind(int index, QCheckBox* showImage);
