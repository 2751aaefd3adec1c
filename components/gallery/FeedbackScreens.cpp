/*
 * Builds gallery screens for progress, tooltip, alert, tag, message, modal, notification and
 * empty-state components. A screen's viewDidLoad places its components and switches and connects
 * them. Apart from the modal, whose record is built on a button click, it then calls
 * reloadComponent, which reads the switches, makes new records and hands them to the components
 * with setProperties. Sizes that depend on a record are read from its propertyInfo after that
 * hand-over. The progress screen also runs a timer that changes its records in place between
 * rebuilds.
 */
#include "FeedbackScreens.h"

#include "base/ComponentToolTip.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentTag.h"
#include "feedback/ComponentAlert.h"
#include "feedback/ComponentMessage.h"
#include "feedback/ComponentModal.h"
#include "feedback/ComponentNotification.h"
#include "feedback/ComponentProgressCircle.h"
#include "feedback/ComponentProgressLine.h"
#include "feedback/ComponentProgressWindowController.h"
#include "inputs/ComponentProgressProperty.h"
#include "navigation/ComponentEmpty.h"
#include "theme/ComponentLibrary.h"

#include <QPushButton>

namespace {
// A label's position is the raw value that messageKind looks up, so a reordered list would put
// labels on the wrong kinds. Both the alert and the message screen fill their box from it.
const QStringList kMessageKinds = {"info", "success", "warning", "error", "text", "progress"};

// A type box index as a message kind; one that names no kind takes the first.
ComponentMessageType messageKind(int index)
{
    return componentMessageTypeFromRaw(index).value_or(ComponentMessageType::info);
}

// Callers that leave out the title or cancel text pass nullopt, which stays distinct from an empty
// string. Each call makes a separate record, so the views can advance independently.
std::shared_ptr<ComponentProgressProperty> progressRecord(ComponentSize size, componentProgressType type,
                                                          componentProgressSubType subType, double progress,
                                                          std::optional<QString> title = {},
                                                          std::optional<QString> cancel = {})
{
    return std::make_shared<ComponentProgressProperty>(size, type, subType, progress, std::move(title),
                                                       std::move(cancel), std::nullopt);
}

// A hundredth more, back to 0 at the end.
void advance(ComponentProgressProperty& record)
{
    // At one call per 100 ms timer tick a full round takes 100 steps, about 10 seconds. The value
    // 1 is replaced by 0 before the caller redraws, so an animated view goes from about 0.99
    // straight to 0.
    record.progress += 0.01;
    if (record.progress >= 1)
        record.progress = 0;
}

// Qt emits textEdited only for changes made by the user, not for setText, and editingFinished on
// Return or loss of focus. Passing context ties both connections to the screen's lifetime, so the
// callbacks, which capture the screen, can't run after it is destroyed.
void connectTyping(QLineEdit* field, QObject* context, std::function<void()> changed, std::function<void()> ended)
{
    QObject::connect(field, &QLineEdit::textEdited, context, [changed] { changed(); });
    QObject::connect(field, &QLineEdit::editingFinished, context, [ended] { ended(); });
}
}  // namespace

GalleryMessageKind galleryMessageKind(int index, QCheckBox* showImage)
{
    GalleryMessageKind result;
    result.image = gallerySampleImage();
    // Disabling comes first so that every path except kind 4 leaves the switch off limits. A
    // disabled box keeps its check mark, so coming back to kind 4 finds the earlier choice. For
    // example, index 2 with the box unchecked still returns the image, index 4 with it unchecked
    // returns none, and index -1 returns kind 0 with the image.
    showImage->setEnabled(false);
    if (index >= 1 && index <= 3) {
        result.kind = index;
    } else if (index == 4) {
        result.kind = 4;
        showImage->setEnabled(true);
        if (!isOn(showImage))
            result.image.reset();
    }
    return result;
}

ProgressVC::ProgressVC(QWidget* parent) : GalleryScreen(parent), progressPopupWC(ComponentProgressWindowController::windowController())
{
}

