/*
 * Runs the annotation panel: builds its header, search field and list, feeds the list from
 * annotManager's models, and answers the callbacks of rows and headers. Rows are grouped by page
 * or form one flat section, taken from the search results while searching; the shown...Models
 * methods make that choice for the data source methods. Selection travels both ways: a change in
 * the list goes to the page view after a short timer, and selectActiveAnnotations brings the page
 * view's active annotations into the list without echoing them back. Row data comes from m_facts,
 * which is emptied on reloads and on annotation changes and refilled in the background while
 * scrolling.
 */
#include "sidebar/annotationlist/ZQAnnotationListController.h"

#include "annotations/list/TPDFAnnotationListLookups.h"
#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationListImages.h"
#include "annotations/list/ZQAnnotationPageModel.h"
#include "annotations/list/ZQAnnotationReplyModel.h"
#include "annotations/list/ZQNoteOutlineFilterChoices.h"
#include "sidebar/annotationlist/ZQAnnotItemEditBaseView.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "navigation/ComponentEmpty.h"
#include "pdfview/TPDFListView.h"
#include "platform/UndoManager.h"
#include "widgets/ZQNBotaSearchViews.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include <QClipboard>
#include <QGridLayout>
#include <QPushButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>


namespace L = TPDFAnnotationListLookups;

namespace {
constexpr int kHeaderHeight = 40;
constexpr double kPageHeader = 40;
constexpr double kFooter = 24;
constexpr double kSectionGap = 8;
// Height for an index path without a model, small but not zero.
constexpr double kEmptyRowHeight = 0.1;
// Space left above a row when scrolling up to it. For the first row of a page this brings the page
// header fully into view, as header 40 and gap 8 make 48.
constexpr double kScrollAboveMargin = 48;
// Rows whose facts are read ahead: this many viewport heights above and below the visible ones.
constexpr double kFactsAheadScreens = 2;

// The header's icons, or a glyph where the app has no picture of that name.
struct HeaderIcon {
    const char* name;
    const char* fallback;
    const char16_t* glyph;
};
constexpr HeaderIcon kHeaderIcons[] = {
    {"ZQImageNameOutlineSearch", "Sidebar_search", u"\u2315"},
    {"ZQImagenameBotaAnnotationNoFilter", "", u"\u25BD"},
    {"ZQImagenameBotaAnnotationFilter", "", u"\u25BC"},
    {"ZQImageNameOutlineMore", "", u"\u22EF"},
};

// Tries the named image, then the fallback name if there is one, and settles for the glyph as
// button text. A name that is not in the table leaves the properties as they were.
void setHeaderIcon(ComponentButtonProperty& properties, const QString& name)
{
    for (const HeaderIcon& icon : kHeaderIcons) {
        if (name != QLatin1String(icon.name))
            continue;
        auto image = ZQAnnotationListImages::named(name);
        if (!image && *icon.fallback)
            image = ZQAnnotationListImages::named(QString::fromLatin1(icon.fallback));
        properties.icon = image;
        // Icon and text exclude each other: with an image the text is cleared, without one the
        // glyph takes its place.
        properties.onlyIcon = image.has_value();
        properties.buttonText = image ? std::nullopt : std::optional<QString>(QString::fromUtf16(icon.glyph));
    }
}

ComponentButton* headerButton(QWidget* parent, const char* icon)
{
    auto* button = new ComponentButton(parent);
    auto properties = std::make_shared<ComponentButtonProperty>(componentButtonType::textGray, ComponentSize::xxs,
                                                                ComponentState::normal, false, true, false, false,
                                                                std::nullopt, std::nullopt, false,
                                                                QString::fromLatin1(icon));
    setHeaderIcon(*properties, QString::fromLatin1(icon));
    button->setProperties(properties);
    button->setFixedSize(24, 24);
    return button;
}
}  // namespace

ZQAnnotationListController::ZQAnnotationListController(QObject* parent)
    : ZQNBaseViewController(parent)
{
    // Single shot and restarted by each selection change, so a quick run of changes reaches the
    // page view once, with the final selection.
    m_carryOver.setSingleShot(true);
    m_carryOver.setInterval(kCarryOverDelayMs);
    connect(&m_carryOver, &QTimer::timeout, this, [this] { updatePDFSelectionAfterCollectionViewItemChanged(); });
    // Background reads end here; factsArrived then fills the visible rows that were waiting for
    // them.
    m_facts.arrived = [this](const QSet<const TPDFAnnotation*>& annotations) { factsArrived(annotations); };
}

ZQAnnotationListController::~ZQAnnotationListController()
{
    // The list widget may outlive the controller, and a later resize or scroll would then call
    // into a destroyed data source.
    if (collectionView)
        collectionView->dataSource = nullptr;
    // The pop-up lists live in windows of their own, outside the view's tree.
    for (ComponentGroup* group : {moreGroupView.data(), rightGroupView.data(), groupView.data()})
        delete group;
}

