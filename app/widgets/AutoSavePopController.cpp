/*
 * Runs the recovery sheet for autosaved copies: builds it, keeps it in step with the autosave
 * manager and carries out the answer. The ticks live in the manager's opendPaths, and the header
 * box and the Save as button are derived from that list. offerCopies sets autoSaveDidEndAction to
 * false and installs the two handlers. Cancel clears the cache, while Save as asks for a folder
 * and moves the ticked files there; the flag turns true again once the answer is dealt with.
 */
#include "widgets/AutoSavePopController.h"

#include "shell/AutoSaveFileItem.h"
#include "shell/AutoSaveManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQTools.h"
#include "platform/DocumentController.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace {
// The rule has no selector, so it also reaches child widgets that have no sheet of their own.
// name() gives the colour as #rrggbb, for example #363636 for (54, 54, 54), and drops any alpha.
void paint(QWidget* view, const QColor& background)
{
    view->setStyleSheet(QStringLiteral("background-color: %1;").arg(background.name()));
}

// A target in `folder` for the file name that is free: the name itself, else name(1).ext,
// name(2).ext and so on.
QString freeTarget(const QString& folder, const QString& fileName)
{
    const QString target = folder + QLatin1Char('/') + fileName;
    // exists() follows links and answers false for one whose target is gone. The isSymLink test
    // makes such a name count as taken too.
    if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink())
        return target;
    const QFileInfo info(target);
    // Only the last dot splits the name: report.v2.pdf becomes report.v2(1).pdf, and a name
    // without a dot, such as notes, becomes notes(1).
    const QString base = info.completeBaseName();
    const QString extension = info.suffix();
    for (int n = 1;; ++n) {
        const QString name = extension.isEmpty() ? QStringLiteral("%1(%2)").arg(base).arg(n)
                                                 : QStringLiteral("%1(%2).%3").arg(base).arg(n).arg(extension);
        const QString candidate = folder + QLatin1Char('/') + name;
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

// Save as: the folder chosen takes the ticked copies.
void moveTickedCopies(QWidget* host)
{
    AutoSaveManager& manager = AutoSaveManager::manager();
    // Without a window for the panel nothing is moved or dropped; the flag is still set, so that
    // autosave does not go on waiting.
    if (!host) {
        manager.autoSaveDidEndAction = true;
        return;
    }
    orlo::FilePanelRequest request;
    request.chooseDirectories = true;
    request.window = host;
    // The answer can arrive after this function has returned, so the lambda captures nothing and
    // fetches the manager again.
    orlo::DocumentController::shared().prompts().runOpenPanel(request, [](std::optional<QStringList> chosen) {
        AutoSaveManager& manager = AutoSaveManager::manager();
        // A dismissed panel moves nothing and clears nothing; the copies stay, and only the wait
        // is ended.
        if (chosen && !chosen->isEmpty()) {
            const QString folder = chosen->first();
            // What the user did not tick stays for the next start: only Cancel drops copies.
            QStringList kept;
            for (const QString& copy : manager.autoSavePaths())
                if (!manager.opendPaths().contains(copy))
                    kept.append(copy);
            for (const QString& copy : manager.opendPaths()) {
                // Looked up just before each move, so a copy already moved counts: a second a.pdf
                // going to the same folder becomes a(1).pdf.
                const QString target = freeTarget(folder, QFileInfo(copy).fileName());
                // rename never overwrites an existing file and answers false on failure. The copy
                // then joins the kept ones: with A and B ticked out of A, B and C, and B failing,
                // kept is C and B.
                if (!QFile::rename(copy, target)) {
                    kept.append(copy);
                    ZQTools::viewFileAt(target);
                }
            }
            // Comes after the moves, because only then is it known which copies must survive the
            // clearing.
            manager.clearCache(kept);
        }
        manager.autoSaveDidEndAction = true;
    });
}
}  // namespace

