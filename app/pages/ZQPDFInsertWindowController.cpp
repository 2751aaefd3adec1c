/*
 * Drives a sheet that puts a blank page or chosen pages of another PDF into a target document held
 * in memory. The constructor opens the target, initContentView builds the widgets, and
 * windowDidLoad fills the position row and asks for the owner password if the target forbids
 * assembly. A picked source goes through sourceChosen, which asks for a password where one is
 * needed, to takeSource, which keeps path and password for the insert. The insert changes the
 * shared target and hands it to the callback; nothing here writes it to disk.
 */
#include "pages/ZQPDFInsertWindowController.h"

#include "tools/ZQNFileAttribute.h"
#include "pages/ZQNInsertPositionRow.h"
#include "pages/ZQNOrganiserServices.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>

namespace {

// "1,3,5" or "2,4,6" up to the page count of the file; empty when it does not open.
QString everyOtherPage(const QString& path, int64_t first)
{
    const auto document = TPDFDocument::createWithURL(path);
    QStringList numbers;
    // A file that does not open counts as zero pages, so the loop does not run. With first = 2,
    // five pages give "2,4", and a single page gives an empty string because 2 is already past the
    // count.
    const int64_t count = document ? int64_t(document->pageCount()) : 0;
    for (int64_t page = first; page <= count; page += 2)
        numbers << QString::number(page);
    return numbers.join(QLatin1Char(','));
}

// The result can be null, or still locked if the password did not fit, so the caller has to test
// each page it takes. A missing password is tried as an empty string.
std::shared_ptr<TPDFDocument> openUnlocked(const QString& path, const std::optional<QString>& password)
{
    auto document = TPDFDocument::createWithURL(path);
    if (document && document->isLocked())
        document->unlockWithPassword(password.value_or(QString()));
    return document;
}

}  // namespace

ZQPDFInsertWindowController::ZQPDFInsertWindowController(const QString& documentURL, QObject* parent)
    : ZQNBaseWindowController(parent)
    , m_pdfDocument(TPDFDocument::createWithURL(documentURL))
{
    // A dismissed panel returns an empty path. It becomes nullopt, so chooseSourceFile leaves the
    // present source as it is.
    chooseFile = [](QWidget* parent) -> std::optional<QString> {
        const QString path = QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("*.pdf"));
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    };
}

ZQPDFInsertWindowController::~ZQPDFInsertWindowController() = default;