QWidget* ZQAnnotationListController::loadView()
{
    auto* root = new QWidget();
    root->setObjectName(QStringLiteral("ZQAnnotationListController"));
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    headerView = new QWidget(root);
    headerView->setFixedHeight(kHeaderHeight);
    auto* headerLayout = new QGridLayout(headerView);
    headerLayout->setContentsMargins(12, 0, 8, 0);
    auto* titleRow = new QWidget(headerView);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLabel = new QLabel(titleRow);
    searchButton = headerButton(titleRow, "ZQImageNameOutlineSearch");
    sortButton = headerButton(titleRow, "ZQImagenameBotaAnnotationNoFilter");
    moreButton = headerButton(titleRow, "ZQImageNameOutlineMore");
    titleLayout->addWidget(titleLabel, 1);
    titleLayout->addWidget(searchButton);
    titleLayout->addWidget(sortButton);
    titleLayout->addWidget(moreButton);
    // Shares its grid cell with the title row; updateSearchMode shows one of the two at a time.
    searchBGView = new QWidget(headerView);
    headerLayout->addWidget(titleRow, 0, 0);
    headerLayout->addWidget(searchBGView, 0, 0);
    layout->addWidget(headerView);

    contendView = new QWidget(root);
    auto* stack = new QGridLayout(contendView);
    stack->setContentsMargins(0, 0, 0, 0);
    collectionView = new ZQAnnotationListCollectionView(contendView);
    emptyBGView = new QWidget(contendView);
    auto* emptyLayout = new QVBoxLayout(emptyBGView);
    emptyLayout->setContentsMargins(0, 80, 0, 0);
    emptyView = new ComponentEmpty(emptyBGView);
    emptyView->setMinimumHeight(180);
    emptyLayout->addWidget(emptyView);
    emptyLayout->addStretch(1);
    // The list and the empty view also share one cell, and updateEmptyState switches between them.
    stack->addWidget(collectionView, 0, 0);
    stack->addWidget(emptyBGView, 0, 0);
    layout->addWidget(contendView, 1);
    for (ComponentButton* button : {searchButton, sortButton, moreButton})
        button->setTarget(this, [this](ComponentButton* sender) { componentButtonAction(sender); });
    return root;
}

void ZQAnnotationListController::viewDidLoad()
{
    ZQNBaseViewController::viewDidLoad();
    setupCollectionView();
    updateSearchMode();
}

void ZQAnnotationListController::viewDidAppear()
{
    reloadList();
    updateFilterButtonImage();
}

void ZQAnnotationListController::updateUIThemeColor()
{
    updateHeaderAppearance();
    reloadList();
}

void ZQAnnotationListController::updateUILanguage()
{
    updateHeaderAppearance();
    reloadList();
}

void ZQAnnotationListController::updateHeaderAppearance()
{
    // The header widgets are made in loadView; a theme or language change before that has nothing
    // to update.
    if (!titleLabel)
        return;
    ComponentLibrary* theme = ComponentLibrary::shared();
    QWidget* root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, theme->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")));
    root->setPalette(palette);
    titleLabel->setFont(theme->getFontFromKey(QStringLiteral("mac/body-m-bold")));
    QPalette title = titleLabel->palette();
    title.setColor(QPalette::WindowText, theme->getComponentColorFromKey(QStringLiteral("colorText/1")));
    titleLabel->setPalette(title);
    titleLabel->setText(appLocalizedString(QStringLiteral("Annotation")));
    for (ComponentButton* button : {searchButton, sortButton, moreButton}) {
        if (auto properties = button->properties()) {
            properties->type = componentButtonType::textGray;
            properties->size = ComponentSize::xxs;
            properties->keepPressState = false;
        }
        button->configProperty(true);
        button->setFixedSize(24, 24);
    }
    emptyView->setProperties(std::make_shared<ComponentEmptyProperty>(
        componentEmptyType::noAnnotation, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
        appLocalizedString(QStringLiteral("No Annotations")), QString(), 108));
    emptyView->configProperty(true);
}

