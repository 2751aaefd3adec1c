/*
 * Drives the merge window from its first layout to the saved PDF. The view reports clicks through
 * closures, and a merge then passes through mergeFiles, runMerge, finishMerge and
 * saveMergedDocument, in that order. These steps share m_run, which holds the state of the merge
 * between them, so none can be called alone. A step that gets an alert text back shows it and ends
 * the chain, leaving the file list as it was; a successful save empties the list and closes the
 * window.
 */
#include "pages/ZQMergeWindowController.h"

#include "tools/ZQNFileAttribute.h"
#include "pages/ZQMergeTools.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDocumentController.h"
#include "platform/SettingsStore.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQTools.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kAutoOpenDocumentKey = QStringLiteral("ZQAutoOpenDocumentKey");

}  // namespace

ZQMergeWindowController::ZQMergeWindowController(QObject* parent) : ZQNBaseWindowController(parent)
{
    // Default save prompt. An empty result means the user cancelled, and finishMerge then stops
    // without an alert.
    chooseSavePath = [this](const QString& proposed) -> std::optional<SaveChoice> {
        QFileDialog dialog(window(), QString(), proposed + ".pdf", QStringLiteral("PDF (*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        // The checkbox below is added to the dialog's own layout, which exists only for Qt's
        // widget dialog, not for a native one.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* open = new QCheckBox(appLocalizedString("Open the document after saving"), &dialog);
        open->setChecked(orlo::SettingsStore::standard().value(kAutoOpenDocumentKey).toBool());
        // Adds a new last row, with the column span of -1 stretching the checkbox to the right
        // edge.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(open, grid->rowCount(), 0, 1, -1);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // Stored after acceptance only, so a cancelled dialog leaves the remembered choice
        // unchanged.
        orlo::SettingsStore::standard().setValue(kAutoOpenDocumentKey, open->isChecked());
        return SaveChoice{dialog.selectedFiles().first(), open->isChecked()};
    };
    revealFile = [](const QString& path) { ZQTools::viewFileAt(path); };
}

ZQMergeWindowController::~ZQMergeWindowController() = default;

void ZQMergeWindowController::initContentView()
{
    auto* base = qobject_cast<ZQBaseWindow*>(window());
    // Without a ZQBaseWindow, or before it has a content view, the layout goes straight on the
    // window.
    QWidget* content = base && base->contentView() ? base->contentView() : window();
    auto* layout = new QVBoxLayout(content);
    auto* view = new ZQMergeView;
    layout->addWidget(view);
    mergeView = view;
    window()->resize(820, 560);
    // The view holds these closures, so they keep a weak pointer that turns null if the controller
    // is destroyed first.
    QPointer<ZQMergeWindowController> alive = this;
    view->addFilesAction = [alive](ZQMergeView*) {
        if (alive)
            alive->chooseFilesToAdd();
    };
    view->addOpenFolderAction = [alive](ZQMergeView*) {
        if (alive)
            alive->chooseFolderToAdd();
    };
    view->addOpenFilsAction = [](ZQMergeView*) {};
    view->mergeAction = [alive](ZQMergeView*, const ZQMergeFiles& list, const QSizeF& size) {
        if (alive)
            alive->mergeFiles(list, size);
    };
}

void ZQMergeWindowController::updateUILanguage()
{
    window()->setWindowTitle(appLocalizedString("Merge"));
}

// Replaces the view's list with the controller's, dropping entries that were added in the view
// alone. mergeView is set in initContentView, which must have run by then.
void ZQMergeWindowController::reloadMergeView()
{
    window();
    mergeView->files = files;
    mergeView->reloadData();
}

void ZQMergeWindowController::windowWillClose()
{
    ZQMergeView::removeMergeTempFolder();
    if (mergeView) {
        mergeView->files.clear();
        mergeView->reloadData();
    }
}

void ZQMergeWindowController::chooseFilesToAdd()
{
    QStringList patterns;
    // Turns each type into a wildcard, so "pdf" becomes "*.pdf" in the dialog's filter.
    for (const QString& type : ZQMergeTools::mergeImageTypes() + QStringList{"pdf"})
        patterns << "*." + type;
    const QStringList chosen = QFileDialog::getOpenFileNames(
        window(),
        appLocalizedString("Select files to merge. To select multiple files hold down Ctrl on the keyboard and "
                           "click on the target files one by one."),
        QString(), appLocalizedString("Files") + " (" + patterns.join(' ') + ")");
    // The choice may include images, so it takes the drop route, which converts them to PDF first.
    // The folder route collects PDF files alone and adds them directly.
    if (!chosen.isEmpty())
        mergeView->addDroppedFiles(chosen);
}

void ZQMergeWindowController::chooseFolderToAdd()
{
    const QString folder = QFileDialog::getExistingDirectory(window(), appLocalizedString("Open"));
    if (folder.isEmpty())
        return;
    QStringList found;
    ZQMergeTools::collectFiles(folder, found, {"pdf", "PDF"});
    mergeView->addFilePathsWithUrls(found);
}

void ZQMergeWindowController::showAlert(const QString& text)
{
    ZQAlertTool::runModel(ZQAlertTool::Critical, text, QString(), {});
}

// The size argument is ignored, because finishMerge reads the size from the view later.
void ZQMergeWindowController::mergeFiles(const ZQMergeFiles& list, const QSizeF&)
{
    const bool anyLocked = std::any_of(list.begin(), list.end(), [](const auto& file) { return file->isLocked; });
    if (!anyLocked) {
        runMerge(list);
        return;
    }
    // The locked-files notice: skip them and merge the others, or stop.
    const int answer = ZQAlertTool::runModel(
        ZQAlertTool::Warning,
        appLocalizedString("Some files are password protected and will be skipped."),
        appLocalizedString("Enter their passwords in the list to merge them too."),
        {appLocalizedString("Continue"), appLocalizedString("Cancel")});
    // Any answer but Continue, the first button, ends the merge before m_run is touched.
    if (answer == ZQAlertTool::kFirstButton)
        runMerge(ZQMergeRun::unlockedFiles(list));
}

void ZQMergeWindowController::runMerge(const ZQMergeFiles& list)
{
    if (const std::optional<QString> alert = m_run.run(list)) {
        showAlert(*alert);
        return;
    }
    QPointer<ZQMergeWindowController> alive = this;
    // The rest runs from the event loop, after the click handler has returned. The list is
    // captured by value, so later changes to the view's list don't alter which files this merge
    // refers to.
    QTimer::singleShot(0, this, [alive, list] {
        if (alive)
            alive->finishMerge(list);
    });
}

void ZQMergeWindowController::finishMerge(const ZQMergeFiles& list)
{
    // Stays empty for the original page size.
    std::optional<QSizeF> size;
    if (mergeView && !mergeView->isOriginalSize()) {
        // Losing focus makes a line edit finish its editing, so this must come before newPageSize
        // is read.
        if (QWidget* focus = window()->focusWidget())
            focus->clearFocus();
        size = mergeView->newPageSize;
    }
    if (const std::optional<QString> alert = m_run.finish(size)) {
        showAlert(*alert);
        return;
    }
    // An unset chooser counts as a cancel.
    const std::optional<SaveChoice> choice = chooseSavePath ? chooseSavePath(m_run.fileName()) : std::nullopt;
    if (!choice)
        return;
    ZQMergeView::removeMergeTempFolder();
    QPointer<ZQMergeWindowController> alive = this;
    QTimer::singleShot(0, this, [alive, choice, list] {
        if (alive)
            alive->saveMergedDocument(choice->path, choice->open, list);
    });
}

void ZQMergeWindowController::saveMergedDocument(const QString& path, bool open, const ZQMergeFiles& list)
{
    // The list must not be empty, since its first file's path is passed along.
    if (const std::optional<QString> alert = m_run.save(path, list.front()->filePath)) {
        showAlert(*alert);
        return;
    }
    resetAfterSave();
    // When opening was asked for but no document controller exists, the file is revealed instead.
    if (open && ZQDocumentController::shared())
        ZQDocumentController::shared()->openDocumentChecked(path, true, true, {});
    else if (revealFile)
        revealFile(path);
}

void ZQMergeWindowController::resetAfterSave()
{
    m_run = ZQMergeRun();
    // Must precede the reload, which copies this list into the view.
    files.clear();
    reloadMergeView();
    ZQMergeView::removeMergeTempFolder();
    window()->close();
}
