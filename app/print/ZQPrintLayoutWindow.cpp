/*
 * Lays out a private copy of a document as sheets, previews them, and prints or saves them. The
 * constructor takes the copy; a subclass then gives its panel through usePanel, adds its lengths
 * and papers, and calls finishSetup, which builds the first preview. A change in the panel first
 * updates the kept lengths and papers, then reaches the subclass's hook, then restarts a short
 * timer that ends in rebuildPreview. Preview and output both ask layoutSheets for the sheets
 * afresh, so the settings are the one state they share. Lengths are kept in points and turned into
 * the chosen unit only for display.
 */
#include "print/ZQPrintLayoutWindow.h"

#include "document/TPDFDocument.h"
#include "document/TPDFPrintOperation.h"
#include "document/TPDFTemporaryFolder.h"
#include "page/TPDFPage.h"
#include "pages/ZQPaperSizes.h"
#include "platform/DocumentController.h"
#include "print/ZQBookletMaskView.h"
#include "print/ZQPrintEditPanel.h"
#include "print/ZQPrintLayoutSheets.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQLocalNumbers.h"
#include "tools/ZQNFileAttribute.h"
#include "tools/ZQTools.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>

namespace {

// The pause after the last change before the preview is built again, so typing stays smooth.
constexpr int kPreviewDelayMs = 120;
// The largest preview frame. A sheet is scaled to fit inside with its shape kept: A4 at 595 x 842
// becomes about 266 x 376, the height being the side that limits it.
const QSize kPreviewBox(276, 376);

QString localized(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

// Lengths show in the unit chosen, points per unit as the A4 sheet of 595 points measures them.
constexpr double kPointsPerUnit[] = {595.0 / 21, 595.0 / 210, 71.96666666666667};

}  // namespace

// The document copied under `name` into a private folder of the app's data folder, and opened
// (unlocked as the document is); null when either fails.
std::shared_ptr<TPDFDocument> workingCopy(const std::shared_ptr<TPDFDocument>& document, const QTemporaryDir& folder,
                                          const QString& name, QString* path)
{
    // QTemporaryDir reports a folder it could not create through isValid, so that failure ends
    // here too.
    if (!document || !folder.isValid())
        return nullptr;
    *path = folder.filePath(name);
    if (!document->writeCopyToURL(*path))
        return nullptr;
    auto copy = TPDFDocument::createWithURL(*path);
    if (copy && copy->isLocked() && document->password())
        copy->unlockWithPassword(*document->password());
    // A copy that stays locked, or has another number of pages than the open document, is refused:
    // page choices made for one would not fit the other.
    return copy && !copy->isLocked() && copy->pageCount() == document->pageCount() ? copy : nullptr;
}

// The returned folder deletes itself and its contents when the pointer goes. Null means there is
// no data folder to put it in; a folder that could not be created comes back non-null but invalid,
// which workingCopy checks.
std::unique_ptr<QTemporaryDir> workingFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // QTemporaryDir does not create missing parent folders, so the data folder has to exist first.
    if (data.isEmpty() || !QDir().mkpath(data))
        return nullptr;
    return std::make_unique<QTemporaryDir>(QDir(data).filePath(QStringLiteral("PrintLayout-XXXXXX")));
}

// Only the copy, the page sizes and the timer are set up here. layoutSheets is pure virtual and
// cannot be called while this base class is being constructed, so the first preview waits for
// finishSetup.
ZQPrintLayoutWindow::ZQPrintLayoutWindow(const std::shared_ptr<TPDFDocument>& document, const QString& documentName,
                                         const QString& workingName, const QString& printedName, QWidget* parent)
    : QDialog(parent), m_documentName(documentName), revealFile([](const QString& path) { ZQTools::viewFileAt(path); }),
      m_workingFolder(workingFolder()), m_printedName(printedName)
{
    // Each window has a folder of its own, so that two windows never share one copy.
    if (m_workingFolder)
        m_document = workingCopy(document, *m_workingFolder, workingName, &m_workingCopy);
    // workingCopy fills in the path before the steps that can fail, so it is cleared here to keep
    // workingCopyPath empty whenever there is no copy.
    if (!m_document)
        m_workingCopy.clear();
    m_shownSizes = TPDFSheetWriter::shownPageSizes(m_document);
    m_previewTimer = new QTimer(this);
    // Single shot, so that a burst of changes ends in one rebuild; layoutChanged starts it anew
    // each time.
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(kPreviewDelayMs);
    connect(m_previewTimer, &QTimer::timeout, this, &ZQPrintLayoutWindow::rebuildPreview);
}