void ZQAnnotationListController::setupCollectionView()
{
    if (!collectionView) {
        qWarning("ZQAnnotationListController: no collection view to set up");
        return;
    }
    collectionView->dataSource = this;
    collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    collectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Switches the panel to another page view. What belongs to the old one, its observers and cached
// facts, goes first; then the new view is observed, and the models are rebuilt before the list
// reads them.
void ZQAnnotationListController::setPdfView(TPDFListView* view)
{
    pdfView = view;
    annotManager.pdfView = view;
    m_loadObserver = {};
    m_changeObservers.clear();
    m_facts.clear();
    if (view) {
        // The page view's changes of an annotation reach its row when it is configured next.
        for (const QString& name : {TPDFListView::kAnnotationsAttributeHasChangeNotification,
                                    TPDFListView::kDidAddAnnotationNotification,
                                    TPDFListView::kDidRemoveAnnotationNotification})
            m_changeObservers.push_back(orlo::NotificationCenter::defaultCenter().addObserver(
                name, view, [self = QPointer<ZQAnnotationListController>(this)](const orlo::Notification&) {
                    // The guarded pointer lets the observer fire after the controller is gone.
                    // Clearing the cache does not redraw anything by itself; rows read the new
                    // values when they are next configured.
                    if (self)
                        self->m_facts.clear();
                }));
    }
    // Watches the document for pages whose annotations arrive later; each such notice rebuilds the
    // models and the list.
    if (const auto shown = document()) {
        QPointer<ZQAnnotationListController> self(this);
        m_loadObserver = orlo::NotificationCenter::defaultCenter().addObserver(
            QString::fromLatin1(TPDFDocumentDidLoadPageAnnotationsNotification), shown.get(),
            [self](const orlo::Notification&) {
                if (self)
                    self->reloadAnnotations();
            });
        // The pages not read yet are read on the engine queue; the list shows what is read and
        // is made again when the rest is in.
        if (shown->madePages().size() < shown->pageCount())
            shown->loadPageAnnotationsInBackground();
    }
    annotManager.reloadData();
    reloadList();
}

void ZQAnnotationListController::reloadAnnotations()
{
    // Models first: reloadList reads section counts, row counts and heights from them.
    annotManager.reloadData();
    reloadList();
}

// Fills the list from the current models without rebuilding them; reloadAnnotations does both.
// Before loadView has made collectionView there is nothing to fill.
void ZQAnnotationListController::reloadList()
{
    this->view();
    if (!collectionView)
        return;
    collectionView->reloadData();
    updateEmptyState();
}

void ZQAnnotationListController::setButtonDisabled(ComponentButton* button, bool disabled)
{
    auto properties = button->properties();
    // An unchanged state returns early, so repeated list reloads do not reload the button each
    // time.
    if (!properties || properties->isDisabled == disabled)
        return;
    properties->isDisabled = disabled;
    button->reloadData();
}

void ZQAnnotationListController::updateEmptyState()
{
    // Judged by documentAnnotations and not by the models shown, so the test does not look at
    // search results.
    const bool empty = annotManager.documentAnnotations.empty();
    emptyBGView->setVisible(empty);
    collectionView->setVisible(!empty);
    setButtonDisabled(searchButton, empty);
    setButtonDisabled(sortButton, empty);
}

// Brings the header in line with annotManager.isSearchMode; code that changes the flag calls this
// afterwards. The search view is built on first use and then kept together with its text.
void ZQAnnotationListController::updateSearchMode()
{
    view();
    const bool searching = annotManager.isSearchMode;
    searchBGView->setVisible(searching);
    titleLabel->parentWidget()->setVisible(!searching);
    for (QWidget* part : {static_cast<QWidget*>(titleLabel), static_cast<QWidget*>(searchButton),
                          static_cast<QWidget*>(sortButton), static_cast<QWidget*>(moreButton)})
        part->setVisible(!searching);
    if (!searching)
        return;
    if (!searchView) {
        searchView = new ZQNBotaHeaderSearchView(searchBGView);
        QPointer<ZQAnnotationListController> self(this);
        searchView->itemClick = [self](int code, const QVariantList&) {
            if (!self || code != 2)
                return;
            // The flag drops first, so any reload set off by clearing the field already reads the
            // full models.
            self->annotManager.isSearchMode = false;
            self->updateSearchMode();
            self->searchView->input_->clear();
            self->reloadList();
        };
        searchView->valueDidChange = [self](const QVariant&, const std::optional<QVariantMap>& change) {
            if (!self)
                return;
            // A missing change, or a new value that is not a string, counts as an empty search
            // text.
            const QVariant text = change ? change->value(kZQSearchChangeNewKey) : QVariant();
            self->annotManager.search(text.typeId() == QMetaType::QString ? text.toString() : QString());
            self->reloadList();
        };
        auto* searchLayout = new QVBoxLayout(searchBGView);
        searchLayout->setContentsMargins(0, 0, 0, 0);
        searchLayout->addWidget(searchView);
    }
    searchView->input_->setFocus();
    annotManager.isSearchMode = true;
    // The field may still hold text from an earlier search, so the search is run again for it.
    annotManager.search(searchView->input_->text());
}

// Filter choices are stored per document and looked up by its URL. One choice in any of the four
// groups is enough to count as active.
bool ZQAnnotationListController::isFilterActive() const
{
    std::optional<QString> path;
    if (pdfView && pdfView->document())
        path = pdfView->document()->documentURL();
    const auto choices = ZQNoteOutlineFilterChoices::read(path.value_or(QString()));
    return !choices.types.isEmpty() || !choices.colors.isEmpty() || !choices.authors.isEmpty() ||
           !choices.states.isEmpty();
}

void ZQAnnotationListController::updateFilterButtonImage()
{
    view();
    m_filterImageName = isFilterActive() ? QStringLiteral("ZQImagenameBotaAnnotationFilter")
                                         : QStringLiteral("ZQImagenameBotaAnnotationNoFilter");
    if (auto properties = sortButton->properties())
        setHeaderIcon(*properties, m_filterImageName);
    sortButton->configProperty(true);
    sortButton->setFixedSize(24, 24);
}

// --- the current layout ---

const std::vector<std::shared_ptr<ZQAnnotationPageModel>>& ZQAnnotationListController::shownPageModels() const
{
    // The layout and lookup methods read the models through here, so switching search mode changes
    // what index paths refer to. A reload has to follow the switch.
    return annotManager.isSearchMode ? annotManager.searchAnnotPageModels : annotManager.allPageModes;
}

const std::vector<std::shared_ptr<ZQAnnotationInfoModel>>& ZQAnnotationListController::shownInfoModels() const
{
    return annotManager.isSearchMode ? annotManager.searchAnnotInfoModels : annotManager.allInfoModels;
}

// Gives null for an index outside the models, so callers must check. By page it ignores whether
// the page is open, and so finds rows the list does not show; in the flat order the section number
// is not used.
std::shared_ptr<ZQAnnotationInfoModel> ZQAnnotationListController::infoModelAt(const ZQIndexPath& p) const
{
    if (p.item < 0 || p.section < 0)
        return nullptr;
    if (isByPage()) {
        const auto& pages = shownPageModels();
        if (size_t(p.section) >= pages.size())
            return nullptr;
        const auto& rows = pages[size_t(p.section)]->annotationModels;
        return size_t(p.item) < rows.size() ? rows[size_t(p.item)] : nullptr;
    }
    const auto& rows = shownInfoModels();
    return size_t(p.item) < rows.size() ? rows[size_t(p.item)] : nullptr;
}

// Searches row by row and compares annotation pointers. Rows of collapsed pages are found too,
// although the list has no frame for them until the page is opened.
std::optional<ZQIndexPath> ZQAnnotationListController::indexPathOf(const std::shared_ptr<TPDFAnnotation>& annotation) const
{
    if (!annotation)
        return std::nullopt;
    if (isByPage()) {
        const auto& pages = shownPageModels();
        for (size_t s = 0; s < pages.size(); ++s)
            for (size_t i = 0; i < pages[s]->annotationModels.size(); ++i)
                if (pages[s]->annotationModels[i]->annotation == annotation)
                    return zqIndexPath(int64_t(s), int64_t(i));
        return std::nullopt;
    }
    const auto& rows = shownInfoModels();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->annotation == annotation)
            return zqIndexPath(0, int64_t(i));
    return std::nullopt;
}

