/*
 * Drives a conversion dialog: a preview on the left, the options from makeSettingView on the
 * right, and the run started by Convert. The chosen pages are rebuilt inside the preview's own
 * document, and that document is written to a working copy which the operation reads. A run goes
 * from the delay timer through beginConversion, the resource check, prepareConversion and the
 * folder panel to convertIntoFolder, which hands the operation to a pool thread; finishConversion
 * cleans up and reports. Answers that arrive later go through a QPointer, because the dialog may
 * be closed meanwhile.
 */
#include "convert/ZQConvertBaseWindowController.h"

#include "conversion/ZQConversionLibrary.h"
#include "conversion/ZQPDFConvertManager.h"
#include "convert/settings/ZQConvertPageRangeSettingItemView.h"
#include "document/TPDFDocument.h"
#include "feedback/ComponentProgressWindowController.h"
#include "inputs/ComponentProgressProperty.h"
#include "ocr/engine/ZQOCRLanguages.h"
#include "page/TPDFPage.h"
#include "platform/DocumentController.h"
#include "preferences/SettingsManager.h"
#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQTools.h"
#include "view/TPDFView.h"
#include "widgets/ZQPreViews.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include <charconv>
#include <set>

namespace {

// Starting the timer again restarts the wait: presses at 0 and 200 ms give one conversion, at 500
// ms.
constexpr int kConvertDelayMs = 300;
const QString kOutOfRange = QStringLiteral("Invalid page range or the page number is out of range. Please try again.");

// A decimal number of the text, none when it does not fit.
std::optional<int64_t> parseNumber(QStringView text)
{
    const QByteArray digits = text.toLatin1();
    int64_t value = 0;
    // The whole text must be used up: "12a" stops at the "a", so end falls short and there is no
    // number. A value too large for int64_t sets error.
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    if (digits.isEmpty() || error != std::errc() || end != digits.constData() + digits.size())
        return std::nullopt;
    return value;
}

void setOwnerOnly(const QString& folder)
{
    // On a folder the execute right is what lets the owner reach the files inside. Group and
    // others get no rights where the platform honours these permissions.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace

ZQConvertBaseWindowController::ZQConvertBaseWindowController(QObject* parent)
    : ZQNBaseWindowController(parent), m_convertTimer(new QTimer(this))
{
    m_convertTimer->setSingleShot(true);
    m_convertTimer->setInterval(kConvertDelayMs);
    connect(m_convertTimer, &QTimer::timeout, this, &ZQConvertBaseWindowController::performConvertButtonAction);
    // These function members are defaults that can be replaced by assignment. They are called
    // without a test for empty, unlike batchAction and conversionFinished, so a replacement must
    // be callable.
    checkResources = [](const Types& types, CheckCompletion completion) {
        ZQResourceDownloadManager::checkResources(types, std::move(completion));
    };
    downloadResources = [](const Types& types, QWidget* window, std::function<void()> done) {
        ZQResourceDownloadManager::downloadAfterDelay(types, window, std::move(done));
    };
    chooseOutputFolder = [](QWidget* window, const QString& start, std::function<void(const std::optional<QString>&)> chosen) {
        // A sheet of the dialog, not a panel of its own with a nested event loop.
        orlo::FilePanelRequest request;
        request.chooseDirectories = true;
        request.directory = start;
        request.window = window;
        // The callback is captured by value because the panel may answer after this function has
        // returned. A dismissed panel and an empty list both arrive as no folder.
        orlo::DocumentController::shared().prompts().runOpenPanel(request, [chosen](const std::optional<QStringList>& folders) {
            chosen(folders && !folders->isEmpty() ? std::optional<QString>(folders->first()) : std::nullopt);
        });
    };
    // exec() returns only once the box is answered, so the caller's next step waits for the user.
    showWarning = [this](const QString& message) {
        QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::NoButton, window());
        box.addButton(appLocalizedString(QStringLiteral("OK")), QMessageBox::AcceptRole);
        box.exec();
    };
    showFailure = [this](const std::optional<ZQConvertError>& error) { showConversionFailureAlert(window(), error); };
    // Attached to the parent window and not to the dialog, since finishConversion ends the dialog
    // before it shows this alert.
    showCompleted = [this](const QString& output, const QList<int64_t>& skippedPages) {
        showConversionCompletedAlert(parentWindow ? parentWindow.data() : nullptr, output, skippedPages);
    };
    revealFile = [](const QString& path) { ZQTools::viewFileAt(path); };
}

ZQConvertBaseWindowController::~ZQConvertBaseWindowController()
{
    // Closed without converting: the working copy goes too, and the opener's copy of an unsaved
    // document when the tab goes with the sheet still up.
    removeWorkingCopy();
    removeTemporaryFiles();
    // Set from convertIntoFolder until finishConversion; a dialog destroyed in between gives its
    // hold on the library back here.
    if (m_holding)
        unholdConversionLibrary();
}

QWidget* ZQConvertBaseWindowController::loadWindow()
{
    QWidget* window = ZQNBaseWindowController::loadWindow();
    window->resize(880, 600);
    return window;
}

// --- building ---------------------------------------------------------------------------------------

void ZQConvertBaseWindowController::initContentView()
{
    auto* base = qobject_cast<ZQBaseWindow*>(window());
    // A ZQBaseWindow keeps its widgets in a content view; another kind of window takes them
    // directly.
    QWidget* content = base && base->contentView() ? base->contentView() : window();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_titleLabel = new QLabel(content);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-m-medium")));
    column->addWidget(m_titleLabel);
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(16);
    m_leftBox = new QFrame(content);
    m_leftBox->setObjectName(QStringLiteral("leftBox"));
    m_leftBox->setFrameShape(QFrame::Box);
    m_leftBox->setLineWidth(1);
    auto* left = new QVBoxLayout(m_leftBox);
    left->setContentsMargins(0, 0, 0, 0);
    m_pdfPreView = new ZQNPreView(m_leftBox);
    m_pdfPreView->contentInset = {6, 6, 16, 6};
    m_pdfPreView->applyContentInset();
    left->addWidget(m_pdfPreView);
    boxes->addWidget(m_leftBox, 1);
    m_rightBox = new QFrame(content);
    m_rightBox->setObjectName(QStringLiteral("rightBox"));
    m_rightBox->setFixedWidth(320);
    auto* right = new QVBoxLayout(m_rightBox);
    right->setContentsMargins(0, 0, 0, 0);
    m_rightScrollView = new QScrollArea(m_rightBox);
    m_rightScrollView->setFrameShape(QFrame::NoFrame);
    // The options view follows the width of the scroll area, which goes with the horizontal scroll
    // bar being switched off: taller content scrolls, wider content does not.
    m_rightScrollView->setWidgetResizable(true);
    m_rightScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rightScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    right->addWidget(m_rightScrollView);
    boxes->addWidget(m_rightBox, 0, Qt::AlignTop);
    column->addLayout(boxes, 1);

    // The options view may be null. The preview and the buttons still work then, so later uses of
    // m_settingView test it first.
    m_settingView = makeSettingView();
    if (m_settingView) {
        m_rightScrollView->setWidget(m_settingView);
        m_settingView->setCurrentLanguage(ZQTools::getLanguageType());
        // The view's callbacks hold only this weak pointer, so one that fires after the controller
        // has gone does nothing.
        QPointer<ZQConvertBaseWindowController> weak = this;
        m_settingView->pageRangeDidChange = [weak](ZQPageRange range) {
            if (!weak)
                return;
            // Stored before the preview is rebuilt. A fixed range needs no text and shows at once;
            // the custom range waits until its text has been entered.
            weak->pageRange = range;
            if (range != ZQPageRange::custom)
                weak->updatePreview(range, QString());
            weak->updateConvertButtonState();
        };
        // Convert follows the typed range as it is typed; the preview waits for the end of the edit.
        m_settingView->pageRangeTextDidChange = [weak](const QString& text) {
            if (!weak)
                return;
            weak->pageRangeString = text;
            weak->updateConvertButtonState();
        };
        m_settingView->pageRangeDidInputFinishCallback = [weak](const QString& text) {
            if (weak)
                weak->pageRangeInputFinished(text);
        };
        // OCR settings take part in updateConvertButtonState, so this callback and the next two
        // each end by working out the button again.
        m_settingView->ocrSwitchCallback = [weak](bool on) {
            if (!weak)
                return;
            weak->m_settingView->updateOCRAreaHeight(on, true);
            weak->updateConvertButtonState();
        };
        m_settingView->autoSwitchCallback = [weak](bool) {
            if (weak)
                weak->updateConvertButtonState();
        };
        m_settingView->languagesDidChange = [weak](const QStringList&) {
            if (weak)
                weak->updateConvertButtonState();
        };
    }

    auto* buttons = new QHBoxLayout;
    m_batchButton = new QPushButton(content);
    m_batchButton->setObjectName(QStringLiteral("batchButton"));
    m_batchButton->setFixedSize(70, 32);
    m_cancelButton = new QPushButton(content);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setShortcut(QKeySequence(Qt::Key_Escape));
    m_convertButton = new QPushButton(content);
    m_convertButton->setObjectName(QStringLiteral("convertButton"));
    m_convertButton->setDefault(true);
    buttons->addWidget(m_batchButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_convertButton);
    column->addLayout(buttons);
    connect(m_convertButton, &QPushButton::clicked, this, &ZQConvertBaseWindowController::convertButtonAction);
    connect(m_cancelButton, &QPushButton::clicked, this, &ZQConvertBaseWindowController::cancelButtonAction);
    connect(m_batchButton, &QPushButton::clicked, this, &ZQConvertBaseWindowController::batchButtonAction);
    // Decided once, here: batchAction has to be set before the content is built for the button to
    // appear.
    m_batchButton->setVisible(bool(batchAction));
}

void ZQConvertBaseWindowController::setRightBoxHeight(int height)
{
    if (m_rightBox)
        m_rightBox->setFixedHeight(height);
}

void ZQConvertBaseWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    // Without a model or a file path the preview stays empty, and the page count given to the
    // options below is 0.
    if (documentModel && documentModel->_documentURL) {
        m_pdfPreView->pdfPreView()->setDocument(*documentModel->_documentURL, documentModel->password());
        m_pdfPreView->pdfPreView()->pdfView()->goToPageIndex(documentModel->currentIndex, false);
    }
    // Read after setDocument, so that the count is that of the document just opened.
    const std::shared_ptr<TPDFDocument> shown = m_pdfPreView->pdfPreView()->pdfView()->document();
    if (m_settingView)
        m_settingView->setPageCount(shown ? int64_t(shown->pageCount()) : 0);
    m_pdfPreView->reloadPagination();
    updateViewColors();
    updateConvertButtonState();
}