// Members are destroyed in reverse order of declaration, and m_document is declared before
// m_workingFolder. Without the explicit reset the folder would be removed while the copy in it was
// still held.
ZQPrintLayoutWindow::~ZQPrintLayoutWindow()
{
    // The copy is closed before its folder goes.
    m_document.reset();
}

QString ZQPrintLayoutWindow::workingCopyPath() const
{
    return m_workingCopy;
}

// Must run before finishSetup, addLength and addPaper, which rely on m_panel. In the handlers
// below the order counts: the kept points and papers are updated first, so that the subclass's
// hook already reads the new values, and the delayed preview comes last.
void ZQPrintLayoutWindow::usePanel(ZQPrintEditPanel* panel)
{
    m_panel = panel;
    connect(panel, &ZQPrintEditPanel::buttonClicked, this, [this](ComponentButton* button) {
        if (button == m_panel->cancelButton)
            reject();
        else if (button == m_panel->printButton)
            print();
    });
    connect(panel, &ZQPrintEditPanel::paginationChanged, this, [this](ComponentPagination* pagination) {
        // The pagination counts from 1 and setCurrentSheet from 0. A number outside the range,
        // such as 7 of 5, goes to rebuildPreview, which writes the current item back into the
        // pagination.
        const qint64 shown = pagination->properties() ? pagination->properties()->currentIndex : 0;
        if (shown >= 1 && shown <= m_previewCount)
            setCurrentSheet(int(shown - 1));
        else
            rebuildPreview();
    });
    connect(panel, &ZQPrintEditPanel::selectUpdated, this, [this](ComponentSelect* select) {
        if (select == m_panel->psUnitSelect)
            unitChanged();
        else if (select == m_panel->pageRangeSelect)
            rangeChosen();
        // Called for whichever select changed; it does nothing for one that was not added with
        // addPaper.
        paperChosen(select);
        selectChosen(select);
        layoutChanged();
    });
    connect(panel, &ZQPrintEditPanel::selectEndedEditing, this, [this](ComponentSelect* select) {
        if (select == m_panel->pageRangeSelect)
            rangeEdited();
    });
    connect(panel, &ZQPrintEditPanel::inputEndedEditing, this, [this](ComponentInput* input) {
        // Does nothing for an input that is not the width or height field of a paper.
        paperTyped(input);
        inputEnded(input);
        layoutChanged();
    });
    connect(panel, &ZQPrintEditPanel::inputNumberEndedEditing, this, [this](ComponentInputNumber* input) {
        lengthTyped(input);
        numberEnded(input);
        layoutChanged();
    });
    connect(panel, &ZQPrintEditPanel::checkBoxUpdated, this, [this](ComponentMarkView* mark) {
        markChanged(mark);
        layoutChanged();
    });
}

