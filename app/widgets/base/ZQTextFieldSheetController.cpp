#include "ZQTextFieldSheetController.h"

#include "ZQBaseWindow.h"
#include "ZQSheet.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kTagProperty[] = "tag";

// The current go-to-page sheet; it owns the controller while it is current.
std::shared_ptr<ZQTextFieldSheetController>& currentSheet()
{
    static std::shared_ptr<ZQTextFieldSheetController> sheet;
    return sheet;
}

void forget(ZQTextFieldSheetController* controller)
{
    // The caller is still inside the controller: its deleter only schedules the deletion.
    if (currentSheet().get() == controller)
        currentSheet().reset();
}

}  // namespace

ZQTextFieldSheetController::ZQTextFieldSheetController(QObject* parent) : ZQNBaseWindowController(parent) {}

ZQTextFieldSheetController::~ZQTextFieldSheetController() = default;

ZQTextFieldSheetController* ZQTextFieldSheetController::current()
{
    return currentSheet().get();
}

QWidget* ZQTextFieldSheetController::loadWindow()
{
    auto* window = new ZQBaseWindow;
    QWidget* content = window->contentView();
    auto* column = new QVBoxLayout(content);
    auto* row = new QHBoxLayout;
    pageLabel = new QLabel(content);
    pageBox = new QComboBox(content);
    pageBox->setEditable(true);
    textField = pageBox->lineEdit();
    row->addWidget(pageLabel);
    row->addWidget(pageBox, 1);
    column->addLayout(row);
    auto* buttons = new QHBoxLayout;
    cancelButton = new QPushButton(content);
    cancelButton->setProperty(kTagProperty, 0);
    okButton = new QPushButton(content);
    okButton->setProperty(kTagProperty, 1);
    okButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    column->addLayout(buttons);
    window->resize(320, 110);
    connect(okButton, &QPushButton::clicked, this, [this] { okAction(okButton); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { okAction(cancelButton); });
    // The window is no dialog: Return in the field is OK and Escape (below) Cancel, as in one.
    pageBox->setInsertPolicy(QComboBox::NoInsert);
    connect(textField, &QLineEdit::returnPressed, this, [this] { okAction(okButton); });
    return window;
}

void ZQTextFieldSheetController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    // Owned by the slot only when nothing else owns it; a parented controller is kept by its parent.
    if (!parent() && current() != this)
        currentSheet() = std::shared_ptr<ZQTextFieldSheetController>(this, [](ZQTextFieldSheetController* c) { c->deleteLater(); });
}

void ZQTextFieldSheetController::updateUILanguage()
{
    if (pageLabel)
        pageLabel->setText(appLocalizedString(QStringLiteral("Page")) + QStringLiteral(":"));
    if (cancelButton)
        cancelButton->setText(appLocalizedString(QStringLiteral("Cancel")));
    if (okButton)
        okButton->setText(appLocalizedString(QStringLiteral("OK")));
}

void ZQTextFieldSheetController::okAction(QPushButton* sender)
{
    // Once, whichever roads Return takes to it; a sheet that is not up answers nothing.
    if (isWindowLoaded() && !window()->isVisible())
        return;
    if (callback && sender && sender == okButton)
        callback(pageBox ? pageBox->currentText() : QString());
    QWidget* sheet = window();
    if (QWidget* parent = ZQSheet::sheetParent(sheet))
        ZQSheet::endSheet(parent, sheet, sender ? sender->property(kTagProperty).toInt() : ZQSheet::kModalResponseStop);
    sheet->hide();
    forget(this);
}

bool ZQTextFieldSheetController::eventFilter(QObject* watched, QEvent* event)
{
    // Escape comes up to the window from whichever of its controls has the keyboard.
    if (isWindowLoaded() && watched == window() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        okAction(cancelButton);
        return true;
    }
    return ZQNBaseWindowController::eventFilter(watched, event);
}

void ZQTextFieldSheetController::close()
{
    if (isWindowLoaded())
        window()->close();
    forget(this);
}