void ZQConvertBaseWindowController::updateUILanguage()
{
    // Does nothing until initContentView has made the buttons, so a language change may arrive
    // earlier.
    if (!m_convertButton)
        return;
    m_batchButton->setText(appLocalizedString(QStringLiteral("Batch")));
    m_cancelButton->setText(appLocalizedString(QStringLiteral("Cancel")));
    m_convertButton->setText(appLocalizedString(QStringLiteral("Convert")));
}

void ZQConvertBaseWindowController::updateViewColors()
{
    const ComponentLibrary* library = ComponentLibrary::shared();
    QPalette title = m_titleLabel->palette();
    title.setColor(QPalette::WindowText, library->getComponentColorFromKey(QStringLiteral("colorText/1")));
    m_titleLabel->setPalette(title);
    // The "#leftBox" selector keeps the border off the frame's child widgets. A theme without the
    // radius key gives 0, hence square corners.
    m_leftBox->setStyleSheet(QStringLiteral("#leftBox { border: 1px solid %1; border-radius: %2px; }")
                                 .arg(library->getComponentColorFromKey(QStringLiteral("colorBorder/4")).name(),
                                      QString::number(library->getComponentValueFromKey(QStringLiteral("radius/m"))
                                                          .value_or(QJsonValue(0))
                                                          .toInt())));
    if (m_settingView)
        m_settingView->updateTitleColors();
}