// Call it last in the subclass's setup, after its lengths and papers are added. It reaches the
// virtual layoutSheets, unitChosen and previewRebuilt, and during construction such calls go no
// further than the class whose constructor is running.
void ZQPrintLayoutWindow::finishSetup(bool canSave)
{
    setWindowTitle(m_panel->titleLabel->text());
    setObjectName(QStringLiteral("ZQPrintLayoutWindow"));
    m_previewLabel = new QLabel(m_panel->previewInfoView);
    m_previewLabel->setObjectName(QStringLiteral("previewView"));
    m_previewLabel->setAlignment(Qt::AlignCenter);
    auto* inFrame = new QVBoxLayout(m_panel->previewInfoView);
    inFrame->setContentsMargins(0, 0, 0, 0);
    inFrame->addWidget(m_previewLabel);
    // Without canSave the button stays null, and rebuildPreview skips it.
    if (canSave) {
        m_saveButton = new ComponentButton(m_panel);
        m_saveButton->setObjectName(QStringLiteral("saveButton"));
        m_saveButton->setProperties(std::make_shared<ComponentButtonProperty>(
            componentButtonType::default_, ComponentSize::s, ComponentState::normal, false, false, false, false,
            localized("Save…"), std::nullopt, false, QString()));
        m_saveButton->configProperty(true);
        if (m_saveButton->properties()->propertyInfo)
            m_saveButton->setFixedWidth(qMax(72, int(m_saveButton->properties()->propertyInfo->viewWidth)));
        m_saveButton->setFixedHeight(32);
        m_saveButton->setTarget(this, [this](ComponentButton*) { save(); });
        m_panel->buttonRow()->insertWidget(0, m_saveButton);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    // The fields are filled in the current unit before the first preview reads the settings.
    unitChanged();
    rebuildPreview();
    // The texts the window gives the panel follow the language as the panel's own do.
    m_hooks.observeLanguage(this, [this] {
        setWindowTitle(m_panel->titleLabel->text());
        unitChanged();
        rebuildPreview();
    });
}

uint64_t ZQPrintLayoutWindow::commentForms() const
{
    const int index = m_panel ? chosenIndex(m_panel->commentsSelect) : -1;
    // With no choice, or before a panel is given, the annotations count as 1, all of them.
    return index >= 0 ? uint64_t(index) : 1;
}

void ZQPrintLayoutWindow::layoutChanged()
{
    // Starting a running timer restarts it: changes at 0 ms and 100 ms give one rebuild at about
    // 220 ms.
    m_previewTimer->start();
}

void ZQPrintLayoutWindow::refreshPreview()
{
    // A pending delayed build is dropped, as it would only repeat this one.
    m_previewTimer->stop();
    rebuildPreview();
}

void ZQPrintLayoutWindow::setCurrentSheet(int index)
{
    // The current index is ignored too, so choosing the item already shown does not write and draw
    // it again.
    if (index < 0 || index >= m_previewCount || index == m_currentSheet)
        return;
    m_currentSheet = index;
    rebuildPreview();
}

// Takes the sheets as the settings stand, brings counts, pagination and buttons in line with them,
// then draws the current item: through the subclass's showPreview if it wants to, otherwise by
// writing that one sheet to a temporary file and rendering it.
void ZQPrintLayoutWindow::rebuildPreview()
{
    // The label is made in finishSetup; a call before that has nowhere to draw.
    if (!m_previewLabel)
        return;
    ZQPrintEditPanel* panel = m_panel;
    const std::vector<TPDFSheet> sheets = layoutSheets();
    m_sheetCount = int(sheets.size());
    m_previewCount = sheets.empty() ? 0 : previewCount(sheets);
    // Fewer items may be left than before: item 7 with 3 remaining becomes 2, the last one. With
    // none the upper bound is held at 0, so the index stays 0.
    m_currentSheet = std::clamp(m_currentSheet, 0, std::max(0, m_previewCount - 1));
    m_previewImage = QImage();
    // Shown from 1, with 0 for an empty layout.
    panel->paginationView->properties()->currentIndex = m_previewCount ? m_currentSheet + 1 : 0;
    panel->paginationView->properties()->totalCount = m_previewCount;
    panel->paginationView->configProperty(true);
    // Nothing can be printed or saved without sheets. The save button is null in windows that do
    // not offer it.
    for (ComponentButton* button : {panel->printButton, m_saveButton}) {
        if (button && button->properties()) {
            button->properties()->isDisabled = sheets.empty();
            button->reloadData();
        }
    }
    if (sheets.empty()) {
        panel->sizeValueLabel->clear();
        m_previewLabel->setPixmap(QPixmap());
        previewRebuilt();
        return;
    }
    // A subclass that draws the item itself is also left to set the size text and the frame, as
    // the steps below are skipped.
    if (showPreview(m_currentSheet)) {
        previewRebuilt();
        return;
    }
    // previewCount may be larger than the number of sheets when a subclass pages through something
    // else. With 5 items and 2 sheets, item 4 falls back to sheet 1, the last.
    const TPDFSheet& sheet = sheets[size_t(std::min(m_currentSheet, m_sheetCount - 1))];
    // Width and height are divided by factors of their own, so that A4 reads 210 x 297 in
    // millimetres.
    panel->sizeValueLabel->setText(QStringLiteral("%1 x %2 %3").arg(numberText(sheet.size.width() / pointsPerUnit()),
                                                                    numberText(sheet.size.height() / heightPointsPerUnit()),
                                                                    unitName()));
    // The preview frame takes the sheet's shape.
    const QSizeF frame = sheet.size.scaled(QSizeF(kPreviewBox), Qt::KeepAspectRatio);
    panel->previewInfoView->setFixedSize(frame.toSize().expandedTo(QSize(1, 1)));
    // The preview is the sheet as the printed file has it: the one sheet written and drawn.
    const QString file = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".pdf"));
    if (file.isEmpty())
        return;
    // An empty optional means the sheet was written, so the drawing happens only without an error.
    if (!TPDFSheetWriter::write(m_document, {sheet}, ZQPrintLayoutSheets::annotationsFor(commentForms()), QString(), file)) {
        auto preview = TPDFDocument::createWithURL(file);
        if (auto page = preview && preview->pageCount() ? preview->pageAtIndex(0) : nullptr) {
            // Two less than the frame each way, which leaves a margin of about one around the
            // centred image.
            const QSizeF size = frame - QSizeF(2, 2);
            // Sized in device pixels to stay sharp on dense screens: for A4 at a ratio of 2, 264 x
            // 374 becomes 528 x 748 pixels. At least one pixel each way keeps the image valid for
            // a very narrow sheet.
            QImage image(size.toSize().expandedTo(QSize(1, 1)) * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(devicePixelRatioF());
            image.fill(Qt::white);
            QPainter painter(&image);
            // Maps the sheet's points to the image: for A4 the height factor is 374 / 842, about
            // 0.44.
            painter.scale(size.width() / sheet.size.width(), size.height() / sheet.size.height());
            page->drawWithBox(kTPDFDisplayBoxMediaBox, &painter);
            // Painting must be over before the image is handed on and copied.
            painter.end();
            setPreviewImage(image);
        }
    }
    // Removed whether or not the write succeeded, as createUniqueFile's name is in use either way.
    QFile::remove(file);
    previewRebuilt();
}

