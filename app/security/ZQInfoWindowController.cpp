/*
 * Gathers a document's facts into one record and shows it in four tabbed sections, of which
 * General can be edited. reloadInfo() stores the document, builds the record and empties the
 * sections' copies; updateTabContent() then hands the record to the General, Advanced or Security
 * section when it is shown, while Font loads its own list through the font manager. Edits travel
 * back through changedAttributes() to the opener's saveAttributes callback, and the delegate hears
 * of them only after a successful save. releaseDocument() undoes what reloadInfo() set up,
 * including the unlock observer.
 */
#include "security/ZQInfoWindowController.h"

#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "signature/TPDFSignature.h"
#include "security/ZQInfoAdvancedView.h"
#include "security/ZQInfoFontManager.h"
#include "security/ZQInfoFontView.h"
#include "security/ZQInfoSecurityView.h"
#include "security/ZQSheetParts.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQLocalNumbers.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQThemeFill.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kWidth = 480;

QString localized(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

// The comparison is exact, with no tolerance: 210.0 passes, while a quotient a rounding error away
// from 210 does not and is shown with two decimals.
bool isWhole(double value)
{
    return std::floor(value) == value;
}

}  // namespace

// The pointer is never deleted, so the controller's destructor does not run during static teardown
// at exit.
ZQInfoWindowController& ZQInfoWindowController::shared()
{
    // Made on first use and kept for the app's life.
    static ZQInfoWindowController* window = new ZQInfoWindowController;
    return *window;
}

// Only the tab properties and the font manager are made here; the widgets wait for
// initContentView(). The properties therefore outlive a window that is made again, and they are
// the identities componentTabsDidSelected() compares.
ZQInfoWindowController::ZQInfoWindowController(QObject* parent)
    : ZQNBaseWindowController(parent), fontManager(std::make_shared<ZQInfoFontManager>())
{
    const auto tab = [](const char* identifier) {
        return std::make_shared<ComponentTabsProperty>(ComponentTabsType::fullUnderline, ComponentState::normal, false,
                                                       localized(identifier), QString::fromLatin1(identifier));
    };
    descriptionProperty = tab("General");
    fontProperty = tab("Font");
    advanceProperty = tab("Advanced");
    securityProperty = tab("Security");
}

ZQInfoWindowController::~ZQInfoWindowController() = default;

QString ZQInfoWindowController::formatLength(double value)
{
    // Shown to the user: the decimal point is the user's.
    if (isWhole(value))
        return localNumberText(value, 0);
    // 215.5 becomes 2155, which is whole, so one decimal is enough; 200.25 becomes 2002.5 and
    // falls through to two.
    if (isWhole(value * 10))
        return localNumberText(value, 1);
    return localNumberText(value, 2);
}

