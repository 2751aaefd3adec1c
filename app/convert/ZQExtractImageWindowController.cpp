/*
 * Drives a sheet that saves the pictures of chosen PDF pages. initContentView builds the controls
 * and has to run before windowDidLoad, which loads the preview. The radios set selectPagesIndex; a
 * click on Extract turns that into zero-based page indexes, asks for a destination and, one event
 * loop turn later, runs extractImages. The file is opened separately for the preview, for range
 * checks and naming, and for the extraction, with docPath and password as shared input.
 * finishExtraction then closes the sheet, while failExtraction leaves it open for another try.
 */
#include "convert/ZQExtractImageWindowController.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentRadio.h"
#include "document/TPDFDocument.h"
#include "print/ZQBookletMaskView.h"
#include "security/ZQSheetParts.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDataManager.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQNFileAttribute.h"
#include "tools/ZQTools.h"
#include "view/TPDFView.h"
#include "widgets/ZQPanelSheets.h"
#include "widgets/ZQThemeFill.h"
#include "widgets/base/ZQBaseWindow.h"

#include "platform/DocumentPrompts.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using ZQSheetParts::makeRadio;

QString localized(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

}  // namespace

// revealFolder gets its default here so that a caller can replace it before an extraction;
// finishExtraction skips it when it has been emptied.
ZQExtractImageWindowController::ZQExtractImageWindowController(QObject* parent)
    : ZQNBaseWindowController(parent), revealFolder([](const QString& path) { ZQTools::viewFileAt(path); })
{
}

ZQExtractImageWindowController::~ZQExtractImageWindowController() = default;

void ZQExtractImageWindowController::initContentView()
{
    // The controls go into the content view when the window is a ZQBaseWindow that has one,
    // otherwise straight into the window.
    QWidget* host = window();
    if (auto* base = qobject_cast<ZQBaseWindow*>(host); base && base->contentView())
        host = base->contentView();
    host->setObjectName(QStringLiteral("ZQExtractImageWindowController"));
    auto* layout = new QGridLayout(host);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setHorizontalSpacing(20);
    layout->setVerticalSpacing(12);
    titleLabel = new QLabel(host);
    subTitleLabel = new QLabel(host);

    pdfViewBG = new QFrame(host);
    pdfViewBG->setFixedSize(260, 340);
    auto* previewBox = new QVBoxLayout(pdfViewBG);
    previewBox->setContentsMargins(1, 1, 1, 1);
    preViewPDFView = new TPDFView(pdfViewBG);
    previewBox->addWidget(preViewPDFView);
    paginationView = new ComponentPagination(host);
    paginationView->setFixedSize(200, 32);
    // The pagination starts with zeros because no document is open yet; windowDidLoad fills in the
    // real page and count.
    paginationView->setProperties(std::make_shared<ComponentPaginationProperty>(false, 0, 0));
    paginationView->delegate = this;

    allPageButton = makeRadio(host);
    currentPageButton = makeRadio(host);
    oddPageButton = makeRadio(host);
    customPageButton = makeRadio(host);
    evenPageButton = makeRadio(host);
    customInput = new ComponentInput(host);
    customInput->setProperties(std::make_shared<ComponentInputProperty>(
        ComponentSize::s, ComponentState::pressed, false, QString(), false, false, false, false, std::nullopt,
        std::nullopt, QString(), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false));
    // The list holds the characters a range is written with: digits, the comma between entries and
    // the hyphen within a span.
    customInput->properties()->regexString = QStringLiteral("0123456789,-");
    customInput->setFixedHeight(28);
    customInput->delegate = this;

    // Both keep their pressed look until the click is handled.
    extractImageButton = ZQSheetParts::makeButton(host, componentButtonType::primary, 72, std::nullopt, true);
    cancelButton = ZQSheetParts::makeButton(host, componentButtonType::default_, 72, std::nullopt, true);
    // This is the Escape character, so the key does the same as a click on Cancel.
    cancelButton->setKeyEquivalent(QStringLiteral("\x1b"));

    auto* choices = new QVBoxLayout;
    choices->setSpacing(10);
    choices->addWidget(subTitleLabel);
    // This is the order on screen, which differs from the numbering of selectPagesIndex: the
    // current page stands fourth here but has the number 4, after the custom range with 3.
    for (ComponentRadio* radio : {allPageButton, oddPageButton, evenPageButton, currentPageButton, customPageButton})
        choices->addWidget(radio);
    choices->addWidget(customInput);
    choices->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(extractImageButton);
    layout->addWidget(titleLabel, 0, 0, 1, 2);
    layout->addWidget(pdfViewBG, 1, 0);
    layout->addLayout(choices, 1, 1);
    layout->addWidget(paginationView, 2, 0, Qt::AlignHCenter);
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setColumnMinimumWidth(1, 220);

    // The callbacks below are kept by widgets and the notification center, so they hold a
    // QPointer, which turns null when the controller is destroyed, instead of a bare this.
    QPointer<ZQExtractImageWindowController> self = this;
    for (ComponentRadio* radio : {allPageButton, oddPageButton, evenPageButton, currentPageButton, customPageButton})
        radio->setTarget(this, [self](ComponentRadio* sender) {
            if (self)
                self->customPageButton_Action(sender);
        });
    extractImageButton->setTarget(this, [self](ComponentButton*) {
        if (self)
            self->extractImageButton_Action();
    });
    cancelButton->setTarget(this, [self](ComponentButton*) {
        if (self)
            self->cancleButton_Action();
    });
    // The observer is tied to this sheet's own preview, so page changes in other views are not
    // meant to reach it. Its token is kept in m_observers with the controller.
    m_observers.push_back(orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFViewPageChangedNotification), preViewPDFView, [self](const orlo::Notification&) {
            if (self)
                self->pageChangeNotification();
        }));
    selectPagesIndex = 0;
}

