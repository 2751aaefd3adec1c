#include "widgets/AutoSavePopController.h"

#include "shell/AutoSaveFileItem.h"
#include "shell/AutoSaveManager.h"
#include "shell/ZQAppStandIns.h"
#include "tools/ZQAppearance.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace {
void paint(QWidget* view, const QColor& background)
{
    view->setStyleSheet(QStringLiteral("background-color: %1;").arg(background.name()));
}
}  // namespace

AutoSavePopController::AutoSavePopController(QObject* parent) : ZQNBaseWindowController(parent) {}

QWidget* AutoSavePopController::loadWindow()
{
    auto* window = new QWidget(nullptr, Qt::Dialog);
    window->setObjectName(kWindowName);
    window->resize(520, 360);
    return window;
}

void AutoSavePopController::initContentView()
{
    QWidget* content = window();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    titleLbl = new QLabel(content);
    titleLbl->setObjectName(QStringLiteral("titleLbl"));
    titleLbl->setWordWrap(true);
    layout->addWidget(titleLbl);

    tableBGView = new QWidget(content);
    tableBGView->setObjectName(QStringLiteral("tableBGView"));
    auto* table = new QVBoxLayout(tableBGView);
    table->setContentsMargins(0, 0, 0, 0);
    table->setSpacing(0);
    headerView = new QWidget(tableBGView);
    headerView->setObjectName(QStringLiteral("headerView"));
    headerView->setFixedHeight(AutoSaveFileItem::kRowHeight);
    auto* header = new QHBoxLayout(headerView);
    header->setContentsMargins(8, 0, 8, 0);
    headerCheckBtn = new QCheckBox(headerView);
    headerCheckBtn->setObjectName(QStringLiteral("headerCheckBtn"));
    headerNameLbl = new QLabel(headerView);
    headerDateLbl = new QLabel(headerView);
    headerDateLbl->setFixedWidth(AutoSaveFileItem::kDateWidth);
    headerLineView1 = AutoSaveFileItem::lineView(headerView, Qt::Vertical);
    headerLineView2 = AutoSaveFileItem::lineView(headerView, Qt::Vertical);
    header->addWidget(headerCheckBtn);
    header->addWidget(headerLineView1);
    header->addWidget(headerNameLbl, 1);
    header->addWidget(headerLineView2);
    header->addWidget(headerDateLbl);
    table->addWidget(headerView);
    collectionView = new QScrollArea(tableBGView);
    collectionView->setObjectName(QStringLiteral("collectionView"));
    collectionView->setWidgetResizable(true);
    collectionView->setFrameShape(QFrame::NoFrame);
    auto* rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    collectionView->setWidget(rows);
    table->addWidget(collectionView, 1);
    layout->addWidget(tableBGView, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancelBtn = new QPushButton(content);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    saveAsBtn = new QPushButton(content);
    saveAsBtn->setObjectName(QStringLiteral("saveAsBtn"));
    saveAsBtn->setDefault(true);
    buttons->addWidget(cancelBtn);
    buttons->addWidget(saveAsBtn);
    layout->addLayout(buttons);

    connect(cancelBtn, &QPushButton::clicked, this, [this] { cancelAction(); });
    connect(saveAsBtn, &QPushButton::clicked, this, [this] { saveAsAction(); });
    connect(headerCheckBtn, &QCheckBox::clicked, this, [this] { headerCheckBtnAction(); });
    reloadData();
    refreshSaveBtnState();
    updateViewColor();
}

void AutoSavePopController::updateUILanguage()
{
    titleLbl->setText(appLocalizedString(QStringLiteral("Document cache records will be cleared if you choose 'Cancel'")));
    headerNameLbl->setText(appLocalizedString(QStringLiteral("File Name")));
    headerDateLbl->setText(appLocalizedString(QStringLiteral("Autosave Time")));
    cancelBtn->setText(appLocalizedString(QStringLiteral("Cancel")));
    saveAsBtn->setText(appLocalizedString(QStringLiteral("Save as")));
}

void AutoSavePopController::updateUIThemeColor()
{
    // The appearance settles before the colours are read again.
    QTimer::singleShot(300, this, [this] { updateViewColor(); });
}

void AutoSavePopController::reloadData()
{
    for (AutoSaveFileItem* item : std::as_const(m_items))
        delete item;
    m_items.clear();
    const QStringList& copies = AutoSaveManager::manager().autoSavePaths();
    for (const QString& copy : copies) {
        auto* item = new AutoSaveFileItem(collectionView->widget());
        item->setFilePath(copy);
        item->setLineColor(m_lineColor);
        QPointer<AutoSavePopController> self(this);
        item->stateHandle = [self] {
            if (self)
                self->refreshSaveBtnState();
        };
        m_rows->insertWidget(m_rows->count() - 1, item);
        m_items.append(item);
    }
}

void AutoSavePopController::cancelAction()
{
    if (m_cancelHandle)
        m_cancelHandle(this);
}

void AutoSavePopController::saveAsAction()
{
    if (m_confirmHandle)
        m_confirmHandle(this);
}

void AutoSavePopController::headerCheckBtnAction()
{
    AutoSaveManager& manager = AutoSaveManager::manager();
    manager.opendPaths().clear();
    if (headerCheckBtn->isChecked())
        manager.opendPaths() = manager.autoSavePaths();
    for (AutoSaveFileItem* item : std::as_const(m_items))
        item->setFilePath(item->filePath());
    refreshSaveBtnState();
}

void AutoSavePopController::refreshSaveBtnState()
{
    AutoSaveManager& manager = AutoSaveManager::manager();
    headerCheckBtn->setChecked(false);
    const qsizetype ticked = manager.opendPaths().size();
    saveAsBtn->setEnabled(ticked > 0);
    if (ticked > 0 && ticked == manager.autoSavePaths().size())
        headerCheckBtn->setChecked(true);
}

void AutoSavePopController::updateViewColor()
{
    const bool dark = ZQAppearance::isDarkMode();
    const QColor border = dark ? QColor(66, 67, 69) : QColor(218, 219, 222);
    const QColor headerBackground = dark ? QColor(54, 54, 54) : QColor(228, 228, 228);
    m_lineColor = dark ? QColor(62, 62, 62) : QColor(218, 219, 222);
    tableBGView->setStyleSheet(QStringLiteral("#tableBGView { background-color: rgb(246, 246, 246); border: 0.5px solid %1;"
                                              " border-radius: 5px; }")
                                   .arg(border.name()));
    paint(headerView, headerBackground);
    paint(headerLineView1, m_lineColor);
    paint(headerLineView2, m_lineColor);
    for (AutoSaveFileItem* item : std::as_const(m_items))
        item->setLineColor(m_lineColor);
}