// --- actions -----------------------------------------------------------------------------------------

void ZQConvertBaseWindowController::convertButtonAction()
{
    // Presses within the delay start one conversion.
    m_convertTimer->start();
}

bool ZQConvertBaseWindowController::isConvertPending() const
{
    // True from a press until the delay runs out or endDialog stops the timer.
    return m_convertTimer->isActive();
}

void ZQConvertBaseWindowController::performConvertButtonAction()
{
    beginConversion();
}

void ZQConvertBaseWindowController::endDialog()
{
    // Stopped first, so a press made just before closing does not start a conversion from a closed
    // dialog.
    m_convertTimer->stop();
    removeWorkingCopy();
    // Without a parent window there is no sheet to end, and only the timer and the working copy
    // are dealt with.
    if (parentWindow)
        endOwnSheet();
}

void ZQConvertBaseWindowController::cancelButtonAction()
{
    removeTemporaryFiles();
    endDialog();
}

void ZQConvertBaseWindowController::batchButtonAction()
{
    switchToBatch();
}

void ZQConvertBaseWindowController::switchToBatch()
{
    // The clean-up and the end of the sheet come before batchAction, so the batch side starts with
    // this dialog already dismissed.
    removeTemporaryFiles();
    endDialog();
    if (batchAction)
        batchAction();
}