void ZQPrintLayoutWindow::setPreviewImage(const QImage& image)
{
    m_previewImage = image;
    if (m_previewLabel)
        m_previewLabel->setPixmap(QPixmap::fromImage(image));
}

bool ZQPrintLayoutWindow::isWaiting() const
{
    // The mask is first made by writeLayout, so before any write there is none and the window is
    // not waiting.
    return m_mask && m_mask->isVisible();
}

// Writes on a worker thread while a local event loop keeps the window painting, and returns only
// once the worker is done. An empty result means success.
std::optional<Error> ZQPrintLayoutWindow::writeLayout(const QString& path)
{
    // Sheets, annotations and creator are read before the thread starts, because they come from
    // widgets and virtual methods that belong to this thread.
    const std::vector<TPDFSheet> sheets = layoutSheets();
    const TPDFSheetAnnotations annotations = ZQPrintLayoutSheets::annotationsFor(commentForms());
    const QString maker = creator();
    if (!m_mask)
        m_mask = new ZQBookletMaskView(size(), this);
    m_mask->show();
    m_mask->raise();
    // The engine task runs while this thread turns the spinner.
    std::optional<Error> error;
    QEventLoop loop;
    std::thread worker([&] {
        error = TPDFSheetWriter::write(m_document, sheets, annotations, maker, path);
        // Queued, so that a worker that finishes before exec starts still ends the loop: the call
        // waits among this thread's events. A direct quit before exec would be lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // User input is held back, so no second print or save can be started from here, while timers
    // and painting go on and the spinner turns.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The join comes before `error` is read and before the thread object is destroyed; destroying
    // a thread that was not joined ends the program.
    worker.join();
    m_mask->hide();
    return error;
}

QString ZQPrintLayoutWindow::printedFilePath() const
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Empty when the platform names no data folder; printLayout turns that into a failure with a
    // reason.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(m_printedName);
}

// Writes the layout file, gives the print operation a copy of it, sets the paper from the first
// sheet and prints. `reason` must not be null and is set only when false is returned.
bool ZQPrintLayoutWindow::printLayout(QPrinter& printer, QString* reason)
{
    const QString path = printedFilePath();
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path())) {
        *reason = localized("The layout could not be written.");
        return false;
    }
    if (const std::optional<Error> error = writeLayout(path)) {
        *reason = error->message;
        return false;
    }
    // The print operation takes a copy of its own, which it removes when it is done.
    const QString copy = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".pdf"));
    // QFile::copy refuses to overwrite, so the file that createUniqueFile reserved is removed
    // first and its name reused.
    if (copy.isEmpty() || !QFile::remove(copy) || !QFile::copy(path, copy)) {
        *reason = localized("The layout could not be written.");
        return false;
    }
    TPDFPrintOperation operation(copy, std::nullopt, TPDFPrintScaleNone, false);
    const std::vector<TPDFSheet> sheets = layoutSheets();
    // The first sheet sets the paper for the whole job.
    if (!sheets.empty()) {
        // The paper is the sheet, turned as the layout has it.
        const QSizeF size = sheets.front().size;
        // The page size is given upright and the turn separately: a sheet of 842 x 595 becomes
        // paper of 595 x 842 in landscape. A square sheet counts as portrait.
        const QSizeF upright(std::min(size.width(), size.height()), std::max(size.width(), size.height()));
        printer.setPageSize(QPageSize(upright, QPageSize::Point));
        printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
    printer.setDocName(m_documentName);
    if (!operation.runOperation(printer)) {
        *reason = localized("The document could not be printed.");
        return false;
    }
    return true;
}