int ZQAnnotationListController::numberOfSections()
{
    // The flat order has one section even when it holds no rows.
    return isByPage() ? int(shownPageModels().size()) : 1;
}

int ZQAnnotationListController::numberOfItemsInSection(int section)
{
    if (!isByPage())
        return int(shownInfoModels().size());
    const auto& pages = shownPageModels();
    // A collapsed page reports no rows but stays a section, so section numbers keep matching the
    // indexes of the page models.
    if (section < 0 || size_t(section) >= pages.size() || !pages[size_t(section)]->isExpand)
        return 0;
    return int(pages[size_t(section)]->annotationModels.size());
}

// Measures a row through its model, which needs the viewport width first, as do its replies. Texts
// read ahead by layoutWillBegin are used where there is one; otherwise the model measures without
// it.
double ZQAnnotationListController::heightForItem(const ZQIndexPath& indexPath)
{
    const auto model = infoModelAt(indexPath);
    if (!model)
        return kEmptyRowHeight;
    const double width = collectionView->viewport()->width();
    model->viewWidth = width;
    for (const auto& reply : model->replyAnnotationModels)
        reply->viewWidth = width;
    if (isByPage())
        model->listSelectedCount = int64_t(collectionView->selectionIndexPaths().size());
    const auto text = m_layoutTexts.constFind(model.get());
    double height = text != m_layoutTexts.constEnd() ? model->calculateItemHeight(*text) : model->calculateItemHeight();
    // In the flat order, with two or more rows selected, a selected row gives up its reply area: a
    // height of 120 with an addReplyContentHeight of 44 becomes 76. After a press in the list,
    // selectedInfoModels follows once the carry-over timer has fired.
    if (!isByPage() && annotManager.selectedInfoModels.size() >= 2 && model->isSelected)
        height -= model->addReplyContentHeight;
    return height;
}

// Fetches the text of every row to be measured in one request, so heightForItem need not ask for
// them one at a time. Models without an annotation are left out.
void ZQAnnotationListController::layoutWillBegin()
{
    // The rows a pass measures: those of the open sections, or every row in the time order.
    std::vector<const ZQAnnotationInfoModel*> rows;
    auto add = [&](const std::vector<std::shared_ptr<ZQAnnotationInfoModel>>& models) {
        for (const auto& model : models)
            if (model && model->annotation)
                rows.push_back(model.get());
    };
    if (isByPage()) {
        for (const auto& page : shownPageModels())
            if (page->isExpand)
                add(page->annotationModels);
    } else {
        add(shownInfoModels());
    }
    std::vector<QString> texts = m_facts.shownTexts(rows);
    m_layoutTexts.clear();
    m_layoutTexts.reserve(qsizetype(rows.size()));
    // The texts come back in the order of the rows, one for each. They are keyed by raw model
    // pointer, which holds for this pass alone; layoutDidEnd clears them.
    for (size_t i = 0; i < rows.size(); ++i)
        m_layoutTexts.insert(rows[i], std::move(texts[i]));
}

void ZQAnnotationListController::layoutDidEnd() { m_layoutTexts.clear(); }

double ZQAnnotationListController::heightForHeader(int)
{
    // Zero in the flat order, which also keeps the list from making a header widget.
    return isByPage() ? kPageHeader : 0;
}

double ZQAnnotationListController::heightForFooter(int section)
{
    // Just the last page has a footer, which suits the list's single footer widget.
    return isByPage() && section == int(shownPageModels().size()) - 1 ? kFooter : 0;
}

std::pair<double, double> ZQAnnotationListController::insetForSection(int section)
{
    if (!isByPage())
        return {kSectionGap, kSectionGap};
    const auto& pages = shownPageModels();
    if (section < 0 || size_t(section) >= pages.size())
        return {kSectionGap, kSectionGap};
    // A collapsed page drops the top gap and takes 40 + 0 + 8 = 48. Opened with one row of 60, it
    // takes 40 + 8 + 60 + 8 = 116.
    return {pages[size_t(section)]->isExpand ? kSectionGap : 0, kSectionGap};
}