// --- pages -------------------------------------------------------------------------------------------

QList<int64_t> ZQConvertBaseWindowController::pageNumbers(const QString& text, int64_t maxPage)
{
    // Parsing is all or nothing: one bad part empties the whole result, which callers read as an
    // invalid range. With maxPage 10, "1,3-5" gives 1, 3, 4, 5, while "3-5,4" gives nothing
    // because page 4 repeats.
    if (text.isEmpty())
        return {};
    // isDigit() also accepts digits of other scripts, so the test below 128 limits them to ASCII.
    // Spaces are refused as well.
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(',') && c != QLatin1Char('-'))
            return {};
    QList<int64_t> pages;
    std::set<int64_t> seen;
    const auto add = [&](int64_t page) {
        // insert() reports false for a page already seen, so a duplicate is refused just like a
        // page out of range.
        if (page < 1 || page > maxPage || !seen.insert(page).second)
            return false;
        pages << page;
        return true;
    };
    // split() keeps empty parts: "1," has a second, empty one, which parseNumber refuses.
    for (QStringView part : QStringView(text).split(QLatin1Char(','))) {
        const QList<QStringView> pieces = part.split(QLatin1Char('-'));
        if (pieces.size() == 1) {
            const std::optional<int64_t> page = parseNumber(pieces[0]);
            if (!page || !add(*page))
                return {};
        } else if (pieces.size() == 2) {
            const std::optional<int64_t> from = parseNumber(pieces[0]);
            const std::optional<int64_t> to = parseNumber(pieces[1]);
            // A range has to rise, so "3-3" and "5-2" are refused. An open end such as "5-" leaves
            // an empty piece, which has no number.
            if (!from || !to || *from >= *to || *to > maxPage || *from < 1)
                return {};
            for (int64_t page = *from; page <= *to; ++page)
                if (!add(page))
                    return {};
        } else {
            // More than one dash in a part, as in "1-2-3".
            return {};
        }
    }
    return pages;
}

QList<int64_t> ZQConvertBaseWindowController::pageNumbers(const QString& text) const
{
    // Counted on the model's document and not on the preview, which may already be cut down: with
    // two pages showing, page 5 of the full document can still be typed.
    return pageNumbers(text, documentModel ? int64_t(documentModel->pageCount()) : 0);
}

std::optional<QList<std::shared_ptr<TPDFPage>>> ZQConvertBaseWindowController::selectedPages(ZQPageRange range,
                                                                                            const QString& rangeString)
{
    // No document, or one without pages, gives nullopt; a range that selects nothing, such as the
    // even pages of a single-page document, gives an empty list. updatePreview refuses both.
    const std::shared_ptr<TPDFDocument> document = documentModel ? documentModel->document() : nullptr;
    const int64_t count = document ? int64_t(document->pageCount()) : 0;
    if (count <= 0)
        return std::nullopt;
    QList<int64_t> indexes;
    switch (range) {
    case ZQPageRange::allPages:
    case ZQPageRange::oddPages:
    case ZQPageRange::evenPages: {
        // Indexes count from zero, so even pages start at index 1: of five pages, indexes 1 and 3
        // are taken, which are pages 2 and 4.
        const int64_t first = range == ZQPageRange::evenPages ? 1 : 0;
        const int64_t step = range == ZQPageRange::allPages ? 1 : 2;
        for (int64_t index = first; index < count; index += step)
            indexes << index;
        break;
    }
    case ZQPageRange::custom:
        // Typed numbers start at 1 and indexes at 0. The typed order is kept, so "5,2" yields page
        // 5 before page 2.
        for (int64_t page : pageNumbers(rangeString))
            indexes << page - 1;
        break;
    case ZQPageRange::currentPage:
        // The tab's current page, whatever the preview shows now.
        if (documentModel->currentIndex >= 0 && documentModel->currentIndex < count)
            indexes << documentModel->currentIndex;
        break;
    default:
        break;
    }
    QList<std::shared_ptr<TPDFPage>> pages;
    // An index for which the document returns no page is passed over, so the result can be shorter
    // than the selection.
    for (int64_t index : indexes)
        if (const std::shared_ptr<TPDFPage> page = document->pageAtIndex(uint64_t(index)))
            pages << page;
    return pages;
}

