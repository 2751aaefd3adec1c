/*
 * Gathers a file, a page choice and a target position, and hands them back through one of two
 * callbacks. The file is either preset and opened in windowDidLoad, or picked through
 * chooseURLAction and fileChosen, with askPassword as a detour for a locked PDF. Once a file is
 * accepted, refreshFileState redraws the sheet from insertFilePath and insertDocument. Whether
 * insertDocument is set decides both if the range list is usable and which callback Insert takes.
 * The list's items shift with the page count, so its index has to be read against typedRangeIndex.
 */
#include "pages/ZQNPDFInsertPDFWindowController.h"

#include "pages/ZQNInsertPositionRow.h"
#include "pages/ZQNOrganiserServices.h"

#include "document/TPDFDocument.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQTools.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The extension as written: only a lower-case ".pdf" is read as a PDF here.
bool isPdfExactly(const QString& path)
{
    // suffix() is the text after the last dot: "a.b.pdf" passes, while "A.PDF" goes through the
    // sheet as a plain file and reaches fileCallback.
    return QFileInfo(path).suffix() == QLatin1String("pdf");
}

}  // namespace

ZQNPDFInsertPDFWindowController::ZQNPDFInsertPDFWindowController(QObject* parent) : ZQNBaseWindowController(parent)
{
    chooseFile = [](QWidget* parent) -> std::optional<QString> {
        QStringList patterns = {QStringLiteral("*.pdf")};
        for (const QString& extension : ZQTools::imageExtensions() + ZQTools::officeExtensions())
            patterns << QStringLiteral("*.") + extension;
        // The patterns are joined with spaces because Qt reads such a list as one filter, so PDFs,
        // images and office files show together.
        const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(),
                                                          patterns.join(QLatin1Char(' ')));
        // A cancelled panel gives an empty string; turned into nullopt, it makes chooseURLAction
        // leave the present file alone.
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    };
}

ZQNPDFInsertPDFWindowController::~ZQNPDFInsertPDFWindowController() = default;

int ZQNPDFInsertPDFWindowController::typedRangeIndex() const
{
    // With two or more pages the list is all, odd, even, typed (0 to 3). With one page, or no
    // document, the even item is missing and typed moves up to 2. reloadPageRangeItems builds the
    // list by this same answer.
    return insertDocument && insertDocument->pageCount() >= 2 ? 3 : 2;
}