// The window closes only when the printing succeeded. After a cancelled dialog or a reported
// failure it stays open with its settings.
void ZQPrintLayoutWindow::print()
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString reason;
    if (!printLayout(*printer, &reason)) {
        reportFailure(reason);
        return;
    }
    accept();
}

void ZQPrintLayoutWindow::reportFailure(const QString& reason)
{
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Critical;
    alert.message = reason;
    orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [](int) {});
}

void ZQPrintLayoutWindow::save()
{
    // Asked afresh, since the button's state may lag behind a change whose preview is still
    // pending.
    if (layoutSheets().empty())
        return;
    orlo::FilePanelRequest request;
    // completeBaseName drops only the last extension: a working copy named a.b.pdf suggests
    // a.b_Multipe.pdf.
    request.nameFieldValue = QFileInfo(m_workingCopy).completeBaseName() + QStringLiteral("_Multipe.pdf");
    request.allowedExtensions = {QStringLiteral("pdf")};
    request.window = this;
    request.accessoryCheckBoxTitle = localized("Open the document after saving");
    // Shared between the two callbacks, which may run after this method has returned; a local
    // variable would be gone by then.
    auto open = std::make_shared<bool>(false);
    request.accessoryAnswer = [open](bool ticked) { *open = ticked; };
    // The panel's answer may come after the window was deleted; the guarded pointer is then null
    // and the answer is dropped.
    QPointer<ZQPrintLayoutWindow> alive = this;
    orlo::DocumentController::shared().prompts().runFileSavePanel(request, [alive, open](std::optional<QString> chosen) {
        if (!alive || !chosen || chosen->isEmpty())
            return;
        QString path = *chosen;
        // Added only when the name has no extension at all: plan becomes plan.pdf, while plan.txt
        // is kept.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        if (const std::optional<Error> error = alive->writeLayout(path)) {
            alive->reportFailure(error->message);
            return;
        }
        if (*open) {
            // The dialog closes first, and the opening then uses only the local path, nothing of
            // the window.
            alive->accept();
            orlo::DocumentController::shared().openDocumentWithContentsOfURL(path, true, {});
        } else if (alive->revealFile) {
            alive->revealFile(path);
        }
    });
}