// Points a widget, possibly one that showed another row before, at the models for this path.
// Everything tied to the old row has to be replaced here.
void ZQAnnotationListController::configureItem(ZQAnnotationListItem* item, const ZQIndexPath& indexPath)
{
    item->delegate = this;
    item->annotManager = &annotManager;
    if (isByPage()) {
        const auto& pages = shownPageModels();
        if (indexPath.section >= 0 && size_t(indexPath.section) < pages.size()) {
            item->annotPageModel = pages[size_t(indexPath.section)];
            item->setUpUI();
        }
    } else {
        // Cleared so that a reused widget does not keep the page it had in the by-page order.
        item->annotPageModel = nullptr;
    }
    item->annotInfoModel = infoModelAt(indexPath);
    item->factsCache = &m_facts;
    if (item->annotInfoModel) {
        // The list sets the item's selection just before calling this, so the model takes over the
        // list's state here.
        item->annotInfoModel->isSelected = item->isSelected();
        // Rows scrolling into view take what was read ahead; one missing waits for it.
        if (!item->reloadFromKeptFacts())
            m_facts.prefetch({item->annotInfoModel});
    }
    item->updateBackgroundColor();
}

// Gets the facts of rows before the list configures them. A reload reads the visible rows at once
// so they appear filled; scrolling starts a background read, and rows not ready in time wait for
// factsArrived.
void ZQAnnotationListController::itemsWillShow(const std::vector<ZQIndexPath>& indexPaths, bool reloading)
{
    ZQAnnotationListFactsCache::Models models;
    for (const ZQIndexPath& path : indexPaths)
        if (auto model = infoModelAt(path))
            models.push_back(std::move(model));
    if (reloading) {
        // The visible rows of a reload are read in one go.
        m_facts.readMissingNow(models);
        return;
    }
    // The rows coming into view first, then those around the viewport, in one background read.
    const QRectF visible = collectionView->visibleRect();
    // With 1000 to 1600 visible, ahead is 1200 and the range runs from -200 to 2800. A start above
    // the content is harmless, as the search then begins at the first section.
    const double ahead = visible.height() * kFactsAheadScreens;
    for (const ZQIndexPath& path : collectionView->indexPathsForItemsInRange(visible.top() - ahead, visible.bottom() + ahead))
        if (auto model = infoModelAt(path))
            models.push_back(std::move(model));
    m_facts.prefetch(models);
}

void ZQAnnotationListController::reloadWillBegin()
{
    // A reload shows what the annotations hold now.
    m_facts.clear();
}

// Runs when a background read ends. Rows no longer on screen need nothing, since they take their
// facts when configured again.
void ZQAnnotationListController::factsArrived(const QSet<const TPDFAnnotation*>& annotations)
{
    if (!collectionView)
        return;
    for (ZQAnnotationListItem* item : collectionView->visibleItems()) {
        if (!item->isWaitingForFacts() || !item->annotInfoModel || !item->annotInfoModel->annotation)
            continue;
        // A waiting row that is neither in this batch nor still pending has lost its request, for
        // example to a cleared cache. It is asked for again, or it would go on waiting.
        if (annotations.contains(item->annotInfoModel->annotation.get()))
            item->showKeptFacts();
        else if (!m_facts.isPending(item->annotInfoModel->annotation.get()))
            m_facts.prefetch({item->annotInfoModel});
    }
}

void ZQAnnotationListController::configureHeader(ZQAnnotationListHeaderView* header, int section)
{
    header->delegate = this;
    const auto& pages = shownPageModels();
    if (section >= 0 && size_t(section) < pages.size())
        header->setAnnotPageModel(pages[size_t(section)]);
    header->configUI();
}

// --- selection ---

void ZQAnnotationListController::refreshRow(const ZQIndexPath& indexPath)
{
    // Rows off screen are skipped; they are configured from their models when they scroll into
    // view.
    if (ZQAnnotationListItem* item = collectionView->itemAtIndexPath(indexPath))
        item->reloadData();
}

// Carries the list's selection into the models, whose heights depend on it, and measures again at
// the end. The count goes to every shown model, not just the selected ones, so rows leaving the
// selection see it too.
void ZQAnnotationListController::refreshSelectedRows()
{
    const auto& selection = collectionView->selectionIndexPaths();
    const int64_t n = int64_t(selection.size());
    if (isByPage()) {
        for (const auto& page : shownPageModels())
            for (const auto& model : page->annotationModels)
                model->listSelectedCount = n;
    } else {
        for (const auto& model : shownInfoModels())
            model->listSelectedCount = n;
    }
    // A row selected alone is opened.
    if (n == 1) {
        if (const auto model = infoModelAt(*selection.begin())) {
            model->isExpand = true;
            refreshRow(*selection.begin());
        }
    } else if (n >= 2) {
        // With several rows selected, the open ones lose the model's isSelected flag but stay in
        // the list's own selection.
        for (const auto& path : selection) {
            const auto model = infoModelAt(path);
            if (model && model->isExpand) {
                model->isSelected = false;
                refreshRow(path);
            }
        }
    }
    collectionView->invalidateLayout();
}

void ZQAnnotationListController::scheduleCarryOver()
{
    // A newer change replaces the pending one.
    m_carryOver.start();
}