// Defaulted here rather than in the header, because the unique_ptr member needs the complete
// window controller type to delete it, and the header only forward declares that type.
ProgressVC::~ProgressVC() = default;

void ProgressVC::viewDidLoad()
{
    progressCircle = placeOnStage(new ComponentProgressCircle, QPoint(40, 40));
    progressLine = placeOnStage(new ComponentProgressLine, QPoint(40, 140));
    progressLine->setFixedSize(300, 24);
    progressBigCircle = placeOnStage(new ComponentProgressBigCircle, QPoint(40, 200));
    progressBigCircle->setFixedSize(120, 120);
    circleSizeBox = addCombo("Circle size", {"M", "S"});
    circleTypeBox = addCombo("Circle kind", {"waiting", "ring", "ring error", "loading", "error", "success"});
    lineTypeBox = addCombo("Line kind", {"percent", "error", "success"});
    bigCircleErrorBtn = addCheck("Big circle error");
    auto* popup = new QPushButton("Show progress window", stage());
    popup->move(40, 360);
    connect(popup, &QPushButton::clicked, this, &ProgressVC::showProgressPopup);
    // QComboBox::activated reports choices made by the user, not setCurrentIndex, so setting the
    // start index triggers nothing. The first build therefore needs the explicit reloadComponent
    // call at the end, once all the switches it reads exist.
    for (QComboBox* box : {circleSizeBox, circleTypeBox, lineTypeBox}) {
        box->setCurrentIndex(0);
        connect(box, &QComboBox::activated, this, &ProgressVC::reloadComponent);
    }
    connect(bigCircleErrorBtn, &QCheckBox::clicked, this, &ProgressVC::reloadComponent);
    reloadComponent();
}

void ProgressVC::reloadComponent()
{
    const ComponentSize size = smallOrMedium(circleSizeBox->currentIndex());
    const int circleIndex = circleTypeBox->currentIndex();
    // Box indexes 0 to 5 become raw kinds 1 to 6, so "loading" at index 3 gives 4. An index
    // outside that range, such as -1 for no choice, falls back to 1.
    const int circleKind = circleIndex >= 0 && circleIndex <= 5 ? circleIndex + 1 : 1;
    progressCircle->setProperties(
        progressRecord(size, componentProgressType::circle, componentProgressSubType(circleKind), 0));
    const auto& circleInfo = *progressCircle->properties()->propertyInfo;
    fixSize(progressCircle, circleInfo.viewWidth, circleInfo.viewHeight);

    // The old timer goes before a new one may be made, so two never run together and double the
    // speed. Deleting it also empties the QPointer, which stays null when the new choice needs no
    // timer; deleting null on the first build does nothing.
    delete progressTimer.data();
    int lineKind = 7;
    double lineProgress = 0;
    // Index 1 gives raw kind 8 and index 2 gives 9, both at full progress. Index 0 or no choice
    // keeps 7 and starts at 0, the one line kind that makes the timer necessary.
    switch (lineTypeBox->currentIndex()) {
    case 1: lineKind = 8, lineProgress = 1; break;
    case 2: lineKind = 9, lineProgress = 1; break;
    default: break;
    }
    progressLine->setProperties(
        progressRecord(size, componentProgressType::line, componentProgressSubType(lineKind), lineProgress));
    // Only the circle and line kinds decide whether the timer runs. With the circle on "waiting"
    // and the line on "success" there is none, so the big circle and the progress window stay at 0
    // too.
    if (circleKind == 2 || circleKind == 3 || lineKind == 7) {
        progressTimer = new QTimer(this);
        progressTimer->setInterval(100);
        connect(progressTimer, &QTimer::timeout, this, &ProgressVC::progressTimerAction);
        progressTimer->start();
    }

    auto big = progressRecord(size, componentProgressType::popup, componentProgressSubType::bigCircle, 0,
                              QStringLiteral("Progress"));
    // Replaces the sub type given to the constructor before the view receives the record, so the
    // view is handed either bigCircleError or none.
    big->progressSubType = isOn(bigCircleErrorBtn) ? componentProgressSubType::bigCircleError : componentProgressSubType::none;
    progressBigCircle->setProperties(big);
    progressPopupWC->setProperties(progressRecord(size, componentProgressType::popup, componentProgressSubType::window, 0,
                                                  std::nullopt, QStringLiteral("Cancel")));
}