bool ZQConvertBaseWindowController::updatePreview(ZQPageRange range, const QString& rangeString)
{
    // The new pages are collected before the shown ones are removed, so a refused range leaves the
    // preview as it was.
    const auto pages = selectedPages(range, rangeString);
    TPDFView* view = m_pdfPreView->pdfPreView()->pdfView();
    const std::shared_ptr<TPDFDocument> shown = view->document();
    if (!pages || pages->isEmpty() || !shown) {
        showWarning(appLocalizedString(kOutOfRange));
        return false;
    }
    std::set<uint64_t> all;
    for (uint64_t index = 0; index < shown->pageCount(); ++index)
        all.insert(index);
    // The preview's document is emptied and refilled from the model's. Since writeWorkingCopy
    // writes this same document, what the preview shows is also what gets converted.
    shown->removePageAtIndexSet(all);
    // The count grows with each insertion, so every page lands at the end and the order of the
    // selection is kept.
    for (const std::shared_ptr<TPDFPage>& page : *pages)
        shown->insertPageObject(page, shown->pageCount());
    view->layoutDocumentView();
    view->setNeedsDisplayForVisiblePages();
    view->goToFirstPage();
    // The number of pages has changed, so the pagination is rebuilt after the new layout.
    m_pdfPreView->reloadPagination();
    return true;
}

void ZQConvertBaseWindowController::pageRangeInputFinished(const QString& text)
{
    pageRangeString = text;
    // Valid text goes to the preview; refused text is reported and the field emptied. The refused
    // text yields no pages, so with the custom range in force Convert ends up disabled below.
    if (!pageNumbers(text).isEmpty()) {
        updatePreview(ZQPageRange::custom, text);
    } else {
        showWarning(appLocalizedString(QStringLiteral("Invalid page range")));
        if (m_settingView && m_settingView->pageRangeItemView())
            m_settingView->pageRangeItemView()->setText(QString());
    }
    // The edit can end while another range is in force. The preview is then rebuilt for that
    // range, replacing the custom pages it may just have been given.
    if (pageRange != ZQPageRange::custom)
        updatePreview(pageRange, QString());
    updateConvertButtonState();
}

void ZQConvertBaseWindowController::updateConvertButtonState()
{
    if (!m_convertButton)
        return;
    // A custom range must name at least one valid page; the fixed ranges need no text.
    bool disabled = pageRange == ZQPageRange::custom && pageNumbers(pageRangeString).isEmpty();
    if (m_settingView && m_settingView->ocrItemController()) {
        const std::shared_ptr<ZQOCRLanguageModel> model = m_settingView->ocrItemController()->model();
        // With OCR on and automatic detection off, at least one language has to be chosen.
        if (model->allowOCR && !model->autoDetect && model->languageCodes.isEmpty())
            disabled = true;
    }
    m_convertButton->setEnabled(!disabled);
}

// --- the working copy -----------------------------------------------------------------------------------

QString ZQConvertBaseWindowController::workingFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QString folder = QDir(data).filePath(QStringLiteral("Convert"));
    // mkpath() also succeeds when the folder exists, so this can run on each call; the permissions
    // are set again each time too.
    QDir().mkpath(folder);
    setOwnerOnly(folder);
    return folder;
}

QString ZQConvertBaseWindowController::temporaryCopyPath()
{
    // The name is made once and then kept, so writing, converting and removing all address the
    // same file. "report.pdf" becomes "report-", twelve hexadecimal digits and ".pdf".
    if (m_copyName.isEmpty()) {
        const std::shared_ptr<TPDFDocument> shown =
            m_pdfPreView ? m_pdfPreView->pdfPreView()->pdfView()->document() : nullptr;
        const std::optional<QString> url = shown ? shown->documentURL() : std::nullopt;
        const QString base = url && !url->isEmpty() ? QFileInfo(*url).completeBaseName() : QStringLiteral("convert");
        // Two dialogs on two files of one name keep apart.
        m_copyName = base + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".pdf");
    }
    return QDir(workingFolder()).filePath(m_copyName);
}