void ZQAnnotationListController::didSelectItems(const ZQIndexPathSet&)
{
    refreshSelectedRows();
    scheduleCarryOver();
}

void ZQAnnotationListController::didDeselectItems(const ZQIndexPathSet& indexPaths)
{
    // selectActiveAnnotations lowers this flag before clearing the list itself. The one report
    // that follows is swallowed here and the flag raised again, so the page view does not get its
    // own change back.
    if (!deSelectedContinue) {
        deSelectedContinue = true;
        return;
    }
    for (const auto& path : indexPaths) {
        const auto model = infoModelAt(path);
        if (!model)
            continue;
        if (model->isAddReplyEditing) {
            model->isAddReplyEditing = false;
            bool replyEditing = false;
            for (const auto& reply : model->replyAnnotationModels)
                replyEditing = replyEditing || reply->isReplyEditing;
            // The reply box returns at 44 for a selected row in which neither a reply nor the
            // content is being edited; otherwise it collapses to 0.
            model->addReplyViewHeight = model->isSelected && !replyEditing && !model->isContentEditing ? 44 : 0;
        }
        refreshRow(path);
    }
    collectionView->invalidateLayout();
    scheduleCarryOver();
}

void ZQAnnotationListController::updateSelectedInfoModels()
{
    annotManager.selectedInfoModels.clear();
    for (const auto& path : collectionView->selectionIndexPaths())
        if (const auto model = infoModelAt(path))
            annotManager.selectedInfoModels.push_back(model);
}

// Hands the list's selection to the page view when the carry-over timer fires. It reads the
// selection at that moment, so changes made since the timer started are included.
void ZQAnnotationListController::updatePDFSelectionAfterCollectionViewItemChanged()
{
    updateSelectedInfoModels();
    TPDFListView::AnnotationList annotations;
    for (const auto& model : annotManager.selectedInfoModels)
        if (model->annotation)
            annotations.push_back(model->annotation);
    if (pdfView) {
        // The page view jumps for a single annotation only; several may lie on different pages. An
        // annotation without a page falls back to page index 0.
        if (annotations.size() == 1) {
            const auto& annotation = annotations.front();
            const auto page = annotation->page();
            pdfView->goToPageAtIndex(page ? int64_t(page->pageIndex()) : 0, annotation->bounds().topLeft());
        }
        // Read before the update below, because an emptied selection still has to redraw the
        // annotations that were active until now.
        const auto previous = pdfView->activeAnnotations();
        pdfView->updateActiveAnnotationsWithoutDelegate(annotations);
        pdfView->setNeedsDisplayMultiAnnotations(annotations);
        if (!previous.empty() && annotations.empty())
            pdfView->setNeedsDisplayMultiAnnotations(previous);
    }
    if (delegate)
        delegate->annotationListControllerDidSelectedChanged(this);
    annotManager.activeAnnotCount = int64_t(annotations.size());
}

// Brings the page view's active annotations into the list: finds their rows, opens them, scrolls
// to the first and replaces the selection. The selection is set without a report, so the
// carry-over timer is not started.
void ZQAnnotationListController::selectActiveAnnotations()
{
    if (!pdfView || !collectionView)
        return;
    const auto active = pdfView->activeAnnotations();
    if (active.empty()) {
        // The flag is lowered only when something is selected. deselectAll reports nothing for an
        // empty selection, and a flag left down would swallow the user's next deselection.
        if (!collectionView->selectionIndexPaths().empty()) {
            deSelectedContinue = false;
            collectionView->deselectAll();
            updateSelectedInfoModels();
            collectionView->invalidateLayout();
        }
        return;
    }
    ZQIndexPathSet targets;
    bool expanded = false;
    for (const auto& annotation : active) {
        if (isByPage()) {
            const auto& pages = shownPageModels();
            for (size_t s = 0; s < pages.size(); ++s) {
                // Rows of a collapsed page are not part of the layout, so their paths could not be
                // selected.
                if (!pages[s]->isExpand)
                    continue;
                const auto& rows = pages[s]->annotationModels;
                for (size_t i = 0; i < rows.size(); ++i) {
                    if (rows[i]->annotation != annotation)
                        continue;
                    targets.insert(zqIndexPath(int64_t(s), int64_t(i)));
                    if (!rows[i]->isExpand) {
                        rows[i]->isExpand = true;
                        expanded = true;
                    }
                }
            }
        } else {
            const auto& rows = shownInfoModels();
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i]->annotation == annotation)
                    targets.insert(zqIndexPath(0, int64_t(i)));
        }
    }
    // Opening a row changes its height and moves the rows after it, so the layout is read again
    // before frames are used for scrolling.
    if (expanded)
        collectionView->invalidateLayout();
    if (!targets.empty()) {
        const QRectF frame = collectionView->frameForItem(*targets.begin());
        const QRectF visible = collectionView->visibleRect();
        // With 500 to 1100 visible, a row at 300 to 380 scrolls the list to 252, one at 1150 to
        // 1230 scrolls it to 1150, and a row fully in view leaves it alone.
        if (frame.top() < visible.top())
            collectionView->scrollToPoint(QPointF(0, frame.top() - kScrollAboveMargin));
        else if (frame.bottom() > visible.bottom())
            collectionView->scrollToPoint(QPointF(0, frame.top()));
    }
    // Clears the old rows only if the selection really changes, with the same guard on the flag as
    // above. If no active annotation has a row here, the list ends up with nothing selected.
    if (targets != collectionView->selectionIndexPaths() && !collectionView->selectionIndexPaths().empty()) {
        deSelectedContinue = false;
        collectionView->deselectAll();
    }
    collectionView->selectItems(targets, false);
    // selectItems reports nothing, so the selected models are collected directly; otherwise they
    // would stay at the previous selection.
    updateSelectedInfoModels();
    for (const auto& path : targets)
        refreshRow(path);
    collectionView->invalidateLayout();
}