// Decides from the records the views hold, not from the boxes. The circle and line advance only in
// their animated kinds, so an error or success line keeps its 1 while a ring turns. The big circle
// and the window advance on every tick. Each record is changed in place, and reloadData then makes
// its view pick up the new value.
void ProgressVC::progressTimerAction()
{
    const auto circleKind = progressCircle->properties()->progressSubType;
    if (circleKind == componentProgressSubType::circleRing || circleKind == componentProgressSubType::circleRingError) {
        advance(*progressCircle->properties());
        progressCircle->reloadData();
    }
    if (progressLine->properties()->progressSubType == componentProgressSubType::linePercent) {
        advance(*progressLine->properties());
        progressLine->reloadData();
    }
    advance(*progressBigCircle->properties());
    progressBigCircle->reloadData();
    advance(*progressPopupWC->properties());
    progressPopupWC->reloadData();
}

// Sets no new record, so the window opens at whatever progress the timer has reached, not at 0.
void ProgressVC::showProgressPopup() { progressPopupWC->window()->show(); }

TooltipVC::TooltipVC(QWidget* parent) : GalleryScreen(parent) {}

void TooltipVC::viewDidLoad()
{
    tooltipItem = placeOnStage(new ComponentToolTip, QPoint(40, 40));
    typeBox = addCombo("Arrow", {"leftTop", "leftCenter", "leftBottom", "topLeft", "topCenter", "topRight", "rightTop",
                                 "rightCenter", "rightBottom", "bottomLeft", "bottomCenter", "bottomRight", "bottomOffset"});
    titleField = addField("Title", QStringLiteral("Tooltip title"));
    subTitleField = addField("Text", QStringLiteral("Tooltip text"));
    for (QLineEdit* field : {titleField, subTitleField}) {
        // This screen prints a handler name on every keystroke as well as at the end of editing;
        // the alert and notification screens print only at the end.
        connectTyping(
            field, this,
            [this] {
                printHandler("textFieldDidChangeNotification");
                reloadComponent();
            },
            [this] {
                printHandler("textFieldDidEndEditingNotification");
                reloadComponent();
            });
    }
    typeBox->setCurrentIndex(0);
    connect(typeBox, &QComboBox::activated, this, &TooltipVC::reloadComponent);
    reloadComponent();
}

void TooltipVC::reloadComponent()
{
    // The box index is used as the raw arrow value, so the labels must keep the enum's order. An
    // index that names no arrow gives leftTop.
    const ComponentPositionType arrow = componentPositionTypeFromRaw(typeBox->currentIndex()).value_or(ComponentPositionType::leftTop);
    // The bubble sizes itself from its record.
    tooltipItem->setProperties(std::make_shared<ComponentTooltipProperty>(arrow, titleField->text(), subTitleField->text(), 304));
}

AlertControllerVC::AlertControllerVC(QWidget* parent) : GalleryScreen(parent) {}

void AlertControllerVC::viewDidLoad()
{
    leftBox = placeOnStage(new QWidget, QPoint(20, 20));
    leftBox->setFixedSize(480, 120);
    tagItem = placeOnStage(new ComponentTag, QPoint(40, 200));
    // Parented to the screen rather than placed on the stage; reloadComponent shows it in leftBox
    // through showInView.
    alertItem = new ComponentAlert(this);
    typeBox = addCombo("Alert kind", kMessageKinds);
    showTitleBtn = addCheck("Title");
    showCancelBtn = addCheck("Cancel button");
    titleField = addField("Title", QStringLiteral("Alert title"));
    subTitleField = addField("Text", QStringLiteral("Alert text"));
    tagSizeBox = addCombo("Tag size", {"M", "S"});
    tagTextField = addField("Tag text", QStringLiteral("Tag"));
    tagTypeBox = addCombo("Tag style", {"capsuleDark", "capsuleLight", "selectable", "primary", "primaryLight", "dark",
                                        "gray", "success", "successLight", "danger", "dangerLight"});
    typeBox->setCurrentIndex(0);
    tagTypeBox->setCurrentIndex(0);
    for (QComboBox* box : {typeBox, tagSizeBox, tagTypeBox})
        connect(box, &QComboBox::activated, this, &AlertControllerVC::reloadComponent);
    for (QCheckBox* box : {showTitleBtn, showCancelBtn})
        connect(box, &QCheckBox::clicked, this, &AlertControllerVC::reloadComponent);
    for (QLineEdit* field : {titleField, subTitleField, tagTextField}) {
        connectTyping(
            field, this, [this] { reloadComponent(); },
            [this] {
                printHandler("textFieldDidEndEditingNotification");
                reloadComponent();
            });
    }
    reloadComponent();
}