// The document's own attributes go in first, so an entry written later under the same key replaces
// them. Without a document the record holds just the two zero sizes and, if a path was given, the
// file name.
QVariantMap ZQInfoWindowController::infoDictionary(const std::shared_ptr<TPDFDocument>& document, const QString& filePath)
{
    QVariantMap info;
    if (document) {
        if (const std::optional<QMap<QString, QString>> attributes = document->documentAttributes())
            for (auto it = attributes->begin(); it != attributes->end(); ++it)
                info.insert(it.key(), it.value());
        const std::optional<QString> url = document->documentURL();
        const QString path = url.value_or(QString());
        // The dates the file gives for itself: a copied or downloaded file's own times on the
        // disk say when it came here, not when it was made.
        for (const auto& [attribute, key] : {std::pair{TPDFDocumentCreationDateAttribute, "ZQInfoCreateDateKey"},
                                             std::pair{TPDFDocumentModificationDateAttribute, "ZQInfoModifyDateKey"}}) {
            // A date that is absent or cannot be parsed leaves its key out of the record, so
            // readers must cope with a missing entry.
            const std::optional<QString> text = document->documentAttributesValueForKey(attribute);
            if (const std::optional<QDateTime> date = text ? TPDFSignature::dateFromPDFText(text->toLatin1()) : std::nullopt)
                info.insert(QString::fromLatin1(key), *date);
        }
        info.insert(QStringLiteral("Version"), QStringLiteral("%1.%2").arg(document->majorVersion()).arg(document->minorVersion()));
        const uint64_t pages = document->pageCount();
        info.insert(QStringLiteral("PageCount"), qulonglong(pages));
        // The last page that can be read gives the sizes.
        QSizeF crop, media;
        // The index runs from the count down to 1 and is lowered by one at the call, because an
        // unsigned counter tested for zero or more would never end the loop.
        for (uint64_t index = pages; index > 0; --index)
            if (const std::shared_ptr<TPDFPage> page = document->pageAtIndex(index - 1)) {
                crop = page->boundsForBox(kTPDFDisplayBoxCropBox).size();
                media = page->boundsForBox(kTPDFDisplayBoxMediaBox).size();
                break;
            }
        // The media box is scaled so that 595 by 842 units give "210 x 297 mm"; a width of 1190
        // gives 420. PageWidth and PageHeight below come from the crop box instead and stay
        // unscaled.
        info.insert(QStringLiteral("PageSize"), QStringLiteral("%1 x %2 %3")
                                                    .arg(formatLength(media.width() / 595 * 210),
                                                         formatLength(media.height() / 842 * 297), QStringLiteral("mm")));
        info.insert(QStringLiteral("PageWidth"), crop.width());
        info.insert(QStringLiteral("PageHeight"), crop.height());
        if (!path.isEmpty()) {
            // QFileInfo reports 0 for a file that does not exist, so FileSize is left out then, as
            // it is for an empty file.
            if (const qint64 size = QFileInfo(path).size(); size > 0)
                info.insert(QStringLiteral("FileSize"), double(size));
            info.insert(QStringLiteral("ZQInfoFilePathKey"), path);
        }
        // Whether the file asks for a password when opened afresh; a file that cannot be read
        // does not.
        bool openPassword = document->isLocked();
        // The shown document may already have been unlocked, and its lock state would then hide
        // that a password was needed. A second instance opened from the path answers this; without
        // a path the shown document's state has to do.
        if (!filePath.isEmpty()) {
            const std::shared_ptr<TPDFDocument> fresh = TPDFDocument::createWithURL(filePath);
            openPassword = fresh && fresh->isLocked();
        }
        info.insert(QStringLiteral("ZQInfoOpenPWKey"), openPassword);
        info.insert(QStringLiteral("Encrypted"), document->isEncrypted());
        info.insert(QStringLiteral("AllowsPrinting"), document->allowsPrinting());
        info.insert(QStringLiteral("AllowsHighPrinting"), document->allowsHighQualityPrinting());
        info.insert(QStringLiteral("AllowsCopying"), document->allowsCopying());
        info.insert(QStringLiteral("AllowsCommenting"), document->allowsCommenting());
        info.insert(QStringLiteral("ZQInfoAllowsDocumentChangesKey"), document->allowsDocumentChanges());
        info.insert(QStringLiteral("AllowsDocumentAssembly"), document->allowsDocumentAssembly());
        info.insert(QStringLiteral("AllowsFormFieldEntry"), document->allowsFormFieldEntry());
    }
    if (!filePath.isEmpty())
        info.insert(QStringLiteral("FileName"), QFileInfo(filePath).fileName());
    info.insert(QStringLiteral("PhysicalSize"), qlonglong(0));
    info.insert(QStringLiteral("LogicalSize"), qlonglong(0));
    return info;
}