// Turns the range row into page indexes. Numbers from fetchSelectPages count from 1, and those
// outside the copy's pages are dropped: 1, 3 and 9 in a document of 3 pages give 0 and 2.
std::vector<int> ZQPrintLayoutWindow::chosenPages() const
{
    std::vector<int> pages;
    if (!m_panel)
        return pages;
    ZQNFileAttribute attribute;
    attribute.pdfDocument = m_document;
    attribute.password = m_document ? m_document->password() : std::nullopt;
    const int index = chosenIndex(m_panel->pageRangeSelect);
    // Typed text may leave no entry selected; that is treated as 3, the entry for a range typed by
    // hand.
    attribute.pagesType = index < 0 ? 3 : index;
    attribute.pagesString = m_panel->pageRangeSelect->properties()->text.value_or(QString());
    for (const int64_t number : attribute.fetchSelectPages())
        if (number >= 1 && uint64_t(number) <= m_shownSizes.size())
            pages.push_back(int(number - 1));
    return pages;
}

// Entries 0 to 2 are ready-made ranges and apply at once. Entry 3 turns the select into an empty
// text field, and the pages are taken up when rangeEdited reports the end of typing.
void ZQPrintLayoutWindow::rangeChosen()
{
    ComponentSelect* select = m_panel->pageRangeSelect;
    const int index = chosenIndex(select);
    if (index >= 0 && index < 3) {
        // Remembered so that rangeEdited can go back to it after a refused range.
        m_lastRangePreset = index;
        select->properties()->creatable = false;
        select->reloadData();
        setFocus();
    } else if (index == 3) {
        select->properties()->creatable = true;
        select->properties()->text = QString();
        select->reloadData();
        QPointer<ComponentSelect> guarded(select);
        // Editing begins once control is back in the event loop, after the select has finished
        // reporting this choice. The select may be gone by then, hence the guard.
        QTimer::singleShot(0, this, [guarded] {
            if (guarded)
                guarded->beginEditing();
        });
        // Nothing has been typed yet, so the subclass is not told of a page change.
        return;
    }
    pageChoiceChanged();
}

void ZQPrintLayoutWindow::rangeEdited()
{
    ComponentSelect* select = m_panel->pageRangeSelect;
    // The end of editing is also reported for a ready-made range, which rangeChosen has dealt with
    // already.
    if (chosenIndex(select) >= 0 && chosenIndex(select) < 3)
        return;
    // No valid page at all counts as a refused range: the user is told and the last ready-made
    // range is put back. The page change is then reported in either case, since the pages in force
    // may differ from those before.
    if (chosenPages().empty()) {
        orlo::AlertRequest alert;
        alert.style = orlo::AlertRequest::Style::Critical;
        alert.message = QStringLiteral("%1 %2").arg(m_documentName,
                                                    localized("Invalid page range or the page number is out of range. Please try again."));
        orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [](int) {});
        select->properties()->creatable = false;
        select->selectItemAtIndex(m_lastRangePreset, false);
        select->reloadData();
    }
    pageChoiceChanged();
    layoutChanged();
}

int ZQPrintLayoutWindow::chosenIndex(const ComponentSelect* select)
{
    return select ? select->indexOfSelect() : -1;
}