QPointer<AutoSavePopController> AutoSavePopController::offerCopies(QWidget* host, QObject* owner)
{
    AutoSaveManager& manager = AutoSaveManager::manager();
    // A null result means no sheet was shown. autoSaveAlertShow is raised before the sheet is
    // made, so another window asking in the meantime gets null as well.
    if (!host || manager.autoSavePaths().isEmpty() || manager.autoSaveAlertShow)
        return nullptr;
    manager.autoSaveDidEndAction = false;
    manager.autoSaveAlertShow = true;
    QPointer<AutoSavePopController> sheet = new AutoSavePopController(owner);
    // Both handlers work on the controller passed to them instead of capturing the sheet, and both
    // must end it themselves, as the buttons only call the handler.
    sheet->setCancelHandle([](AutoSavePopController* shown) {
        AutoSaveManager& manager = AutoSaveManager::manager();
        manager.autoSaveDidEndAction = true;
        manager.clearCache();
        shown->endOwnSheet();
    });
    const QPointer<QWidget> window = host;
    sheet->setConfirmHandle([window](AutoSavePopController* shown) {
        // The sheet ends before the active window is looked up, so that the folder panel hangs on
        // a window that stays. If no window is active the original host is used; should that be
        // gone too, moveTickedCopies receives null and just ends the wait.
        shown->endOwnSheet();
        QWidget* panelHost = QApplication::activeWindow();
        moveTickedCopies(panelHost ? panelHost : window.data());
    });
    sheet->own_beginSheetModalFor(host, {});
    // A document window brings itself forward shortly after it opens; without a window manager
    // to keep the sheet above it, the sheet comes forward again after that.
    QWidget* shown = sheet->window();
    const auto forward = [shown] {
        shown->raise();
        shown->activateWindow();
    };
    forward();
    // The window is also the timer's context, so the call is dropped if the window is destroyed
    // within the 300 ms and the raw pointer is not used after that.
    QTimer::singleShot(300, shown, forward);
    return sheet;
}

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
    // The header takes its height, and below its date width, from the row class, so that its
    // columns line up with the rows.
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
    // The stretch stays the last entry and pushes the rows to the top; reloadData counts on it
    // when it inserts.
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
    // Uses clicked, which setChecked does not emit. refreshSaveBtnState can therefore set the box
    // without running headerCheckBtnAction and rewriting the ticks.
    connect(headerCheckBtn, &QCheckBox::clicked, this, [this] { headerCheckBtnAction(); });
    // The rows come first: updateViewColor sets m_lineColor and then colours the rows that exist,
    // which were made before that colour was known.
    reloadData();
    refreshSaveBtnState();
    updateViewColor();
}

// Reads the labels and buttons unchecked, so initContentView must have run before.
void AutoSavePopController::updateUILanguage()
{
    titleLbl->setText(appLocalizedString(QStringLiteral("Document cache records will be cleared if you choose 'Cancel'")));
    headerNameLbl->setText(appLocalizedString(QStringLiteral("File Name")));
    headerDateLbl->setText(appLocalizedString(QStringLiteral("Autosave Time")));
    cancelBtn->setText(appLocalizedString(QStringLiteral("Cancel")));
    saveAsBtn->setText(appLocalizedString(QStringLiteral("Save as")));
}

// The timer is bound to this controller and lapses if the controller is deleted before it fires.
void AutoSavePopController::updateUIThemeColor()
{
    // The appearance settles before the colours are read again.
    QTimer::singleShot(300, this, [this] { updateViewColor(); });
}

void AutoSavePopController::reloadData()
{
    // Deleting a row also takes it out of the layout, which leaves only the stretch. This must not
    // be called from a row's stateHandle, as it would delete the row that is still calling.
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
        // The last index belongs to the stretch: with two rows in place the count is 3 and the new
        // row goes in at 2, below the others.
        m_rows->insertWidget(m_rows->count() - 1, item);
        m_items.append(item);
    }
}

// Without a handler the click has no effect and the sheet stays open; the same holds for
// saveAsAction.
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

// Replaces all the ticks at once. With one of three copies ticked the box is off, so a click turns
// it on and ticks all three; the next click leaves none.
void AutoSavePopController::headerCheckBtnAction()
{
    AutoSaveManager& manager = AutoSaveManager::manager();
    manager.opendPaths().clear();
    if (headerCheckBtn->isChecked())
        manager.opendPaths() = manager.autoSavePaths();
    // Rows are not told of changes in the manager's list, so each is given its own path again to
    // refresh it.
    for (AutoSaveFileItem* item : std::as_const(m_items))
        item->setFilePath(item->filePath());
    refreshSaveBtnState();
}

// Compares counts, not paths, which works as long as opendPaths holds only paths from
// autoSavePaths, each once. Of three copies, none ticked disables Save as, two enable it with the
// header box off, and three turn the box on. The test for more than zero keeps the box off when
// there are no copies at all.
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
    // Kept in a member because rows that reloadData makes later need the same colour.
    m_lineColor = dark ? QColor(62, 62, 62) : QColor(218, 219, 222);
    // The id selector keeps the border on this one widget; a bare rule would draw it around every
    // child too.
    tableBGView->setStyleSheet(QStringLiteral("#tableBGView { background-color: rgb(246, 246, 246); border: 0.5px solid %1;"
                                              " border-radius: 5px; }")
                                   .arg(border.name()));
    paint(headerView, headerBackground);
    paint(headerLineView1, m_lineColor);
    paint(headerLineView2, m_lineColor);
    for (AutoSaveFileItem* item : std::as_const(m_items))
        item->setLineColor(m_lineColor);
}