QList<int64_t> ZQConvertBaseWindowController::writeWorkingCopy()
{
    const QString path = temporaryCopyPath();
    // QFile::copy does not overwrite, so a copy left from the previous step has to go first.
    QFile::remove(path);
    const std::shared_ptr<TPDFDocument> shown = m_pdfPreView->pdfPreView()->pdfView()->document();
    // While the preview shows its unencrypted file as it is, the copy is that file, copied: written
    // anew page by page, a long manual takes seconds, twice before the folder panel shows.
    const std::optional<QString> file = shown ? shown->documentURL() : std::nullopt;
    const bool asItIs = shown && file && !shown->isEncrypted() && !shown->isModified() && !shown->isOldModified();
    // The plain copy is tried only if asItIs holds; when it does not hold or the copy fails, the
    // document is written out through writeDecryptToURL.
    const bool written = shown && ((asItIs && QFile::copy(*file, path)) ||
                                   shown->writeDecryptToURL(path, SettingsManager::sharedInstance().embedFonts));
    // The numbers refer to the working copy, not the original: with original pages 5 and 9
    // selected the list is 1, 2. An empty list tells the caller that nothing was written.
    QList<int64_t> pages;
    if (written) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        for (int64_t page = 1; page <= int64_t(shown->pageCount()); ++page)
            pages << page;
    }
    return pages;
}

void ZQConvertBaseWindowController::removeWorkingCopy()
{
    // Without a name no copy was written, and workingFolder is not called, which would create the
    // folder. The name stays for the next attempt.
    if (!m_copyName.isEmpty())
        QFile::remove(QDir(workingFolder()).filePath(m_copyName));
}

void ZQConvertBaseWindowController::removeTemporaryFiles()
{
    // The opener's own copy of a document with unsaved changes, in a folder of its own.
    if (!documentModel || !documentModel->isTemporaryDirectory || !documentModel->_documentURL)
        return;
    const QFileInfo copy(*documentModel->_documentURL);
    // rmdir() removes only an empty folder, so one that holds other files stays. A second call
    // finds no file and does nothing.
    if (copy.isFile() && QFile::remove(copy.absoluteFilePath()))
        QDir().rmdir(copy.absolutePath());
}

// --- converting -----------------------------------------------------------------------------------------

void ZQConvertBaseWindowController::beginLoading()
{
    auto* base = qobject_cast<ZQBaseWindow*>(window());
    QWidget* content = base && base->contentView() ? base->contentView() : window();
    // A child laid over the whole content, so mouse clicks land on it and not on the controls
    // while the resources are checked.
    auto* cover = new QWidget(content);
    cover->setObjectName(QStringLiteral("loadingCover"));
    // Makes a plain QWidget paint the background given in its style sheet.
    cover->setAttribute(Qt::WA_StyledBackground);
    // A window colour with lightness below 128 counts as dark and is dimmed with black, a lighter
    // one with white.
    const bool dark = content->palette().color(QPalette::Window).lightness() < 128;
    cover->setStyleSheet(dark ? QStringLiteral("background: rgba(0, 0, 0, 128)") : QStringLiteral("background: rgba(255, 255, 255, 128)"));
    cover->setGeometry(content->rect());
    cover->show();
    cover->raise();
    m_loading = cover;
}

void ZQConvertBaseWindowController::endLoading()
{
    // Deleting a null pointer does nothing, so a call without a cover is harmless.
    delete m_loading.data();
}