QString ZQPrintLayoutWindow::numberText(double value)
{
    // Two decimals at most: a length that is whole but for rounding shows as whole.
    const double rounded = std::round(value * 100) / 100;
    return ZQPaperSizes::formatLength(rounded, rounded);
}

std::optional<double> ZQPrintLayoutWindow::typedNumber(const QString& text)
{
    return localNumberFromText(text);
}

// Without `editable` the field keeps its present state; with it, being editable and being disabled
// are set as opposites.
void ZQPrintLayoutWindow::showText(ComponentInput* input, const QString& text, std::optional<bool> editable)
{
    input->properties()->text = text;
    if (editable) {
        input->properties()->creatable = *editable;
        input->properties()->isDisabled = !*editable;
    }
    input->reloadData();
}

void ZQPrintLayoutWindow::showText(ComponentInputNumber* input, const QString& text)
{
    input->properties()->text = text;
    input->reloadData();
}

int ZQPrintLayoutWindow::unitIndex() const
{
    const int index = m_panel ? chosenIndex(m_panel->psUnitSelect) : -1;
    // Millimetres when nothing is chosen. The cap at 2 keeps the index inside the three-entry unit
    // tables.
    return index < 0 ? 1 : std::min(index, 2);
}

QString ZQPrintLayoutWindow::unitName() const
{
    static const char* const kUnits[] = {"cm", "mm", "inch"};
    return localized(kUnits[unitIndex()]);
}

double ZQPrintLayoutWindow::pointsPerUnit() const
{
    return kPointsPerUnit[unitIndex()];
}

// A4's 842 points are not quite 297 mm by the width's factor, which would give about 297.18. A
// factor of its own for the height makes both sides of A4 come out whole.
double ZQPrintLayoutWindow::heightPointsPerUnit() const
{
    static constexpr double kHeightPointsPerUnit[] = {842.0 / 29.7, 842.0 / 297, 71.96666666666667};
    return kHeightPointsPerUnit[unitIndex()];
}

// The entry has to be in m_lengths before setPoints is called, as setPoints looks the input up
// there. `limit` must not be negative, or the clamp's bounds would be reversed.
void ZQPrintLayoutWindow::addLength(ComponentInputNumber* input, double points, double limit)
{
    m_lengths.push_back({input, std::clamp(points, 0.0, limit), limit});
    setPoints(input, points);
}

double ZQPrintLayoutWindow::points(const ComponentInputNumber* input) const
{
    for (const Length& length : m_lengths)
        if (length.input == input)
            return length.points;
    // An input that was never added counts as zero length.
    return 0;
}

void ZQPrintLayoutWindow::setPoints(ComponentInputNumber* input, double points)
{
    for (Length& length : m_lengths) {
        if (length.input != input)
            continue;
        // The full precision is kept here and only the text is rounded, so showing a length never
        // changes it.
        length.points = std::clamp(points, 0.0, length.limit);
        // The field's maximum is a whole number of units, rounded down: a limit of 100 points is
        // 35.29 mm and gives 35. The cap at 1e9 keeps a huge limit within an int.
        input->properties()->maxSize = int(std::min(1e9, std::floor(length.limit / pointsPerUnit())));
        // Two decimals at most, as the field shows it.
        const double shown = ZQPaperSizes::roundedLength(length.points / pointsPerUnit(), length.points / pointsPerUnit());
        showText(input, numberText(shown));
    }
}

void ZQPrintLayoutWindow::lengthTyped(ComponentInputNumber* input)
{
    for (Length& length : m_lengths) {
        if (length.input != input)
            continue;
        const std::optional<double> typed = typedNumber(input->properties()->text);
        // No number, zero or a negative number gives 0; 10 in millimetres gives about 28.33
        // points. setPoints applies the limit and rewrites the field with the result.
        setPoints(input, typed && *typed > 0 ? *typed * pointsPerUnit() : 0);
    }
}