void ZQExtractImageWindowController::updateUIThemeColor()
{
    // titleLabel is null until initContentView has run, so it tells whether there is anything to
    // style yet.
    if (!titleLabel)
        return;
    fillWithThemeColor(window(), QStringLiteral("colorBg/popup"));
    styleThemeLabel(titleLabel, "mac/body-m-medium", "colorText/1");
    styleThemeLabel(subTitleLabel, "mac/body-s-medium", "colorText/2");
    const ComponentLibrary& library = *ComponentLibrary::shared();
    const std::optional<QJsonValue> token = library.getComponentValueFromKey(QStringLiteral("radius/m"));
    // A missing token, or one that is not a number, falls back to a radius of 4 pixels.
    const double radius = token && token->isDouble() ? token->toDouble() : 4;
    // HexArgb keeps the alpha part of the theme colours, which a plain RGB name would drop.
    pdfViewBG->setStyleSheet(QStringLiteral("QFrame { background: %1; border: 1px solid %2; border-radius: %3px; }")
                                 .arg(library.getComponentColorFromKey(QStringLiteral("colorFill/4")).name(QColor::HexArgb),
                                      library.getComponentColorFromKey(QStringLiteral("colorBorder/4")).name(QColor::HexArgb),
                                      QString::number(radius)));
}

void ZQExtractImageWindowController::updateUILanguage()
{
    if (!titleLabel)
        return;
    window()->setWindowTitle(localized("Extract Images"));
    titleLabel->setText(localized("Extract Images"));
    subTitleLabel->setText(localized("Page Range"));
    // std::pair deduces const char* for the literals despite their different lengths, so the
    // entries share one type and can stand in one initializer list.
    for (const auto& [radio, text] : {std::pair{allPageButton, "All Pages"}, std::pair{oddPageButton, "Odd Pages Only"},
                                      std::pair{evenPageButton, "Even Pages Only"},
                                      std::pair{currentPageButton, "Current Page"}, std::pair{customPageButton, "Custom"}}) {
        radio->properties()->text = localized(text);
        radio->configProperty(true);
    }
    customInput->properties()->placeholder = localized("e.g. 1,3-5,10");
    customInput->configProperty(true);
    for (const auto& [button, text] : {std::pair{extractImageButton, "Extract"}, std::pair{cancelButton, "Cancel"}}) {
        button->properties()->buttonText = localized(text);
        button->configProperty(true);
    }
}