void ZQConvertBaseWindowController::beginConversion()
{
    // A pending edit of the typed range ends here and is reported first.
    if (m_settingView && m_settingView->pageRangeItemView()) {
        ComponentSelect* select = m_settingView->pageRangeItemView()->pageRangeView();
        if (select->properties()->creatable && select->inputField->hasFocus())
            select->inputField->clearFocus();  // ends the edit, which reports the text
    }
    // Tested after the focus has left the field, because the end of the edit can replace
    // pageRangeString through pageRangeInputFinished.
    if (pageRange == ZQPageRange::custom && pageNumbers(pageRangeString).isEmpty())
        return;
    // A first write, before the resource check, finds out early whether the pages can be written
    // at all. prepareConversion writes the copy again for the run itself.
    if (writeWorkingCopy().isEmpty()) {
        showWarning(appLocalizedString(kOutOfRange));
        return;
    }
    // Layout resources are requested for each conversion, OCR resources only when recognition is
    // switched on.
    Types types{ZQResourceDownloadType::layout};
    if (m_settingView && m_settingView->ocrItemController() && m_settingView->ocrItemController()->model()->allowOCR)
        types << ZQResourceDownloadType::ocr;
    beginLoading();
    QPointer<ZQConvertBaseWindowController> weak = this;
    checkResources(types, [weak](const Types& missing, const std::optional<ZQResourceError>& error) {
        // A single shot with a context object runs in that object's thread, so the widgets are
        // touched there whichever thread delivers the answer, and not before the current call has
        // returned.
        QTimer::singleShot(0, weak, [weak, missing, error] {
            if (!weak)
                return;
            // The cover goes before the three outcomes, so it does not lie over the dialog during
            // a warning or a download.
            weak->endLoading();
            if (error) {
                weak->removeWorkingCopy();
                weak->showWarning(appLocalizedString(QStringLiteral("Please check your network connection and try again.")));
                return;
            }
            if (!missing.isEmpty()) {
                weak->removeWorkingCopy();
                // Once the download is done the flow starts over with the delay, so the range, the
                // copy and the resources are all checked again. The copy was removed above since
                // the download may never finish.
                weak->downloadResources(missing, weak->window(), [weak] {
                    if (weak)
                        weak->convertButtonAction();
                });
                return;
            }
            weak->prepareConversion();
        });
    });
}

void ZQConvertBaseWindowController::prepareConversion()
{
    // The page list returned here is captured by value and travels with the folder panel's answer
    // to convertIntoFolder, so it matches this copy.
    const QList<int64_t> pages = writeWorkingCopy();
    if (pages.isEmpty()) {
        showWarning(appLocalizedString(kOutOfRange));
        return;
    }
    QPointer<ZQConvertBaseWindowController> weak = this;
    QTimer::singleShot(0, this, [weak, pages] {
        if (!weak)
            return;
        weak->chooseOutputFolder(weak->window(), weak->outputFolderStart(), [weak, pages](const std::optional<QString>& folder) {
            if (!weak)
                return;
            if (!folder) {
                // Dismissed: back to the choices, and the decrypted copy does not stay behind.
                weak->removeWorkingCopy();
                return;
            }
            weak->convertIntoFolder(*folder, pages);
        });
    });
}

QString ZQConvertBaseWindowController::outputFolderStart() const
{
    // An explicit documentFolder wins. The folder of a temporary copy is not proposed: an empty
    // result leaves the panel without a starting folder.
    if (!documentFolder.isEmpty())
        return documentFolder;
    if (!documentModel || documentModel->isTemporaryDirectory || !documentModel->_documentURL)
        return {};
    return QFileInfo(*documentModel->_documentURL).absolutePath();
}

void ZQConvertBaseWindowController::convertIntoFolder(const QString& folder, const QList<int64_t>& pages)
{
    // Taken before the operation is created. The flag records the hold so that finishConversion,
    // or the destructor, gives it back.
    holdConversionLibrary();
    m_holding = true;
    const std::shared_ptr<TPDFDocument> shown = m_pdfPreView->pdfPreView()->pdfView()->document();
    const std::optional<QString> url = shown ? shown->documentURL() : std::nullopt;
    convert = makeConvert();
    convert->password = documentModel ? documentModel->password().value_or(QString()) : QString();
    convert->outputFolderPath = folder;
    // The operation reads the working copy, but the output is named after the shown document, so
    // the random part of the copy's name does not appear in it.
    convert->filePath = temporaryCopyPath();
    convert->pages = pages;
    convert->outputFileName = url ? QFileInfo(*url).completeBaseName() : QStringLiteral("convert");
    // Runs after the common fields are filled in, so configure can rely on them or change them.
    configure(*convert);

    m_progressWindow = ComponentProgressWindowController::windowController();
    m_progressWindow->configProperty();
    m_progressWindow->properties()->cancelString = appLocalizedString(QStringLiteral("Cancel"));
    m_progressWindow->reloadData();
    // Reset for each run; otherwise an earlier cancel would keep a later failure from being
    // reported.
    m_cancelRequested = false;
    m_progressWindow->setTarget(this, [this](ComponentProgressWindowController*) { cancelConversion(); });
    m_progressWindow->beginSheet(window());

    QPointer<ZQConvertBaseWindowController> weak = this;
    // The pool job shares ownership of the operation, which therefore outlives the dialog if that
    // closes during the run.
    const std::shared_ptr<ZQPDFConvert> operation = convert;
    // At least 1, so the division for the progress has no zero divisor. Page 3 of 4 gives 0.75.
    const double total = double(qMax<qsizetype>(1, pages.size()));
    ZQPDFConvert::Progress progress = [weak, total](int64_t page) {
        QTimer::singleShot(0, weak, [weak, page, total] {
            // A report may still be queued when finishConversion has already let the progress
            // window go, hence the second test.
            if (weak && weak->m_progressWindow) {
                weak->m_progressWindow->properties()->progress = double(page) / total;
                weak->m_progressWindow->reloadData();
            }
        });
    };
    ZQPDFConvert::Callback completion = [weak](bool success, const std::optional<ZQConvertError>& error) {
        QTimer::singleShot(0, weak, [weak, success, error] {
            if (weak)
                weak->finishConversion(success, error);
        });
    };
    // Started on a pool thread, so the window stays responsive while the manager handles the
    // operation. Progress and completion come back through the single shots above.
    QThreadPool::globalInstance()->start([operation, progress, completion] {
        ZQPDFConvertManager::shared().add(operation, progress, completion);
    });
}

