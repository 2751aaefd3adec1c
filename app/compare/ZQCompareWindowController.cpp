/*
 * Drives the compare dialog from choosing two files to handing over the result. Paths from the
 * open panel, a drop or a recent-files menu pass the checks in chooseFilePath and reach
 * addFilePath, which replaces that side's entry in the shared ZQCompareFilesConfig; setFilePath
 * and the exchange button go there directly. Compare turns the two entries into a request and
 * starts a run behind a progress sheet, and finish passes the outcome to contentComplete or
 * coveringComplete. A non-null m_run marks a comparison in progress: it blocks a second start and
 * reject, and keeps Compare disabled.
 */
#include "compare/ZQCompareWindowController.h"

#include "compare/ZQCompareContentView.h"
#include "compare/ZQCompareManager.h"
#include "compare/ZQCompareOverlayView.h"
#include "compare/ZQCompareRun.h"
#include "compare/ZQCompareSettingView.h"
#include "compare/ZQCompareView.h"
#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"
#include "widgets/ZQBlankView.h"
#include "widgets/ZQPasswordInputWindow.h"

#include "feedback/ComponentProgressWindowController.h"
#include "inputs/ComponentProgressProperty.h"
#include "compare/TPDFCompareResults.h"
#include "platform/SettingsStore.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QVBoxLayout>

namespace {
QString tr_(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}
}  // namespace