// Builds the widgets without their texts: updateUILanguage() and updateUIThemeColor() supply
// titles and colours. The section views outside the scroll area get infoContendView as parent, and
// those inside are adopted by the layout of the scrolled widget.
void ZQInfoWindowController::initContentView()
{
    QWidget* host = window();
    if (auto* base = qobject_cast<ZQBaseWindow*>(host); base && base->contentView())
        host = base->contentView();
    host->setObjectName(QStringLiteral("InfoWindow"));
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(12);
    titleLabel = new QLabel(host);
    titleLabel->setContentsMargins(24, 0, 24, 0);
    typeTabs = new ComponentTabs(host);
    typeTabs->setFixedHeight(36);
    typeTabs->delegate = this;
    typeTabs->updateItemProperty({descriptionProperty, fontProperty, advanceProperty, securityProperty});
    infoContendView = new QWidget(host);
    auto* content = new QVBoxLayout(infoContendView);
    content->setContentsMargins(0, 0, 0, 0);
    infoScrollView = new QScrollArea(infoContendView);
    infoScrollView->setFrameShape(QFrame::NoFrame);
    infoScrollView->setWidgetResizable(true);
    infoScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    descriptionView = new ZQInfoDescriptionView;
    descriptionView->delegate = this;
    advancedView = new ZQInfoAdvancedView;
    // General and Advanced take turns in the scroll view, inside a margin of their own.
    auto* scrolled = new QWidget;
    auto* scrolledLayout = new QVBoxLayout(scrolled);
    scrolledLayout->setContentsMargins(24, 0, 24, 0);
    scrolledLayout->addWidget(descriptionView);
    scrolledLayout->addWidget(advancedView);
    infoScrollView->setWidget(scrolled);
    fontView = new ZQInfoFontView(infoContendView);
    securityView = new ZQInfoSecurityView(infoContendView);
    content->addWidget(infoScrollView);
    content->addWidget(fontView);
    content->addWidget(securityView);
    cancelButton = ZQSheetParts::makeButton(host, componentButtonType::default_, 72);
    doneButton = ZQSheetParts::makeButton(host, componentButtonType::primary, 72);
    // Escape stands for Cancel and Return for the done button.
    cancelButton->setKeyEquivalent(QStringLiteral("\x1b"));
    doneButton->setKeyEquivalent(QStringLiteral("\r"));
    QPointer<ZQInfoWindowController> self = this;
    cancelButton->setTarget(this, [self](ComponentButton*) {
        if (self)
            self->cancelButtonAction();
    });
    doneButton->setTarget(this, [self](ComponentButton*) {
        if (self)
            self->continueButtonAction();
    });
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(24, 0, 24, 0);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(doneButton);
    layout->addWidget(titleLabel);
    layout->addWidget(typeTabs);
    layout->addWidget(infoContendView, 1);
    layout->addLayout(buttons);
}

void ZQInfoWindowController::updateUILanguage()
{
    // titleLabel is the first widget initContentView() makes, so a null one means there is nothing
    // to translate yet.
    if (!titleLabel)
        return;
    window()->setWindowTitle(localized("File Information"));
    titleLabel->setText(localized("File Information"));
    // The titles live in the shared properties, so the tabs need the reloadData() that follows to
    // show them.
    for (const auto& [tab, key] : {std::pair{descriptionProperty, "General"}, std::pair{fontProperty, "Font"},
                                   std::pair{advanceProperty, "Advanced"}, std::pair{securityProperty, "Security"}})
        tab->title = localized(key);
    typeTabs->reloadData();
    cancelButton->properties()->buttonText = localized("Cancel");
    cancelButton->configProperty(true);
    updateDoneButtonTitle();
    descriptionView->setupLabels();
    advancedView->setupLabels();
    securityView->setupLabels();
}

void ZQInfoWindowController::updateUIThemeColor()
{
    if (!titleLabel)
        return;
    fillWithThemeColor(window(), QStringLiteral("colorBg/popup"));
    styleThemeLabel(titleLabel, "mac/body-m-medium", "colorText/1");
    descriptionView->setupLabels();
    advancedView->setupLabels();
    securityView->setupLabels();
    // The font view has no setupLabels(), so its rows are renewed through reloadData().
    fontView->reloadData();
}

// The button saves on General alone, hence "OK" there and "Close" on the other sections.
void ZQInfoWindowController::updateDoneButtonTitle()
{
    if (!doneButton)
        return;
    doneButton->properties()->buttonText = localized(typeIndex == general ? "OK" : "Close");
    doneButton->configProperty(true);
}

// The raw pointer is handed out by delegate() only while the token lives. An empty weak_ptr counts
// as expired, so a delegate set with one is never told anything.
void ZQInfoWindowController::setDelegate(ZQInfoWindowControllerDelegate* delegate, std::weak_ptr<bool> alive)
{
    m_delegate = delegate;
    m_delegateAlive = std::move(alive);
}