void ZQConvertBaseWindowController::cancelConversion()
{
    // Kept because a stopped run may end with an error other than a cancel; finishConversion then
    // shows no alert either way.
    m_cancelRequested = true;
    // This dialog's run only: a conversion of another window's that runs while ours waits in
    // the queue goes on.
    if (convert)
        convert->stop();
}

void ZQConvertBaseWindowController::finishConversion(bool success, std::optional<ZQConvertError> error)
{
    if (m_progressWindow) {
        m_progressWindow->endSheet();
        // release() empties the member at once, so late progress reports skip it, while
        // deleteLater() leaves the deletion to the event loop.
        m_progressWindow.release()->deleteLater();
    }
    removeWorkingCopy();
    if (m_holding) {
        // Cleared before the release, so the destructor does not give the same hold back a second
        // time.
        m_holding = false;
        unholdConversionLibrary();
    }
    // Success is said only of an output that is there.
    if (success && !(convert && QFileInfo::exists(convert->outputFilePath))) {
        // A reported success without an output file becomes a failure that carries no error, and
        // goes on to the failure branch below.
        success = false;
        error.reset();
    }
    if (success) {
        removeTemporaryFiles();
        // The dialog ends before the alert and the file view appear. The operation and the
        // function members are still read afterwards, so ending the sheet must not destroy this
        // object at once.
        endDialog();
        showCompleted(convert->outputFilePath, convert->skippedPages);
        revealFile(convert->outputFilePath);
    } else if (!isConversionCancelled(error) && !m_cancelRequested) {
        // A cancel has removed what it wrote and is no failure: the dialog stays, with no alert.
        showFailure(error);
    }
    // Called last and for each outcome, with the corrected result; a cancelled run without output
    // reports false.
    if (conversionFinished)
        conversionFinished(success);
}

void ZQConvertBaseWindowController::configure(ZQPDFConvert& operation)
{
    const std::shared_ptr<ZQOCRLanguageModel> model =
        m_settingView && m_settingView->ocrItemController() ? m_settingView->ocrItemController()->model() : nullptr;
    // Without an OCR model, or with OCR off, the fields are reset explicitly, so no earlier
    // setting of the operation remains in force.
    if (!model || !model->allowOCR) {
        operation.isAllowOCR = false;
        operation.isAuto = false;
        operation.ocrLanguages.clear();
        return;
    }
    operation.isAllowOCR = true;
    operation.isAuto = model->autoDetect;
    operation.ocrOption = model->onlyScanedPage ? 1 : 3;
    operation.ocrLanguages.clear();
    // With automatic detection the language list stays empty, and isAuto carries the choice.
    if (!model->autoDetect) {
        operation.ocrLanguages = ZQOCRLanguages::ocrModelFamilies(model->languageCodes);
        // Chosen codes that map to no model family fall back to the automatic one, so recognition
        // with manual languages does not start with an empty list.
        if (operation.ocrLanguages.isEmpty())
            operation.ocrLanguages = {ZQOCRLanguages::kAutomaticFamily};
    }
}