ZQCompareWindowController::ZQCompareWindowController(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZQCompareWindowController"));
    setWindowTitle(tr_("Compare"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new ZQCompareView(this);
    layout->addWidget(m_view);
    // A tab picked in the view only has to be stored here; setFileType works the other way and
    // marks the tab as well.
    m_view->typeAction = [this](ZQCompareView*, ZQCompareFilesType type) { m_fileType = type; };
    m_view->chooseAction = [this](ZQCompareView*, bool isNew) { openFileDialog(isNew); };
    m_view->recentAction = [this](ZQCompareView* view, bool isNew) {
        ComponentButton* arrow = view->recentButton(isNew);
        fillRecentMenu(isNew);
        // The point is in the arrow's own coordinates, so an arrow 24 pixels high puts the menu's
        // top left corner 24 pixels below its top edge.
        recentMenu(isNew)->popup(arrow->mapToGlobal(QPoint(0, arrow->height())));
    };
    m_view->settingAction = [this](ZQCompareView*, ZQCompareFilesType) { settingButtonAction(); };
    m_view->cancelAction = [this](ZQCompareView*) { reject(); };
    m_view->doneAction = [this](ZQCompareView*) { convertButtonAction(); };
    m_view->exchangeButton->setTarget(this, [this](ComponentButton*) { exchangeButtonAction(); });
    for (const bool isNew : {false, true}) {
        QPointer<ZQCompareWindowController> self = this;
        m_view->dropArea(isNew)->dragSuccessBlock = [self, isNew](const QStringList& paths) {
            // One file per side.
            if (self && paths.size() == 1)
                self->chooseFilePath(paths.first(), isNew);
        };
        // The window is the parent and deletes the menu, so the raw member pointers stay valid as
        // long as the window does.
        auto* menu = new QMenu(this);
        connect(menu, &QMenu::aboutToShow, this, [this, isNew] { fillRecentMenu(isNew); });
        (isNew ? m_newRecentMenu : m_oldRecentMenu) = menu;
    }
    resize(720, 560);

    // A new file of an earlier compare window does not count as chosen.
    ZQCompareFilesConfig::shared().fileNewAttribute = std::make_shared<ZQNFileAttribute>();
    // Has to follow the replacement of the new side's entry, because the state of the Compare
    // button is read from the shared entries.
    reloadData();
}

ZQCompareWindowController* ZQCompareWindowController::openWindow(QWidget* parent, const QString& path,
                                                                 const QString& password, ZQCompareFilesType type)
{
    auto* window = new ZQCompareWindowController(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The password has to be set before the path, since setFilePath loads the file at once with
    // whatever m_password holds.
    window->setPassword(password);
    window->setFilePath(path);
    window->setFileType(type);
    window->contentComplete = [](ZQCompareWindowController* sheet, std::shared_ptr<TPDFCompareContent> content,
                                 const std::vector<std::shared_ptr<TPDFCompareResults>>& results,
                                 std::shared_ptr<TPDFDocument> oldDocument, std::shared_ptr<TPDFDocument> newDocument) {
        // The result window gets the sheet's parent, not the sheet, as its parent: accept()
        // deletes the sheet through WA_DeleteOnClose, and a child window would go with it.
        auto* result = new ZQCompareContentWindow(
            std::make_shared<ZQCompareManager>(std::move(content), results, std::move(oldDocument), std::move(newDocument)),
            sheet->parentWidget());
        sheet->accept();
        result->show();
    };
    window->coveringComplete = [](ZQCompareWindowController* sheet, std::shared_ptr<TPDFDocument> document) {
        auto* result = new ZQCompareOverlayWindow(std::move(document), sheet->parentWidget());
        sheet->accept();
        result->show();
    };
    // open() returns without waiting for the user, and the window deletes itself on closing, so a
    // caller that keeps the returned pointer has to guard it, for example with a QPointer.
    window->open();
    return window;
}

// A run still going is told to stop. Its callbacks hold the window through a QPointer, so a report
// that comes after the window is gone does nothing.
ZQCompareWindowController::~ZQCompareWindowController()
{
    if (m_run)
        m_run->cancel();
}

// Loads the old side without the checks and the password prompt of chooseFilePath. An empty path
// leaves the side as it is.
void ZQCompareWindowController::setFilePath(const QString& path)
{
    if (!path.isEmpty())
        addFilePath(path, false, m_password);
}

void ZQCompareWindowController::setFileType(ZQCompareFilesType type)
{
    m_fileType = type;
    m_view->setCompareType(type);
}

void ZQCompareWindowController::openFileDialog(bool isNew)
{
    QPointer<ZQCompareWindowController> self = this;
    auto* dialog = new QFileDialog(this, tr_("Select File"), QString(), QStringLiteral("PDF (*.pdf)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Emitted when the user accepts a file, so a dismissed panel changes nothing.
    connect(dialog, &QFileDialog::fileSelected, this, [self, isNew](const QString& path) {
        if (self)
            self->chooseFilePath(path, isNew);
    });
    dialog->open();
}

void ZQCompareWindowController::chooseFilePath(const QString& path, bool isNew)
{
    const ZQCompareFilesConfig& config = ZQCompareFilesConfig::shared();
    const std::shared_ptr<ZQNFileAttribute>& side = isNew ? config.fileNewAttribute : config.fileOldAttribute;
    if (side->pdfDocument && side->pdfDocument->documentURL()
        && QFileInfo(*side->pdfDocument->documentURL()).canonicalFilePath() == QFileInfo(path).canonicalFilePath()) {
        alert(QStringLiteral("There is no difference between the two documents."));
        return;
    }
    // A path that is no file, or one that cannot be opened, is dropped without a message and the
    // side keeps its current entry.
    if (!QFileInfo(path).isFile() || !TPDFDocument::canOpenFile(path))
        return;
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(path);
    // A locked document may report an error and still goes on, because the password prompt below
    // can unlock it.
    if (!document || (document->error() && !document->isLocked()))
        return;
    if (!document->isEncrypted() || document->permissionsStatus() == 2) {
        addFilePath(path, isNew, QString());
        return;
    }
    // The answer arrives through a callback, so the window is checked again before the file is
    // added; an unconfirmed prompt leaves the side unchanged.
    QPointer<ZQCompareWindowController> self = this;
    ZQPasswordInputWindow::prompt(this, int(ZQPasswordInputWindowType::owner), path,
                                  [self, path, isNew](bool confirmed, const QString& password) {
                                      if (self && confirmed)
                                          self->addFilePath(path, isNew, password);
                                  });
}

// Builds a fresh entry instead of changing the current one, so an earlier page range is lost and
// the side starts with all pages. The entry is stored even when its document did not open;
// reloadData then keeps Compare disabled.
void ZQCompareWindowController::addFilePath(const QString& path, bool isNew, const QString& password)
{
    auto entry = std::make_shared<ZQNFileAttribute>();
    entry->setPassword(password);
    entry->setFilePath(path);
    entry->bAllPage = true;
    ZQCompareFilesConfig& config = ZQCompareFilesConfig::shared();
    (isNew ? config.fileNewAttribute : config.fileOldAttribute) = entry;
    if (entry->pdfDocument)
        ZQCompareFilesConfig::addRecentPath(path, isNew);
    // The preview is a view of its own on the file, unlocked as the entry is.
    std::shared_ptr<TPDFDocument> preview = entry->pdfDocument ? TPDFDocument::createWithURL(path) : nullptr;
    // A preview that stays locked is dropped, and showDocument gets null, which shows the empty
    // drop area next to the file's name.
    if (preview && preview->isLocked() && !preview->unlockWithPassword(password))
        preview.reset();
    m_view->showDocument(isNew, preview, entry->fileName);
    if (isNew)
        m_view->setExchangeEnabled(true);
    reloadData();
}

void ZQCompareWindowController::exchangeButtonAction()
{
    const ZQCompareFilesConfig& config = ZQCompareFilesConfig::shared();
    // Both entries are copied as shared pointers before anything is loaded: the first addFilePath
    // replaces the old side's entry in the config, and the second call still needs its path and
    // password.
    const std::shared_ptr<ZQNFileAttribute> oldEntry = config.fileOldAttribute;
    const std::shared_ptr<ZQNFileAttribute> newEntry = config.fileNewAttribute;
    addFilePath(newEntry->filePath, false, newEntry->password.value_or(QString()));
    addFilePath(oldEntry->filePath, true, oldEntry->password.value_or(QString()));
}

void ZQCompareWindowController::fillRecentMenu(bool isNew)
{
    QMenu* menu = recentMenu(isNew);
    menu->clear();
    for (const QString& path : ZQCompareFilesConfig::recentPaths(isNew)) {
        QAction* action = menu->addAction(QFileInfo(path).fileName());
        action->setToolTip(path);
        // The path is checked again on every pick, as the file may have changed or gone since it
        // was listed.
        connect(action, &QAction::triggered, this, [this, path, isNew] { chooseFilePath(path, isNew); });
    }
    if (menu->isEmpty())
        menu->addAction(tr_("No Recent Files"))->setEnabled(false);
}

void ZQCompareWindowController::reloadData()
{
    m_view->reloadData();
    const ZQCompareFilesConfig& config = ZQCompareFilesConfig::shared();
    // Compare needs an open document on both sides and no run, so this has to be called after each
    // change to an entry or to m_run.
    m_view->setDoneEnabled(!m_run && config.fileNewAttribute->pdfDocument && config.fileOldAttribute->pdfDocument);
}

void ZQCompareWindowController::settingButtonAction()
{
    // A reference to the member, so the new sheet is stored in the pointer of its own kind. The
    // QPointer turns null if the sheet is deleted, and the next opening makes another.
    QPointer<ZQCompareSettingViewController>& sheet =
        m_fileType == ZQCompareFilesType::content ? m_contentSettingController : m_coveringSettingController;
    if (!sheet)
        sheet = new ZQCompareSettingViewController(m_fileType, this);
    sheet->open();
}

// Takes the untranslated key and translates it here; messages that include a file name are put
// together by the callers and go to ZQAlertTool directly.
void ZQCompareWindowController::alert(const QString& message)
{
    ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(message), QString(), {tr_("OK")});
}

void ZQCompareWindowController::convertButtonAction()
{
    if (m_run)
        return;
    ZQCompareFilesConfig& config = ZQCompareFilesConfig::shared();
    ZQNFileAttribute& oldEntry = *config.fileOldAttribute;
    ZQNFileAttribute& newEntry = *config.fileNewAttribute;
    if (!oldEntry.pdfDocument || !newEntry.pdfDocument) {
        alert(QStringLiteral("Please select two files to compare"));
        return;
    }
    // An entry can hold an open document whose file has since been removed from disk, so the paths
    // are checked again just before the run.
    if (!QFileInfo(oldEntry.filePath).isFile() || !QFileInfo(newEntry.filePath).isFile()) {
        alert(QStringLiteral("The file has been deleted, please reselect a file."));
        return;
    }
    for (ZQNFileAttribute* entry : {&newEntry, &oldEntry}) {
        // The new side is checked first. A side fails when no pages result, or when it is not set
        // to all pages and its range text is empty.
        if (entry->fetchSelectPages().empty() || (!entry->bAllPage && entry->pagesString.isEmpty())) {
            ZQAlertTool::runModel(ZQAlertTool::Critical,
                                  QStringLiteral("%1 %2").arg(entry->fileName,
                                                              tr_("Invalid page range. Please reselect the page range.")),
                                  QString(), {tr_("OK")});
            // The failing side falls back to all pages and the comparison does not start; the user
            // has to press Compare again.
            entry->bAllPage = true;
            entry->pagesType = ZQNFileAttribute::allPage;
            reloadData();
            return;
        }
    }
    const ZQCompareRequest request = ZQCompareRequest::fromSettings(m_fileType, oldEntry, newEntry);

    m_progress = ComponentProgressWindowController::windowController();
    m_progress->configProperty();
    m_progress->properties()->titleString = tr_("Comparing documents...");
    m_progress->properties()->cancelString = tr_("Cancel");
    m_progress->reloadData();
    // Cancelling only asks the run to stop. The sheet stays until the run reports its outcome and
    // finish calls endProgress.
    m_progress->setTarget(this, [this](ComponentProgressWindowController*) {
        // Stops between page pairs; the run reports back as cancelled.
        if (m_run)
            m_run->cancel();
    });
    m_progress->beginSheet(this);

    QPointer<ZQCompareWindowController> self = this;
    // The outcome callback has to come after start returns: endProgress clears m_run, and this
    // assignment would otherwise set it again.
    m_run = ZQCompareRun::start(
        request, this,
        [self](double percent) {
            if (self && self->m_progress) {
                // The run reports 0 to 100 and the sheet takes a fraction, so 45 becomes 0.45.
                self->m_progress->properties()->progress = percent / 100.0;
                self->m_progress->reloadData();
            }
        },
        [self](const ZQCompareOutcome& outcome) {
            if (self)
                self->finish(outcome);
        });
    reloadData();
}

void ZQCompareWindowController::endProgress()
{
    // Cleared before reloadData below, which would otherwise still see a run and leave Compare
    // disabled.
    m_run.reset();
    if (m_progress) {
        m_progress->endSheet();
        // Ownership is released first so that the sheet is not deleted twice, and deleteLater
        // waits for the event loop in case one of the sheet's own handlers is still active.
        // m_progress is null from here on, which late progress reports check.
        m_progress.release()->deleteLater();
    }
    reloadData();
}

void ZQCompareWindowController::finish(const ZQCompareOutcome& outcome)
{
    // Comes first for every outcome, so the progress sheet is gone before a message appears and
    // the window can be used again.
    endProgress();
    switch (outcome.status) {
    case ZQCompareOutcome::cancelled:
        return;
    case ZQCompareOutcome::oldLocked:
    case ZQCompareOutcome::newLocked: {
        const ZQCompareFilesConfig& config = ZQCompareFilesConfig::shared();
        const bool isNew = outcome.status == ZQCompareOutcome::newLocked;
        const std::shared_ptr<ZQNFileAttribute>& entry = isNew ? config.fileNewAttribute : config.fileOldAttribute;
        ZQAlertTool::runModel(ZQAlertTool::Critical,
                              QStringLiteral("%1 %2").arg(entry->fileName,
                                                          tr_("The password is incorrect. Please reselect the file.")),
                              QString(), {tr_("OK")});
        return;
    }
    case ZQCompareOutcome::openFailed:
        alert(QStringLiteral("The file has been deleted, please reselect a file."));
        return;
    case ZQCompareOutcome::failure:
        alert(QStringLiteral("Failure"));
        return;
    case ZQCompareOutcome::finished:
        break;
    }
    // A comparison document goes to coveringComplete as it is, without counting differences.
    if (outcome.comparisonDocument) {
        if (coveringComplete)
            coveringComplete(this, outcome.comparisonDocument);
        return;
    }
    // Adds up text, image and drawing results over all entries: one with 3 text and 1 drawing
    // result and one with none give 4. A total of 0 shows a message and leaves the window open for
    // another choice.
    int64_t differences = 0;
    for (const std::shared_ptr<TPDFCompareResults>& results : outcome.results)
        differences +=
            int64_t(results->textResults().size() + results->imageResults().size() + results->drawingResults().size());
    if (differences == 0) {
        alert(QStringLiteral("There is no difference between the two documents."));
        return;
    }
    if (contentComplete)
        contentComplete(this, outcome.content, outcome.results, outcome.oldDocument, outcome.newDocument);
}

// Cancel and the Escape key both end here. During a run the call is ignored, so the comparison has
// to be stopped from its progress sheet first. cancelAction runs while the dialog is still open.
void ZQCompareWindowController::reject()
{
    if (m_run)
        return;
    if (cancelAction)
        cancelAction(this);
    QDialog::reject();
}