void AlertControllerVC::reloadComponent()
{
    // An unchecked title or cancel switch passes a null string in place of the text. The title
    // field itself isn't cleared, so checking the box again brings back what was typed.
    alertItem->setProperties(std::make_shared<ComponentAlertProperty>(
        messageKind(typeBox->currentIndex()), true, isOn(showTitleBtn) ? titleField->text() : QString(),
        subTitleField->text(), std::nullopt, 16, QStringLiteral("Detail"),
        isOn(showCancelBtn) ? QStringLiteral("Cancel") : QString(),
        ComponentLibrary::shared()->image(QStringLiteral("component_close"))));
    // Comes after setProperties so that the alert is shown with the new record, and runs on every
    // rebuild, including each keystroke in a text field.
    alertItem->showInView(leftBox);
    const ComponentTagType tagType = componentTagTypeFromRaw(tagTypeBox->currentIndex()).value_or(ComponentTagType::capsuleDark);
    tagItem->setProperties(std::make_shared<ComponentTagProperty>(tagType, smallOrMedium(tagSizeBox->currentIndex()),
                                                                  ComponentState::normal, true, tagTextField->text()));
    // The tag's size follows from its text and size choice, so it is read from the new record and
    // fixed again on every rebuild.
    const auto& info = *tagItem->properties()->propertyInfo;
    fixSize(tagItem, info.viewWidth, info.viewHeight);
}

MessageVC::MessageVC(QWidget* parent) : GalleryScreen(parent) {}

void MessageVC::viewDidLoad()
{
    message = placeOnStage(new ComponentMessage, QPoint(40, 40));
    typeBox = addCombo("Kind", kMessageKinds);
    typeBox->setCurrentIndex(0);
    connect(typeBox, &QComboBox::activated, this, &MessageVC::reloadComponent);
    reloadComponent();
}

void MessageVC::reloadComponent()
{
    message->setProperties(
        std::make_shared<ComponentMessageProperty>(messageKind(typeBox->currentIndex()), QStringLiteral("MessageXXX"), 0));
    // The kind can change the size, so the dimensions are taken from the record just set and
    // rounded to whole pixels by fixSize.
    const auto& info = *message->properties()->propertyInfo;
    fixSize(message, info.viewWidth, info.viewHeight);
}

ModalVC::ModalVC(QWidget* parent) : GalleryScreen(parent), modalView(new ComponentModal(this))
{
    // Qt shows child widgets along with their parent unless they were hidden explicitly. Without
    // this call the modal would appear as soon as the screen does.
    modalView->hide();
}

void ModalVC::viewDidLoad()
{
    typeBox = addCombo("Kind", {"kind 0", "kind 1", "kind 2", "kind 3", "kind 4"});
    titleField = addField("Title", QStringLiteral("Modal title"));
    subTitleField = addField("Text", QStringLiteral("Modal text"));
    showImageAction = addCheck("Image");
    auto* show = new QPushButton("Show modal", stage());
    show->move(40, 40);
    typeBox->setCurrentIndex(0);
    // Ending an edit only prints here. The fields are read when the button is clicked, so there is
    // nothing to rebuild in between.
    connect(titleField, &QLineEdit::editingFinished, this, [] { printHandler("textFieldDidEndEditingNotification"); });
    connect(subTitleField, &QLineEdit::editingFinished, this, [] { printHandler("textFieldDidEndEditingNotification"); });
    connect(show, &QPushButton::clicked, this, &ModalVC::showModalAction);
    modalView->setGeometry(100, 100, 480, 172);
}