// Each paper starts with A4 as its custom size, so "Custom" has a size before anything is typed.
void ZQPrintLayoutWindow::addPaper(ComponentSelect* select, ComponentInput* width, ComponentInput* height, int offset)
{
    m_papers.push_back({select, width, height, offset, QSizeF(595, 842)});
    showPaper(select);
}

// The select's index less `offset` is the place in the paper table, and one past the table is
// "Custom". With an offset of 1 and a table of 10, choice 0 gives an empty size, 1 the first paper
// and 11 the custom one.
QSizeF ZQPrintLayoutWindow::paperSize(const ComponentSelect* select) const
{
    for (const Paper& paper : m_papers) {
        if (paper.select != select)
            continue;
        const int index = chosenIndex(select) - paper.offset;
        // A negative place has two causes: an entry before the papers, which has no size, and no
        // choice at all, which falls through to A4.
        if (index < 0 && chosenIndex(select) >= 0)
            return {};
        const auto& table = ZQPaperSizes::table();
        if (index == int(table.size()))
            return paper.custom;
        if (index >= 0 && index < int(table.size()))
            return ZQPaperSizes::millimetresToPoints(QSizeF(table[size_t(index)].width, table[size_t(index)].height));
    }
    return {595, 842};
}

void ZQPrintLayoutWindow::showPaper(const ComponentSelect* select)
{
    for (const Paper& paper : m_papers) {
        if (paper.select != select)
            continue;
        const bool custom = chosenIndex(select) - paper.offset == int(ZQPaperSizes::table().size());
        const QSizeF size = paperSize(select);
        // Fixed keys for conversionWithUnit, in the order of unitIndex; unitName's texts are
        // localized and differ for inches.
        const QString unit = QStringList{QStringLiteral("cm"), QStringLiteral("mm"), QStringLiteral("in")}[unitIndex()];
        // Points become millimetres by A4's own measures, so 595 gives 210 and, below, 842 gives
        // 297. An entry without a size shows blank fields, and only "Custom" lets them be edited.
        showText(paper.width, size.isEmpty() ? QString() : ZQPaperSizes::conversionWithUnit(unit, size.width() * 210 / 595), custom);
        showText(paper.height, size.isEmpty() ? QString() : ZQPaperSizes::conversionWithUnit(unit, size.height() * 297 / 842),
                 custom);
    }
    if (m_panel)
        m_panel->updateUnitLabel();
}

// Every new choice in the select resets the custom size, so a size typed earlier is not kept when
// the user leaves "Custom" and returns.
void ZQPrintLayoutWindow::paperChosen(ComponentSelect* select)
{
    for (Paper& paper : m_papers) {
        if (paper.select != select)
            continue;
        // A custom paper starts as A4.
        paper.custom = QSizeF(595, 842);
        showPaper(select);
    }
}

void ZQPrintLayoutWindow::paperTyped(ComponentInput* input)
{
    for (Paper& paper : m_papers) {
        if (input != paper.width && input != paper.height)
            continue;
        const std::optional<double> typed = typedNumber(input->properties()->text);
        // A paper of at least a point each way.
        const double points = std::max(1.0, typed.value_or(0) * (input == paper.width ? pointsPerUnit() : heightPointsPerUnit()));
        if (input == paper.width)
            paper.custom.setWidth(points);
        else
            paper.custom.setHeight(points);
        // Both fields are written again from the kept size, so a refused entry is replaced by what
        // is really used.
        showPaper(paper.select);
    }
}

// Only the display changes: the points stay as they are, so going from millimetres to inches and
// back loses nothing. The subclass hears of it last, when the fields already show the new unit.
void ZQPrintLayoutWindow::unitChanged()
{
    // Walks a copy, because setPoints writes to the entries of m_lengths while the loop runs.
    for (const Length& length : std::vector<Length>(m_lengths))
        setPoints(length.input, length.points);
    for (const Paper& paper : m_papers)
        showPaper(paper.select);
    unitChosen();
}