void ZQInfoWindowController::registerObservers()
{
    // Each reloadInfo() call comes through here, and a second registration would be pointless: the
    // callback reads the current document from the member, not from a capture.
    if (m_unlockObserver)
        return;
    m_unlockObserver = std::make_unique<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFDocumentDidUnlockNotification), nullptr, [this](const orlo::Notification& n) {
            // Unlocks of other documents are ignored. The arguments are references to the members
            // themselves, so reloadInfo() must not clear either member before it has used them.
            if (tPDFDocument && n.object == tPDFDocument.get())
                reloadInfo(tPDFDocument, m_filePath);
        }));
}

void ZQInfoWindowController::reloadInfo(const std::shared_ptr<TPDFDocument>& document, const QString& filePath)
{
    // The sections are dereferenced further down, so the window that holds them has to be asked
    // for first.
    window();
    registerObservers();
    m_filePath = filePath;
    tPDFDocument = document;
    info = infoDictionary(document, filePath);
    fontManager->clear();
    m_fontsLoaded = false;
    if (m_waiting) {
        m_waiting->deleteLater();
        m_waiting = nullptr;
    }
    // With its copy gone, a section differs from the new record even if the contents are equal, so
    // updateTabContent() is sure to refill it.
    descriptionView->info.reset();
    advancedView->info.reset();
    securityView->info.reset();
    updateTabContent();
}

// Dropping the observer token lets the next reloadInfo() register afresh. The opener has to set
// its callback and delegate again for the next document, since both are cleared here.
void ZQInfoWindowController::releaseDocument()
{
    tPDFDocument.reset();
    info.reset();
    fontManager->clear();
    m_fontsLoaded = false;
    saveAttributes = nullptr;
    m_delegate = nullptr;
    m_delegateAlive.reset();
    m_filePath.clear();
    m_unlockObserver.reset();
}

void ZQInfoWindowController::selectSection(int index)
{
    // An index outside the four sections is ignored and the current section stays.
    if (index < general || index > security)
        return;
    typeIndex = index;
    updateTabContent();
}

void ZQInfoWindowController::componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty> tab)
{
    // The order must follow the Section enum, because the position found is passed on as the
    // section: advanceProperty at position 2 selects advanced. A tab that is not listed changes
    // nothing.
    const std::shared_ptr<ComponentTabsProperty> tabs[] = {descriptionProperty, fontProperty, advanceProperty,
                                                           securityProperty};
    for (int index = 0; index < 4; ++index)
        if (tabs[index] == tab)
            selectSection(index);
}

// Hides all sections and resets all tabs before showing one, so no earlier selection has to be
// remembered.
void ZQInfoWindowController::updateTabContent()
{
    // A window that went with the window it was a sheet of is made again, with new sections.
    window();
    if (!descriptionView)
        return;
    infoScrollView->hide();
    descriptionView->hide();
    advancedView->hide();
    fontView->hide();
    securityView->hide();
    for (const auto& tab : {descriptionProperty, fontProperty, advanceProperty, securityProperty})
        tab->state = ComponentState::normal;
    updateDoneButtonTitle();
    doneButton->properties()->isDisabled = false;
    cancelButton->setVisible(typeIndex == general);
    switch (typeIndex) {
    case general:
        infoScrollView->show();
        descriptionView->show();
        // Refilled only when the record differs: text typed on General survives a visit to another
        // tab, which an unconditional reloadData() would overwrite.
        if (descriptionView->info != info) {
            descriptionView->info = info;
            descriptionView->reloadData();
        }
        descriptionProperty->state = ComponentState::pressed;
        // Set before the button's reloadData() at the end, which makes the state visible.
        doneButton->properties()->isDisabled = !descriptionView->hasChanges();
        break;
    case font:
        fontView->show();
        fontProperty->state = ComponentState::pressed;
        break;
    case advanced:
        infoScrollView->show();
        advancedView->show();
        if (advancedView->info != info) {
            advancedView->info = info;
            advancedView->reloadData();
        }
        advanceProperty->state = ComponentState::pressed;
        break;
    default:
        securityView->show();
        if (securityView->info != info)
            securityView->info = info;
        // Nothing can be edited here, so filling the values on each visit loses nothing.
        securityView->reloadData();
        securityProperty->state = ComponentState::pressed;
        break;
    }
    typeTabs->reloadData();
    doneButton->reloadData();
    resizeForSection();
    loadFontsIfNeeded();
}