// Handles the case that itemPressed leaves alone: a plain press on one of several selected rows
// narrows the selection to that row.
void ZQAnnotationListController::listItemViewDidMouseDown(ZQAnnotationListItem* item, QMouseEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier)
        return;
    const auto path = collectionView->indexPathForItem(item);
    if (!path || !collectionView->selectionIndexPaths().count(*path))
        return;
    if (collectionView->selectionIndexPaths().size() == 1)
        return;
    // deselectAll reports and so starts the carry-over timer, while selectItems is silent. When
    // the timer fires, the selection it reads is the single row.
    collectionView->deselectAll();
    collectionView->selectItems({*path}, false);
}

// --- row and header callbacks ---

void ZQAnnotationListController::listItemViewDidModelUpdated(ZQAnnotationListItem*)
{
    collectionView->invalidateLayout();
}

void ZQAnnotationListController::listItemViewDidChangeMarkState(ZQAnnotationListItem* item)
{
    // The permission callback may run after the row widget has been destroyed, so it holds a
    // guarded pointer and checks it.
    QPointer<ZQAnnotationListItem> row(item);
    withPermission(false, [this, row] {
        if (!row)
            return;
        toggleMarkOf(row->annotInfoModel);
        row->reloadData();
    });
}

void ZQAnnotationListController::listItemViewDidChangeContentMarkState(ZQAnnotationListItem* item)
{
    editedListItem = item;
    const auto model = item->annotInfoModel;
    const auto review = model ? L::reviewStateReply(model->annotation.get()) : nullptr;
    // Without a model or a review reply the menu is built for the state that stands for no review.
    const int64_t state = review ? review->getAnnotState() : L::kNoReviewState;
    const MenuItems items = reviewStateItems(state);
    QWidget* window = item->window();
    const QPointF at = item->contentMarkButton->mapTo(window, QPointF(0, 0));
    showGroup(groupView, items, 100, QPointF(at.x(), at.y() + menuHeight(items)));
    item->contentMarkGroupShow = true;
    item->updateContentMarkView(ComponentMouseState::entered);
}

void ZQAnnotationListController::listItemViewDidAddReplyClicked(ZQAnnotationListItem* item, bool confirmed,
                                                                const QString& text)
{
    // A cancelled entry or an empty text makes no reply.
    if (!confirmed || text.isEmpty())
        return;
    QPointer<ZQAnnotationListItem> row(item);
    withPermission(false, [this, row, text] {
        if (!row)
            return;
        createReply(row, text);
    });
}

void ZQAnnotationListController::createReply(ZQAnnotationListItem* item, const QString& contents)
{
    const auto model = item->annotInfoModel;
    if (!model || !model->annotation || !pdfView)
        return;
    // An undo step of the page view's, which marks the document modified.
    if (!pdfView->addReplyAnnotation(model->annotation, contents))
        return;
    // The rebuild's reply index no longer holds every reply of this row.
    model->replyIndex.reset();
    // The model gets its new replies before the layout measures the row, and the widget is filled
    // last, at its new height.
    model->reloadReplyAnnotationModels();
    collectionView->invalidateLayout();
    item->reloadData();
}