void ZQNPDFInsertPDFWindowController::initContentView()
{
    auto* grid = ZQNInsertSheet::contentGrid(window());
    QHBoxLayout* buttons = ZQNInsertSheet::buttonRow(cancelButton, insertButton);
    titleLabel = ZQNInsertSheet::heading();
    fileLabel = new QLabel;
    fileNameInput = new QLineEdit;
    fileNameInput->setReadOnly(true);
    selectFileInput = new QPushButton;
    pageRangeLabel = new QLabel;
    pageRangeSelect = new QComboBox;
    pageRangeSelect->setEnabled(false);
    position = new ZQNInsertPositionRow;
    insertButton->setEnabled(false);
    connect(selectFileInput, &QPushButton::clicked, this, [this] { chooseURLAction(); });
    // activated fires for the user's choice and not for setCurrentIndex, so reloading the list in
    // code does not run rangeSelected and wipe a typed range.
    connect(pageRangeSelect, &QComboBox::activated, this, [this](int index) { rangeSelected(index); });
    connect(insertButton, &QPushButton::clicked, this, [this] { insertButtonClicked(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelButtonClicked(); });

    grid->addWidget(titleLabel, 0, 0, 1, 3);
    grid->addWidget(fileLabel, 1, 0);
    grid->addWidget(fileNameInput, 1, 1);
    grid->addWidget(selectFileInput, 1, 2);
    grid->addWidget(pageRangeLabel, 2, 0);
    grid->addWidget(pageRangeSelect, 2, 1, 1, 2);
    grid->addWidget(position, 3, 0, 1, 3);
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->setColumnMinimumWidth(1, 260);
}

void ZQNPDFInsertPDFWindowController::updateUILanguage()
{
    window()->setWindowTitle(appLocalizedString(QStringLiteral("Insert From File")));
    titleLabel->setText(appLocalizedString(QStringLiteral("Insert From File")));
    fileLabel->setText(appLocalizedString(QStringLiteral("From PDF")));
    fileNameInput->setPlaceholderText(appLocalizedString(QStringLiteral("Please enter...")));
    selectFileInput->setText(appLocalizedString(QStringLiteral("Browse")));
    pageRangeLabel->setText(appLocalizedString(QStringLiteral("Page Range:")));
    position->updateUILanguage();
    cancelButton->setText(appLocalizedString(QStringLiteral("Cancel")));
    insertButton->setText(appLocalizedString(QStringLiteral("Insert")));
    // A typed range stays as typed; the named items take the new language.
    const int selected = pageRangeSelect->currentIndex();
    // Index and text are both read before the reload, because clear() resets them.
    const QString typed = pageRangeSelect->isEditable() ? pageRangeSelect->currentText() : QString();
    reloadPageRangeItems();
    // An empty list reports -1, which becomes 0, all pages. On an editable list this call also
    // writes the item's sample text into the edit field, so the typed text has to go back in
    // afterwards.
    pageRangeSelect->setCurrentIndex(std::max(0, selected));
    if (selected == typedRangeIndex() && pageRangeSelect->isEditable())
        pageRangeSelect->setEditText(typed);
}

void ZQNPDFInsertPDFWindowController::reloadPageRangeItems()
{
    QStringList items = {appLocalizedString(QStringLiteral("All Pages")),
                         appLocalizedString(QStringLiteral("Odd Pages Only"))};
    if (typedRangeIndex() == 3)
        items << appLocalizedString(QStringLiteral("Even Pages Only"));
    items << appLocalizedString(QStringLiteral("e.g. 1,3-5,10"));
    pageRangeSelect->clear();
    pageRangeSelect->addItems(items);
}

void ZQNPDFInsertPDFWindowController::windowDidLoad()
{
    if (insertFilePath && !insertFilePath->isEmpty() && isPdfExactly(*insertFilePath)) {
        // The preset PDF is opened before refreshFileState runs, since the range list depends on
        // its page count. Without a stored password an empty one is tried.
        insertDocument = TPDFDocument::createWithURL(*insertFilePath);
        if (insertDocument && insertDocument->isLocked())
            insertDocument->unlockWithPassword(insertPDFPassword.value_or(QString()));
    }
    ZQNBaseWindowController::windowDidLoad();
    position->reload(orgDocument ? int64_t(orgDocument->pageCount()) : 0, selectionIndexPaths);
    refreshFileState();
}

void ZQNPDFInsertPDFWindowController::refreshFileState()
{
    fileNameInput->setText(insertFilePath.value_or(QString()));
    pageRangeSelect->setEnabled(bool(insertDocument));
    // A new file starts again at all pages: leaving edit mode drops a range typed for the file
    // before it, whose page numbers may not fit this one.
    pageRangeSelect->setEditable(false);
    reloadPageRangeItems();
    pageRangeSelect->setCurrentIndex(0);
    // Usable, for good, once there is a file.
    if (insertFilePath && !insertFilePath->isEmpty())
        insertButton->setEnabled(true);
}

void ZQNPDFInsertPDFWindowController::rangeSelected(int index)
{
    if (index == typedRangeIndex()) {
        // The line edit exists only while the list is editable, so this must precede the
        // lineEdit() call. The text is emptied because it would otherwise hold the item's own
        // sample, "e.g. 1,3-5,10", and be read as the range.
        pageRangeSelect->setEditable(true);
        pageRangeSelect->setEditText(QString());
        pageRangeSelect->lineEdit()->setPlaceholderText(appLocalizedString(QStringLiteral("e.g. 1,3-5,10")));
    } else {
        pageRangeSelect->setEditable(false);
    }
}

void ZQNPDFInsertPDFWindowController::chooseURLAction()
{
    if (chooseFile)
        if (const auto path = chooseFile(window()))
            fileChosen(path);
}

void ZQNPDFInsertPDFWindowController::fileChosen(const std::optional<QString>& path)
{
    // Without a document the range list is greyed out and Insert passes the path to fileCallback.
    if (!path || !isPdfExactly(*path)) {
        insertDocument = nullptr;
        insertFilePath = path;
        refreshFileState();
        return;
    }
    auto document = TPDFDocument::createWithURL(*path);
    // Nothing on the sheet changes yet for a locked PDF: the former file stays in place until a
    // password is accepted, and remains if the prompt is cancelled.
    if (document && document->isLocked()) {
        // After the open panel has gone.
        QPointer<ZQNPDFInsertPDFWindowController> alive = this;
        // Copied, because the reference may be gone when the timer fires.
        const QString file = *path;
        QTimer::singleShot(500, this, [alive, file] {
            if (alive)
                alive->askPassword(file);
        });
        return;
    }
    // A PDF that does not open or has no pages keeps its path but gets no document, so it is
    // handed on like a file of another kind.
    insertDocument = document && document->pageCount() > 0 ? document : nullptr;
    insertFilePath = path;
    refreshFileState();
}

void ZQNPDFInsertPDFWindowController::askPassword(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    // The file is opened afresh and tested again, as it may have been moved or changed during the
    // delay.
    auto document = TPDFDocument::createWithURL(path);
    if (!document || !document->isLocked())
        return;
    QPointer<ZQNPDFInsertPDFWindowController> alive = this;
    auto prompt = filePasswordPrompt ? filePasswordPrompt : askFilePassword;
    // The answer returns true when the prompt is finished with, on cancel or success, and false
    // when the password does not unlock the file. The lambda holds the document itself, so it
    // lasts until the answer comes, but the sheet only weakly, since that may close first.
    prompt(window(), path, kOwnerPasswordKind, [alive, document, path](bool ok, const QString& password) {
        if (!ok)
            return true;
        if (!document->unlockWithPassword(password))
            return false;
        if (alive) {
            alive->insertDocument = document;
            alive->insertFilePath = path;
            alive->refreshFileState();
        }
        return true;
    });
}

bool ZQNPDFInsertPDFWindowController::insertButtonClicked()
{
    const int64_t index = position->insertIndex();
    if (insertDocument) {
        ZQNFileAttribute file;
        file.pdfDocument = insertDocument;
        file.password = insertDocument->password().value_or(QString());
        const int k = pageRangeSelect->currentIndex();
        // An editable list counts as typed whatever its index: pressing Return in an editable
        // QComboBox can append the text as a new item and move the index, for example to 4 in a
        // list of four.
        const bool typed = pageRangeSelect->isEditable() || k == typedRangeIndex();
        if (!typed && k == 0) {
            file.bAllPage = true;
            file.pagesType = ZQNFileAttribute::allPage;
        } else if (!typed && k == 1) {
            file.pagesType = ZQNFileAttribute::oddPage;
        } else if (!typed && k == 2) {
            file.pagesType = ZQNFileAttribute::evenPage;
        } else {
            file.pagesType = ZQNFileAttribute::custom;
            file.pagesString = pageRangeSelect->currentText();
        }
        // The choice is resolved to page numbers before anything is handed over; an empty result
        // keeps the sheet open so that the range can be corrected.
        if (file.fetchSelectPages().isEmpty()) {
            const QString name = QFileInfo(insertDocument->documentURL().value_or(QString())).fileName();
            ZQAlertTool::runModel(ZQAlertTool::Critical,
                                  QStringLiteral("%1 %2").arg(name, appLocalizedString(kInvalidRange)), QString(),
                                  {appLocalizedString(QStringLiteral("OK"))});
            return false;
        }
        if (pdfCallback)
            pdfCallback(file, index);
    } else if (fileCallback) {
        fileCallback(insertFilePath.value_or(QString()), index);
    }
    endOwnSheet();
    return true;
}

void ZQNPDFInsertPDFWindowController::cancelButtonClicked()
{
    endOwnSheet();
}