// Fills the preview and the pagination from docPath, password and currentPage, which therefore
// have to be set beforehand. With an empty docPath or a file that does not open, the sheet still
// appears, with a total of 0 pages.
void ZQExtractImageWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    if (!docPath.isEmpty()) {
        if (const std::shared_ptr<TPDFDocument> preview = openDocument()) {
            preViewPDFView->setDocument(preview);
            preViewPDFView->setAutoScales(true);
            preViewPDFView->layoutDocumentView();
            preViewPDFView->goToPageIndex(currentPage, true);
        }
        // The attribute object gets only its path here; fileAttribute() adds the document and the
        // range when they are first needed.
        m_fileAttri = std::make_unique<ZQNFileAttribute>();
        m_fileAttri->filePath = QFileInfo(docPath).filePath();
    }
    const std::shared_ptr<TPDFDocument> shown = preViewPDFView->document();
    // currentPage counts from zero and the pagination from one, so page index 4 is shown as 5.
    paginationView->properties()->currentIndex = currentPage + 1;
    paginationView->properties()->totalCount = shown ? int64_t(shown->pageCount()) : 0;
    paginationView->reloadData();
}

// Opens the file anew on each call, so the preview, document() and the extraction hold separate
// objects. A non-null result says only that the file opened, not that the password fitted.
std::shared_ptr<TPDFDocument> ZQExtractImageWindowController::openDocument() const
{
    std::shared_ptr<TPDFDocument> opened = TPDFDocument::createWithURL(docPath);
    if (opened && !password.isEmpty())
        opened->unlockWithPassword(password);
    return opened;
}

// Returns the copy used for page counts, range checks and the folder name, opened on first use and
// then kept.
std::shared_ptr<TPDFDocument> ZQExtractImageWindowController::document()
{
    if (!m_documentTried && !docPath.isEmpty()) {
        // The flag is set before opening so that a file that fails is not tried again on each
        // call; the result then stays null. An empty docPath does not count as a try.
        m_documentTried = true;
        m_pdfDocument = openDocument();
    }
    return m_pdfDocument;
}

// Prepares the object that parses the typed range. The document and password are handed over once,
// while the range text is read from the input on each call, so the parser works on what is typed
// now.
ZQNFileAttribute& ZQExtractImageWindowController::fileAttribute()
{
    if (!m_fileAttri) {
        m_fileAttri = std::make_unique<ZQNFileAttribute>();
        // This path is taken only when windowDidLoad had no docPath to create the object from; the
        // preview's document, if there is one, then supplies the file path.
        const std::shared_ptr<TPDFDocument> shown = preViewPDFView ? preViewPDFView->document() : nullptr;
        m_fileAttri->filePath = shown ? shown->documentURL().value_or(QString()) : QString();
    }
    ZQNFileAttribute& attribute = *m_fileAttri;
    if (!attribute.pdfDocument) {
        attribute.password = password;
        attribute.pdfDocument = document();
    }
    // The type is fixed to custom because the other choices are worked out in selectedPageIndexes
    // without this object.
    attribute.bAllPage = false;
    attribute.pagesType = ZQNFileAttribute::custom;
    attribute.pagesString = customInput ? customInput->properties()->text : QString();
    return attribute;
}

QString ZQExtractImageWindowController::invalidRangeMessage(const QString& path) const
{
    // Both parts go into one arg() call, so a file name that itself contains "%2" is not
    // substituted again.
    return QStringLiteral("%1 %2").arg(QFileInfo(path).fileName(),
                                       localized("Invalid page range or the page number is out of range. Please try again."));
}