void ZQPDFInsertWindowController::initContentView()
{
    auto* grid = ZQNInsertSheet::contentGrid(window());
    QWidget* content = grid->parentWidget();
    QHBoxLayout* buttons = ZQNInsertSheet::buttonRow(cancelButton, insertButton);
    insertLabel = ZQNInsertSheet::heading();
    blankButton = new QRadioButton;
    outputFolderButton = new QRadioButton;
    blankButton->setChecked(true);
    auto* kinds = new QButtonGroup(content);
    kinds->addButton(blankButton);
    kinds->addButton(outputFolderButton);
    connect(kinds, &QButtonGroup::buttonClicked, this, [this] { insertTypeChanged(); });
    outputFolderText = new QLineEdit;
    outputFolderText->setReadOnly(true);
    selectedPathButton = new QPushButton;
    pageRangeLabel = new QLabel;
    pageRangeBox = new QComboBox;
    position = new ZQNInsertPositionRow;
    connect(selectedPathButton, &QPushButton::clicked, this, [this] { chooseSourceFile(); });
    // activated reports only the user's own choices, so refilling the box in updateUILanguage does
    // not come through here. Index 3 makes the box editable with the sample text as a start, and 0
    // to 2 lock it again. buttonItemClicked_Insert later takes the editable state as the sign of a
    // custom range.
    connect(pageRangeBox, &QComboBox::activated, this, [this](int index) {
        pageRangeBox->setEditable(index > 2);
        if (index > 2)
            pageRangeBox->setEditText(pageRangeBox->itemText(index));
    });
    connect(insertButton, &QPushButton::clicked, this, [this] { buttonItemClicked_Insert(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { buttonItemClicked_Cancel(); });

    grid->addWidget(insertLabel, 0, 0, 1, 3);
    grid->addWidget(blankButton, 1, 0, 1, 3);
    grid->addWidget(outputFolderButton, 2, 0);
    grid->addWidget(outputFolderText, 2, 1);
    grid->addWidget(selectedPathButton, 2, 2);
    grid->addWidget(pageRangeLabel, 3, 0);
    grid->addWidget(pageRangeBox, 3, 1, 1, 2);
    grid->addWidget(position, 4, 0, 1, 3);
    grid->addLayout(buttons, 5, 0, 1, 3);
    grid->setColumnMinimumWidth(1, 260);
    // setChecked does not emit buttonClicked, so the first state of the source widgets is set by
    // this direct call.
    insertTypeChanged();
}

void ZQPDFInsertWindowController::updateUILanguage()
{
    window()->setWindowTitle(appLocalizedString(QStringLiteral("Insert")));
    insertLabel->setText(appLocalizedString(QStringLiteral("Insert")));
    blankButton->setText(appLocalizedString(QStringLiteral("Blank Page")));
    outputFolderButton->setText(appLocalizedString(QStringLiteral("From PDF")));
    outputFolderText->setPlaceholderText(appLocalizedString(QStringLiteral("Select a File")));
    selectedPathButton->setText(appLocalizedString(QStringLiteral("Choose...")));
    pageRangeLabel->setText(appLocalizedString(QStringLiteral("Page Range:")));
    // clear() loses the current index, so it is saved first and set again after the refill. A box
    // without entries reports -1, which max turns into 0, All Pages.
    const int selected = std::max(0, pageRangeBox->currentIndex());
    pageRangeBox->clear();
    // The order of the entries matters: the insert reads index 0 as all, 1 as odd and 2 as even,
    // and an index above 2 opens the box for typing.
    pageRangeBox->addItems({appLocalizedString(QStringLiteral("All Pages")),
                            appLocalizedString(QStringLiteral("Odd Pages Only")),
                            appLocalizedString(QStringLiteral("Even Pages Only")),
                            appLocalizedString(QStringLiteral("e.g. 1,3-5,10"))});
    pageRangeBox->setCurrentIndex(selected);
    position->updateUILanguage();
    insertButton->setText(appLocalizedString(QStringLiteral("Insert")));
    cancelButton->setText(appLocalizedString(QStringLiteral("Cancel")));
}

void ZQPDFInsertWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    // A target that did not open counts as zero pages. The first choice is made by click() and not
    // setChecked, so that whatever listens for a click on that button runs too.
    position->reload(m_pdfDocument ? int64_t(m_pdfDocument->pageCount()) : 0, {});
    position->firstRadioButton->click();
    if (m_pdfDocument && !m_pdfDocument->allowsDocumentAssembly())
        askTargetPermission();
}

// Asks for the password that lifts the target's ban on assembly. The caller has already made sure
// that m_pdfDocument is not null. With no file at its path nothing is asked and the sheet stays
// open.
void ZQPDFInsertWindowController::askTargetPermission()
{
    const QString path = m_pdfDocument->documentURL().value_or(QString());
    if (!QFileInfo::exists(path))
        return;
    // This second opening only shows that the file can still be read; if it cannot, the sheet
    // closes. The unlocking below acts on m_pdfDocument, the object that the insert changes.
    auto fresh = TPDFDocument::createWithURL(path);
    if (!fresh) {
        endOwnSheet();
        return;
    }
    // The sheet may be destroyed while the prompt is up. The handler therefore holds a QPointer,
    // which turns null with the object, and tests it before touching a member.
    QPointer<ZQPDFInsertWindowController> alive = this;
    auto prompt = filePasswordPrompt ? filePasswordPrompt : askFilePassword;
    prompt(window(), path, kOwnerPasswordKind, [alive](bool ok, const QString& password) {
        if (!alive)
            return true;
        if (!ok) {
            // Without the owner's rights nothing can be inserted: the sheet closes.
            alive->endOwnSheet();
            alive->window()->hide();
            return true;
        }
        // A password can open a file without granting assembly, so both are tested. m_password is
        // set only when both hold, since the insert unlocks with it and the callback passes it on.
        if (!alive->m_pdfDocument->unlockWithPassword(password) || !alive->m_pdfDocument->allowsDocumentAssembly())
            return false;
        alive->m_password = password;
        alive->position->reload(int64_t(alive->m_pdfDocument->pageCount()), {});
        alive->position->firstRadioButton->click();
        return true;
    });
}

void ZQPDFInsertWindowController::insertTypeChanged()
{
    const bool fromPdf = outputFolderButton->isChecked();
    selectedPathButton->setEnabled(fromPdf);
    pageRangeBox->setEnabled(fromPdf);
    pageRangeLabel->setVisible(fromPdf);
    pageRangeBox->setVisible(fromPdf);
}

void ZQPDFInsertWindowController::chooseSourceFile()
{
    if (chooseFile)
        if (const auto path = chooseFile(window()))
            sourceChosen(*path);
}

// A file that cannot be opened leaves the earlier source in place.
void ZQPDFInsertWindowController::sourceChosen(const QString& path)
{
    const auto document = TPDFDocument::createWithURL(path);
    if (!document)
        return;
    // A password is asked for only if the file is locked and encrypted and its permissions status
    // is not 2. In the other cases the file is taken without one, which also clears the password
    // kept for an earlier source.
    if (!document->isLocked() || !document->isEncrypted() || document->permissionsStatus() == 2) {
        takeSource(path, std::nullopt);
        return;
    }
    QPointer<ZQPDFInsertWindowController> alive = this;
    askPasswordThatOpens(filePasswordPrompt, window(), path, [alive, path](const QString& password) {
        if (alive)
            alive->takeSource(path, password);
    });
}

void ZQPDFInsertWindowController::takeSource(const QString& path, const std::optional<QString>& password)
{
    // Another file: its own record, so that its pages are counted and chosen from it.
    if (m_fromFilePath != path)
        m_fileAttri.reset();
    m_fromFilePassword = password;
    m_fromFilePath = path;
    outputFolderText->setText(path);
    // The range returns to All Pages, so that one typed for the former file is not applied to this
    // one. setCurrentIndex does not emit activated, so the editable state has to be reset here as
    // well.
    pageRangeBox->setEditable(false);
    pageRangeBox->setCurrentIndex(0);
    insertButton->setEnabled(true);
}

void ZQPDFInsertWindowController::alert(const QString& message)
{
    ZQAlertTool::runModel(ZQAlertTool::Critical, message, QString(), {appLocalizedString(QStringLiteral("OK"))});
}

// Inserts at the chosen position, adds the new pages to m_insertPages and reports through the
// callback. Both early returns come before a page is inserted, so they leave the target's pages,
// the list and the callback untouched.
bool ZQPDFInsertWindowController::buttonItemClicked_Insert()
{
    if (m_pdfDocument && m_pdfDocument->isLocked())
        m_pdfDocument->unlockWithPassword(m_password.value_or(QString()));
    Pages placed;
    // Each insert counts the pages the target has now, those inserted before included.
    position->setPageCount(m_pdfDocument ? int64_t(m_pdfDocument->pageCount()) : 0);
    const int64_t index = position->insertIndex();
    if (blankButton->isChecked()) {
        // The page is read back from the target, so placed holds the target's own page object; the
        // import branch does the same.
        if (m_pdfDocument && m_pdfDocument->insertPage(QSizeF(kBlankWidth, kBlankHeight), uint64_t(index)))
            if (const auto page = m_pdfDocument->pageAtIndex(uint64_t(index)))
                placed.push_back(page);
    } else {
        const QString path = outputFolderText->text();
        if (path.isEmpty()) {
            alert(appLocalizedString(QStringLiteral("Select a File")));
            return false;
        }
        // The record is built at the first insert from a source and used again for later ones,
        // until takeSource meets a different path.
        if (!m_fileAttri) {
            m_fileAttri = std::make_unique<ZQNFileAttribute>();
            m_fileAttri->setPassword(m_fromFilePassword.value_or(QString()));
            m_fileAttri->setFilePath(path);
        }
        // An editable box means a custom range whatever its current index is, because the typed
        // text need not match an entry.
        const int k = pageRangeBox->isEditable() ? 3 : pageRangeBox->currentIndex();
        m_fileAttri->bAllPage = k == 0;
        if (k == 1 || k == 2) {
            m_fileAttri->pagesType = k == 1 ? ZQNFileAttribute::oddPage : ZQNFileAttribute::evenPage;
            // k serves here as the first page number too: 1 starts the odd list "1,3,5" and 2 the
            // even list "2,4,6".
            m_fileAttri->pagesString = everyOtherPage(m_fileAttri->filePath, k);
        } else if (k != 0) {
            m_fileAttri->pagesType = ZQNFileAttribute::custom;
            m_fileAttri->pagesString = pageRangeBox->currentText();
        } else {
            m_fileAttri->pagesType = ZQNFileAttribute::allPage;
        }
        const QList<int64_t> numbers = m_fileAttri->fetchSelectPages();
        if (numbers.empty()) {
            alert(QStringLiteral("%1 %2").arg(QFileInfo(m_fileAttri->filePath).fileName(),
                                              appLocalizedString(QStringLiteral(
                                                  "Invalid page range or the page number is out of range. Please try again."))));
            return false;
        }
        const auto source = openUnlocked(path, m_fromFilePassword);
        int64_t at = index;
        // The run lives to the end of this block, so it spans all the inserts of the loop below.
        const TPDFDocument::ImportRun run(m_pdfDocument, source);
        // Page numbers count from 1 and indexes from 0, hence number - 1. `at` moves on only after
        // a successful insert, so a page that cannot be had leaves no gap: with index 2 and pages
        // 3, 5 and 7, of which 5 fails, page 3 lands at 2 and page 7 at 3.
        for (const int64_t number : numbers) {
            const auto page = source && number >= 1 ? source->pageAtIndex(uint64_t(number - 1)) : nullptr;
            if (page && m_pdfDocument && m_pdfDocument->insertPageObject(page, uint64_t(at)))
                placed.push_back(m_pdfDocument->pageAtIndex(uint64_t(at++)));
        }
    }
    m_insertPages.insert(m_insertPages.end(), placed.begin(), placed.end());
    m_insertPageIndex = index;
    if (callback)
        callback(1, m_pdfDocument, m_password, m_insertPages, m_insertPageIndex);
    return true;
}

// Drops the sheet's hold on the target without calling the callback, and pdfDocument() is null
// from then on. A receiver that kept the shared pointer from an earlier insert still has the
// document with its changes.
void ZQPDFInsertWindowController::buttonItemClicked_Cancel()
{
    m_pdfDocument.reset();
    endOwnSheet();
}