// Runs after the section was filled, because the height for Advanced is taken from its view: a
// viewHeight() of 400 gives 583. The fixed size also keeps the user from resizing the window.
void ZQInfoWindowController::resizeForSection()
{
    int height = 604;
    if (typeIndex == font)
        height = 564;
    else if (typeIndex == advanced)
        height = int(advancedView->viewHeight()) + 183;
    else if (typeIndex == security)
        height = 588;
    QWidget* shown = window();
    shown->setFixedSize(kWidth, height);
}

void ZQInfoWindowController::loadFontsIfNeeded()
{
    if (typeIndex != font || m_fontsLoaded || !tPDFDocument)
        return;
    // Set before the request, not on its completion, so coming back to the tab during the read
    // does not start a second one.
    m_fontsLoaded = true;
    if (m_waiting)
        m_waiting->deleteLater();
    QWidget* host = window();
    m_waiting = new WaitingView(host);
    m_waiting->setGeometry(host->rect());
    m_waiting->show();
    m_waiting->startAnimation();
    fontView->fontManager = fontManager;
    QPointer<ZQInfoWindowController> self = this;
    // The engine reads the fonts; the window stays live and fills the list when they come.
    fontManager->loadModels(tPDFDocument, [self] {
        if (!self)
            return;
        // The overlay may be gone by now, since reloadInfo() removes it too and the guarded
        // pointer turns null when the window takes it along.
        if (self->m_waiting) {
            self->m_waiting->stopAnimation();
            self->m_waiting->deleteLater();
            self->m_waiting = nullptr;
        }
        self->fontView->reloadData();
    });
}

QMap<QString, QString> ZQInfoWindowController::changedAttributes() const
{
    QMap<QString, QString> changed;
    // Checked before anything else so that merely asking for changes does not bring a window into
    // being.
    if (!isWindowLoaded() || !descriptionView)
        return changed;
    const QMap<QString, QString> edited = descriptionView->editedAttributes();
    for (auto it = edited.begin(); it != edited.end(); ++it) {
        const QVariant stored = info ? info->value(it.key()) : QVariant();
        // An empty field the document has no entry for is no change.
        const QString before = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
        // A null QString equals an empty one, so a blank field without a stored entry is skipped.
        // Clearing a stored "Report" does differ, and is returned with an empty value.
        if (it.value() != before)
            changed.insert(it.key(), it.value());
    }
    return changed;
}

// Each condition ends the work quietly: another section showing, no document, no change, no save
// callback, or a save that reports failure. In none of these cases is the delegate told.
void ZQInfoWindowController::applyDescriptionChanges()
{
    if (typeIndex != general || !tPDFDocument)
        return;
    const QMap<QString, QString> changed = changedAttributes();
    if (changed.isEmpty() || !saveAttributes)
        return;
    if (!saveAttributes(changed))
        return;
    if (ZQInfoWindowControllerDelegate* told = delegate())
        told->zqInfoWindowControllerDidUpdate(this);
}

void ZQInfoWindowController::cancelButtonAction()
{
    // Puts the recorded values back. Typing does not alter the record, so updateTabContent() by
    // itself would see no difference and leave the abandoned text standing.
    if (descriptionView)
        descriptionView->reloadData();
    endOwnSheet();
}

void ZQInfoWindowController::continueButtonAction()
{
    // The edits are read from the fields, so they must be saved before reloadData() refills those
    // fields.
    applyDescriptionChanges();
    if (descriptionView)
        descriptionView->reloadData();
    endOwnSheet();
}

void ZQInfoWindowController::zqInfoDescriptionViewDidUpdated(ZQInfoDescriptionView*)
{
    // The done button is shared by all sections, and only on General does its state depend on the
    // edits.
    if (typeIndex != general || !doneButton)
        return;
    doneButton->properties()->isDisabled = !descriptionView->hasChanges();
    doneButton->reloadData();
}