// Makes the five radios exclusive by redrawing each one and stores the number of the clicked one.
// A sender that is none of them would clear the marks and leave selectPagesIndex as it was.
void ZQExtractImageWindowController::customPageButton_Action(ComponentRadio* sender)
{
    // The numbers are the values that selectedPageIndexes and componentInputDidEndEditing test, so
    // a change here has to be made there too.
    const std::pair<ComponentRadio*, int64_t> choices[] = {
        {allPageButton, 0}, {oddPageButton, 1}, {evenPageButton, 2}, {customPageButton, 3}, {currentPageButton, 4}};
    for (const auto& [radio, index] : choices) {
        const bool chosen = radio == sender;
        radio->properties()->checkboxType = chosen ? componentCheckboxType::selected : componentCheckboxType::unselected;
        if (chosen)
            selectPagesIndex = index;
        radio->reloadData();
    }
    // The range can be typed only while Custom is chosen. The text is kept when another radio is
    // clicked and is there again on return.
    customInput->properties()->isDisabled = sender != customPageButton;
    customInput->reloadData();
    if (sender == customPageButton)
        customInput->setFocus();
}

// Turns selectPagesIndex into page indexes. The set keeps them in ascending order and drops
// duplicates, so a page named twice in a range is extracted once.
std::set<uint64_t> ZQExtractImageWindowController::selectedPageIndexes()
{
    std::set<uint64_t> pages;
    const std::shared_ptr<TPDFDocument> pdf = document();
    const uint64_t count = pdf ? pdf->pageCount() : 0;
    switch (selectPagesIndex) {
    case 0:
    case 1:
    case 2:
        // Odd and even refer to page numbers, not indexes. With 5 pages, "all" gives 0 to 4, "odd"
        // starts at 0 and gives 0, 2, 4 (pages 1, 3, 5), and "even" starts at 1 and gives 1, 3
        // (pages 2, 4). A one-page document has no even page, so the set stays empty.
        for (uint64_t index = selectPagesIndex == 2 ? 1 : 0; index < count; index += selectPagesIndex == 0 ? 1 : 2)
            pages.insert(index);
        return pages;
    case 4: {
        // The page belongs to the preview's own document, so its index is looked up there and not
        // in document(). Both come from the same file, so the index fits either one.
        const std::shared_ptr<TPDFDocument> shown = preViewPDFView ? preViewPDFView->document() : nullptr;
        const std::shared_ptr<TPDFPage> page = shown ? preViewPDFView->currentPage() : nullptr;
        if (page) {
            const uint64_t index = shown->indexForPage(page);
            // An index past the end is treated as page not found and adds nothing.
            if (index < shown->pageCount())
                pages.insert(index);
        }
        return pages;
    }
    default:
        break;
    }
    // What is left is the custom range, number 3, which is parsed from the input's present text.
    ZQNFileAttribute& attribute = fileAttribute();
    const QList<int64_t> numbers = attribute.fetchSelectPages();
    if (numbers.isEmpty()) {
        ZQAlertTool::runModel(ZQAlertTool::Critical, invalidRangeMessage(attribute.filePath), QString(), {localized("OK")},
                              [](int) {});
        return pages;
    }
    // The parser's numbers count from one: 3 becomes index 2. Numbers below 1 are dropped before
    // the cast, since 0 minus 1 would turn into a huge unsigned index.
    for (const int64_t number : numbers)
        if (number >= 1)
            pages.insert(uint64_t(number - 1));
    return pages;
}

bool ZQExtractImageWindowController::isCustomRangeValid()
{
    return !fileAttribute().fetchSelectPages().isEmpty();
}

void ZQExtractImageWindowController::componentInputDidEndEditing(ComponentInput* inputView)
{
    // The range is parsed only when the custom input itself ends editing while Custom is chosen.
    // This is an early warning; selectedPageIndexes parses the text again when Extract is clicked.
    if (inputView != customInput || selectPagesIndex != 3 || isCustomRangeValid())
        return;
    const std::shared_ptr<TPDFDocument> shown = preViewPDFView ? preViewPDFView->document() : nullptr;
    ZQAlertTool::runModel(ZQAlertTool::Critical,
                          invalidRangeMessage(shown ? shown->documentURL().value_or(QString()) : QString()), QString(),
                          {localized("OK")}, [](int) {});
}