void ModalVC::showModalAction()
{
    const GalleryMessageKind kind = galleryMessageKind(typeBox->currentIndex(), showImageAction);
    // A new record is made for each click from the current switches. The top-level window is
    // passed instead of this screen, so the modal is given the whole window to show in.
    modalView->show(std::make_shared<ComponentModalProperty>(ComponentMessageType(kind.kind), kind.image,
                                                             titleField->text(), subTitleField->text()),
                    window());
}

NotiVC::NotiVC(QWidget* parent) : GalleryScreen(parent) {}

void NotiVC::viewDidLoad()
{
    notificationView = placeOnStage(new ComponentNotification, QPoint(40, 40));
    notificationView->setFixedWidth(360);
    typeBox = addCombo("Kind", {"kind 0", "kind 1", "kind 2", "kind 3", "kind 4"});
    titleField = addField("Title", QStringLiteral("Notification title"));
    subTitleField = addField("Text", QStringLiteral("Notification text"));
    showImageAction = addCheck("Image");
    typeBox->setCurrentIndex(0);
    connect(typeBox, &QComboBox::activated, this, &NotiVC::reloadComponent);
    connect(showImageAction, &QCheckBox::clicked, this, &NotiVC::reloadComponent);
    for (QLineEdit* field : {titleField, subTitleField}) {
        connectTyping(
            field, this, [this] { reloadComponent(); },
            [this] {
                printHandler("textFieldDidEndEditingNotification");
                reloadComponent();
            });
    }
    reloadComponent();
}

void NotiVC::reloadComponent()
{
    // Must run on every rebuild, as it also enables or disables the image switch for the kind just
    // chosen.
    const GalleryMessageKind kind = galleryMessageKind(typeBox->currentIndex(), showImageAction);
    // Makes the two small buttons with everything equal except type and text. The text goes
    // through fromLatin1, so a label outside Latin-1 would need another conversion.
    const auto button = [](componentButtonType type, const char* text) {
        return std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, ComponentState::normal, false, false,
                                                         false, false, QString::fromLatin1(text), std::nullopt, true,
                                                         QString());
    };
    notificationView->setProperties(std::make_shared<ComponentNotificationProperty>(
        ComponentMessageType(kind.kind), kind.image, titleField->text(), subTitleField->text(),
        button(componentButtonType::textPrimary, "Later"), button(componentButtonType::primary, "View")));
    // The width stays at the 360 set in viewDidLoad; only the height follows the record, so it has
    // to be read after setProperties.
    notificationView->setFixedHeight(qRound(notificationView->properties()->propertyInfo->viewHeight));
}

EmptyVC::EmptyVC(QWidget* parent) : GalleryScreen(parent) {}

void EmptyVC::viewDidLoad()
{
    emptyView = placeOnStage(new ComponentEmpty, QPoint(40, 40));
    emptyView->setFixedSize(320, 260);
    showTitleBtn = addCheck("Title");
    showSubTitleBtn = addCheck("Second line");
    for (QCheckBox* box : {showTitleBtn, showSubTitleBtn})
        connect(box, &QCheckBox::clicked, this, &EmptyVC::reloadComponent);
    reloadComponent();
}

void EmptyVC::reloadComponent()
{
    // A switched-off line passes a null string. The image and the view's fixed 320 by 260 size
    // don't depend on the switches.
    emptyView->setProperties(std::make_shared<ComponentEmptyProperty>(
        componentEmptyType(0), ComponentState::normal, gallerySampleImage(), std::nullopt, std::nullopt,
        isOn(showTitleBtn) ? QStringLiteral("Title-Title") : QString(),
        isOn(showSubTitleBtn) ? QStringLiteral("subTitle-subTitle") : QString(), 108));
}