void ZQAnnotationListController::writeToClipboard(const QString& text)
{
    // Returning before the clear keeps what is already on the clipboard when there is no text to
    // copy.
    if (text.isEmpty())
        return;
    if (pdfView)
        pdfView->clearCopyAnnotation();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

// Carries out a command from a reply's menu. The item's represented object names the reply, either
// directly or as the first of a list; without one nothing happens. Copying asks for permission
// with true, deleting with false.
void ZQAnnotationListController::listItemViewDidSelectMenuItemProperty(
    ZQAnnotationListItem* item, const std::shared_ptr<ComponentMenuitemProperty>& menuItem)
{
    if (!menuItem)
        return;
    std::shared_ptr<ZQAnnotationReplyModel> reply = menuItem->representedObject.value<std::shared_ptr<ZQAnnotationReplyModel>>();
    if (!reply) {
        // value() gives a null pointer when the variant holds another type, and that is what leads
        // to this second try.
        const auto list = menuItem->representedObject.value<QList<std::shared_ptr<ZQAnnotationReplyModel>>>();
        if (!list.isEmpty())
            reply = list.first();
    }
    if (!reply)
        return;
    const auto model = item->annotInfoModel;
    const QString& identifier = menuItem->identifier;
    QPointer<ZQAnnotationListItem> row(item);
    if (identifier == QLatin1String("BOTAMenuIdentifier_Annotation_EditNote")) {
        if (!model)
            return;
        // One reply at a time is in editing, so the others are reset before this one is set.
        for (const auto& r : model->replyAnnotationModels)
            r->isReplyEditing = false;
        reply->isReplyEditing = true;
        reply->updateItemHeight();
        // The box for a new reply is folded away while an existing one is edited.
        model->addReplyViewHeight = 0;
        collectionView->invalidateLayout();
        item->reloadData();
        // Comes last, so that the editor opens in a row that already has its new height and views.
        item->beginReplyEditing(reply);
    } else if (identifier == QLatin1String("PDFViewMenuIdentifier_Normal_ShowPopUI")) {
        if (const auto path = collectionView->indexPathForItem(item))
            toggleExpand({*path});
    } else if (identifier == QLatin1String("PDFViewMenuIdentifier_Normal_CopyText")) {
        withPermission(true, [this, reply] { writeToClipboard(reply->annotation ? reply->annotation->contents() : QString()); });
    } else if (identifier == QLatin1String("BOTAMenuIdentifier_Annotation_DeleteSignRep")) {
        withPermission(false, [this, row, reply, model] {
            if (!pdfView)
                return;
            // An undo step of the page view's, which marks the document modified.
            if (reply->annotation) {
                // The removal comes first, so that the action name applies to the undo step it
                // made.
                pdfView->removeAnnotation(reply->annotation);
                pdfView->undoManager().setActionName(appLocalizedString(QStringLiteral("Delete Reply")));
            }
            if (model) {
                auto& replies = model->replyAnnotationModels;
                // The deleted reply is taken out of the model in place, and the index is dropped
                // because it may still list that reply.
                const auto found = std::find(replies.begin(), replies.end(), reply);
                if (found != replies.end())
                    replies.erase(found);
                model->replyIndex.reset();
            }
            // Queued, so the row's views are rebuilt after the menu's own handler has returned.
            // The row may be gone by then and is checked again.
            QMetaObject::invokeMethod(this, [this, row] {
                if (row)
                    refreshAfterReplyRemoved(row);
            }, Qt::QueuedConnection);
        });
    }
}

void ZQAnnotationListController::refreshAfterReplyRemoved(ZQAnnotationListItem* item)
{
    collectionView->invalidateLayout();
    item->reloadReplyViews();
    QPointer<ZQAnnotationListItem> row(item);
    // The controller as context cancels the timer if it is destroyed first; the guarded pointer
    // covers the row.
    QTimer::singleShot(kReplyRefreshMs, this, [row] {
        if (row)
            row->updateReplyContentHeight();
    });
}

void ZQAnnotationListController::listItemViewDidAnnotationContentsUpdated(ZQAnnotationListItem* item, bool)
{
    item->reloadData();
    collectionView->invalidateLayout();
}

void ZQAnnotationListController::listItemViewDidReplyAnnotationContentsUpdated(ZQAnnotationListItem* item, bool)
{
    item->reloadData();
    collectionView->invalidateLayout();
}

// False means there was no page view or reply to write to; true means the text was handed to the
// page view.
bool ZQAnnotationListController::listItemViewDidConfirmReplyText(ZQAnnotationListItem*,
                                                                 const std::shared_ptr<ZQAnnotationReplyModel>& reply,
                                                                 const QString& text)
{
    if (!pdfView || !reply || !reply->annotation)
        return false;
    // An undo step of the page view's, which marks the document modified.
    pdfView->setReplyContents(reply->annotation, text);
    return true;
}

// Runs after a page header has changed its model, for example opened or closed the page. A page
// that is not among the shown models, such as one outside the current search, is ignored.
void ZQAnnotationListController::listHeaderViewDidModelUpdated(ZQAnnotationListHeaderView* header)
{
    const auto page = header->annotPageModel();
    if (!page)
        return;
    const auto& pages = shownPageModels();
    const auto found = std::find(pages.begin(), pages.end(), page);
    if (found == pages.end())
        return;
    const int section = int(found - pages.begin());
    collectionView->reloadSections({section});
    QPointer<ZQAnnotationListController> self(this);
    // Queued, so it runs after selectActiveAnnotations below, which may scroll the list itself.
    QMetaObject::invokeMethod(this, [self, section] {
        if (self)
            self->scrollToSection(section);
    }, Qt::QueuedConnection);
    // An opened page brings back rows whose annotations may be active in the page view, and a
    // closed one takes them away, so the selection is matched again.
    selectActiveAnnotations();
}

void ZQAnnotationListController::scrollToSection(int section)
{
    double y = 0;
    const auto& pages = shownPageModels();
    const double width = collectionView->viewport()->width();
    const int64_t selected = int64_t(collectionView->selectionIndexPaths().size());
    for (int s = 0; s < section && size_t(s) < pages.size(); ++s) {
        if (pages[size_t(s)]->isExpand) {
            for (const auto& model : pages[size_t(s)]->annotationModels) {
                // The models measure with the width stored in them, so it is set on the row and
                // its replies before the height is asked for, as in heightForItem.
                model->viewWidth = width;
                for (const auto& reply : model->replyAnnotationModels)
                    reply->viewWidth = width;
                model->listSelectedCount = selected;
                y += model->calculateItemHeight() + kSectionGap;
            }
        }
        y += kPageHeader;
    }
    // Moves the list up only; when the visible part already starts at or above y, the scroll
    // position stays.
    if (collectionView->visibleRect().top() > y)
        collectionView->scrollToPoint(QPointF(0, y));
}