void ZQExtractImageWindowController::componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination)
{
    const std::shared_ptr<TPDFDocument> shown = preViewPDFView ? preViewPDFView->document() : nullptr;
    // The pagination counts from one. The test for a negative index comes before the unsigned
    // cast, which would otherwise turn -1 into a very large number.
    const int64_t index = pagination->properties()->currentIndex - 1;
    if (shown && index >= 0 && uint64_t(index) < shown->pageCount())
        preViewPDFView->goToPageIndex(index, false);
}

// The way back from the preview to the pagination, so that scrolling and paging show the same
// place: page index 4 appears there as 5.
void ZQExtractImageWindowController::pageChangeNotification()
{
    const std::shared_ptr<TPDFDocument> shown = preViewPDFView->document();
    const std::shared_ptr<TPDFPage> page = shown ? preViewPDFView->currentPage() : nullptr;
    const uint64_t index = page ? shown->indexForPage(page) : UINT64_MAX;
    if (index >= shown->pageCount())
        return;
    paginationView->properties()->currentIndex = int64_t(index) + 1;
    paginationView->reloadData();
}

// The number goes behind the whole name, extension included: "a.b" becomes "a.b(1)", then
// "a.b(2)". Nothing is reserved, so the answer holds only until something else creates that path.
QString ZQExtractImageWindowController::uniqueSavePath(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path;
    for (int64_t n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1(%2)").arg(path).arg(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool ZQExtractImageWindowController::createFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    // The result of mkpath is not needed, because the isDir test below decides. It also turns down
    // a path where a plain file already stands.
    if (!QFileInfo::exists(path))
        QDir().mkpath(path);
    return QFileInfo(path).isDir();
}

void ZQExtractImageWindowController::extractImageButton_Action()
{
    // The button was made to keep its pressed look, so it is put back first, before any of the
    // early returns.
    extractImageButton->properties()->state = ComponentState::normal;
    extractImageButton->reloadData();
    const std::set<uint64_t> pages = selectedPageIndexes();
    // A bad custom range has already been reported by selectedPageIndexes, so no second alert is
    // shown here.
    if (pages.empty())
        return;
    const std::shared_ptr<TPDFDocument> pdf = document();
    // completeBaseName cuts only the last suffix: "report.v2.pdf" proposes "report.v2_Extract
    // Images".
    const QString base = pdf ? QFileInfo(pdf->documentURL().value_or(QString())).completeBaseName() : QString();
    const QString folderName = QStringLiteral("%1_Extract Images").arg(base);
    const bool copy = documentModel && documentModel->isTemporaryDirectory;
    // saveFolder comes first. Without it a temporary copy gives no folder, so the panel is not
    // pointed at the temporary directory, and any other document offers the folder it lies in.
    const QString near = !saveFolder.isEmpty() ? saveFolder : copy ? QString() : QFileInfo(docPath).absolutePath();
    // Only the name is kept from the free path, as the directory is passed separately. With no
    // folder known there is nothing to check against and the plain name is proposed.
    const QString proposed = near.isEmpty() ? folderName : QFileInfo(uniqueSavePath(QDir(near).filePath(folderName))).fileName();
    QPointer<ZQExtractImageWindowController> self = this;
    ZQPanelSheets::showSavePanel(
        window(),
        [proposed, near](orlo::FilePanelRequest& request) {
            request.message = localized("Save as PDF");
            request.nameFieldValue = proposed;
            request.directory = near;
        },
        [self, pages](int response, const std::optional<QString>& path) {
            if (!self || response != ZQPanelSheets::kResponseOK || !path)
                return;
            // Never into something that is already there: the pictures go into a folder of their own.
            const QString folder = uniqueSavePath(*path);
            self->showMaskView();
            // extractImages runs on this thread and blocks it. The zero timer returns to the event
            // loop first, which gives the mask a chance to be painted; called directly, the work
            // would start before that.
            QTimer::singleShot(0, self, [self, folder, pages] {
                if (self)
                    self->extractImages(folder, pages);
            });
        });
}

void ZQExtractImageWindowController::showMaskView()
{
    QWidget* host = window();
    // One mask is made and reused for later tries. It is fitted again each time because the window
    // may have changed size.
    if (!m_maskView)
        m_maskView = new ZQBookletMaskView(host->size(), host);
    m_maskView->setParent(host);
    m_maskView->setGeometry(QRect(QPoint(0, 0), host->size()));
    // show() has to come after setParent(), since a widget becomes invisible when its parent
    // changes.
    m_maskView->show();
    m_maskView->raise();
}

uint64_t ZQExtractImageWindowController::extractImages(const QString& folderPath, const std::set<uint64_t>& pageIndexes)
{
    // Noted before createFolder, after which the folder exists either way. It decides whether a
    // failed run may remove the folder.
    const bool made = !QFileInfo::exists(folderPath);
    if (!createFolder(folderPath)) {
        failExtraction("The folder for the images could not be created.");
        return 0;
    }
    // The extraction works on a freshly opened document, apart from the one in the preview.
    m_pdfConverter.document = openDocument();
    uint64_t written = 0;
    if (m_pdfConverter.document) {
        const PDFConvertObject& converter = m_pdfConverter;
        // The extractor asks back for the name of each image, and the converter builds it from the
        // page and image index; the third number is not used.
        written = m_pdfConverter.document->extractImageFromPages(
            pageIndexes, folderPath, [&converter](int64_t pageIndex, int64_t imageIndex, int64_t) {
                return std::optional<QString>(converter.imageFileName(pageIndex, imageIndex));
            });
    }
    // The delegate is told of the end before the result is judged, so it also hears about runs
    // that wrote nothing.
    if (m_pdfConverter.delegate)
        m_pdfConverter.delegate->PDFConvertObjectDidEndConversion(m_pdfConverter, std::nullopt);
    if (written == 0) {
        // Nothing is left behind: the folder made for the pictures goes again while empty.
        if (made)
            QDir().rmdir(folderPath);
        failExtraction(m_pdfConverter.document ? "No images were extracted from the chosen pages."
                                               : "The document could not be opened.");
        return 0;
    }
    finishExtraction(folderPath, written);
    return written;
}

// The mask has to go before the alert, because the sheet stays open and must be usable again.
void ZQExtractImageWindowController::failExtraction(const char* message)
{
    if (m_maskView)
        m_maskView->hide();
    ZQAlertTool::runModel(ZQAlertTool::Critical, localized(message), QString(), {localized("OK")}, [](int) {});
}

// The order matters to callers: the temporary copy is removed and the sheet ended before
// revealFolder and extractionFinished run, so both find the sheet's own work done.
void ZQExtractImageWindowController::finishExtraction(const QString& folderPath, uint64_t written)
{
    if (m_maskView)
        m_maskView->hide();
    removeTemporaryDocument();
    endOwnSheet();
    if (revealFolder)
        revealFolder(folderPath);
    if (extractionFinished)
        extractionFinished(folderPath, written);
}

void ZQExtractImageWindowController::cancleButton_Action()
{
    removeTemporaryDocument();
    endOwnSheet();
}

// Deletes the temporary copy behind docPath when the sheet ends by success or Cancel. A failed
// extraction does not come here, as another try still needs the file.
void ZQExtractImageWindowController::removeTemporaryDocument()
{
    if (!documentModel || !documentModel->isTemporaryDirectory || !documentModel->_documentURL)
        return;
    const QFileInfo copy(*documentModel->_documentURL);
    // Both paths are cleaned so that they can be compared as text, without differences from
    // doubled slashes or "..".
    const QString temporary = QDir::cleanPath(ZQDataManager::tempFolderURL(true).toLocalFile());
    const QString folder = QDir::cleanPath(copy.absolutePath());
    // Only a copy the app made in its temporary folder (or a private folder right in it) goes.
    const bool own = folder == temporary || QDir::cleanPath(QFileInfo(folder).absolutePath()) == temporary;
    if (!own || !copy.isFile())
        return;
    QFile::remove(copy.absoluteFilePath());
    // The private folder goes only if it is empty by now; the shared temporary folder itself is
    // never removed here.
    if (folder != temporary)
        QDir().rmdir(folder);
}
