/*
 * Runs a search and replace pane for a PDF view. An edit in the top view calls search; the
 * engine's finish callback reaches reloadResults, which fills the list and picks a row, and the
 * selection handler then shows that hit in the document. currentSel is the hit a replacement acts
 * on, the engine's showIdx is its position for the arrow buttons, and isSelectTableViewCell tells
 * the handler whether to write that position. Replacing everything runs on a worker and returns
 * through the main queue, where the pane is reached by weak pointer.
 */
#include "search/ZQBotaSearchViewController.h"

#include "widgets/ZQNBotaSearchViews.h"
#include "widgets/ZQSearchImages.h"

#include "cards/ComponentCSelector.h"
#include "cards/ComponentCSelectorProperty.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "feedback/ComponentProgressCircle.h"
#include "inputs/ComponentInputProperty.h"
#include "inputs/ComponentProgressProperty.h"
#include "menus/ComponentMenuitemProperty.h"
#include "annotations/drawing/TPDFListViewUtilities.h"
#include "navigation/ComponentEmpty.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "text/TPDFSelection.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQAppearance.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "widgets/ZQCustomTextFields.h"
#include "widgets/ZQGradientViews.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "widgets/ZQShortcutText.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kUndoRedoStateChanged = QStringLiteral("ZQPDFViewUndoRedoStateChangedNoti");
constexpr int kEmptyTop = 232;
constexpr double kMoveMargin = 50;

QString localized(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

ComponentLibrary& library() { return *ComponentLibrary::shared(); }

// The identifier may be empty, as it is for the search options: componentGroupDidSelect tells
// entries apart by their position in the list.
std::shared_ptr<ComponentMenuitemProperty> menuEntry(const QString& key, const QString& identifier)
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, std::nullopt, appLocalizedString(key),
                                                       identifier, QVariant());
}

// Plain widgets paint from Window and item views from Base, so both roles are set. Without
// autoFillBackground a plain child widget would not paint the colour.
void setBackground(QWidget* view, const QColor& color)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Base, color);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

}  // namespace

// --- the hover preview ---

ZQSearchDestinationContext::ZQSearchDestinationContext(std::shared_ptr<TPDFDestination> destination)
    : destination(std::move(destination))
{
}

std::optional<QImage> ZQSearchDestinationContext::toolTipImage() const
{
    const auto page = destination ? destination->page() : nullptr;
    if (!page)
        return std::nullopt;
    // A piece of the page around the point, at the view's scale (at least 1). The point is a page
    // point, counted up from the foot; the piece is cut from the page as shown, from its top left.
    const double zoom = std::max(1.0, destination->zoom());
    // A page turned by 90 or 270 degrees is shown with width and height swapped, and the clipping
    // below needs the size as shown.
    QSizeF shown = page->bounds().size();
    if (page->rotation() % 180 == 90)
        shown.transpose();
    const QPointF turned = PDFListViewRotationTransform(*page).map(destination->point());
    // Flips the vertical axis from bottom-up to top-down. If turned is (100, 700) on a page shown
    // 800 high, at is (100, 100); at zoom 2 the piece is then 150 by 60 with its top left at (25,
    // 70).
    const QPointF at(turned.x(), shown.height() - turned.y());
    const QRectF rect(at.x() - 150 / zoom, at.y() - 60 / zoom, 300 / zoom, 120 / zoom);
    TPDFPageDrawRectOptions options;
    // Near an edge the piece is cut to the page, so the image can be smaller and the point off its
    // centre.
    QImage image = page->renderPageOfRect(rect.intersected(QRectF(QPointF(), shown)), options);
    if (image.isNull())
        return std::nullopt;
    return image;
}

// --- the pane ---

ZQBotaSearchViewController::ZQBotaSearchViewController(QWidget* parent)
    : ZQNBotaBaseViewController(parent), m_handdler(ZQNSearchHanddler::create())
{
    // A replaceable hook, tested for empty before each call. This default blocks in exec until the
    // user closes the box.
    showAlert = [this](const QString& message) {
        QMessageBox alert(QMessageBox::Critical, QString(), message, QMessageBox::NoButton, window());
        alert.addButton(localized("OK"), QMessageBox::AcceptRole);
        alert.exec();
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    topView = new QWidget(this);
    topContentView_ = new ZQNBotaSearchTopView(topView);
    auto* topLayout = new QVBoxLayout(topView);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(topContentView_);
    layout->addWidget(topView);

    auto* lower = new QWidget(this);
    layout->addWidget(lower, 1);
    auto* stack = new QGridLayout(lower);
    stack->setContentsMargins(0, 0, 0, 0);
    // Both boxes lie in the same grid cell; updateEmptyState shows one and hides the other.
    box = new QWidget(lower);
    emptyBox = new QWidget(lower);
    stack->addWidget(box, 0, 0);
    stack->addWidget(emptyBox, 0, 0);

    tableView = new ZQBotaTableView(box);
    tableView->setModel(&m_model);
    tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are laid out 50 at a time, so a long result list does not hold up the window.
    tableView->setLayoutMode(QListView::Batched);
    tableView->setBatchSize(50);
    tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tableView->setFrameShape(QFrame::NoFrame);
    tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowDelegate = new ZQSearchResultDelegate(m_model, tableView);
    // Asked at the time of use, so the delegate measures rows by the pane's present width after a
    // resize.
    m_rowDelegate->panelWidth = [this] { return width(); };
    m_rowDelegate->onExpandClick = [this](const std::shared_ptr<ZQBotaSearchSectionModel>& section) {
        toggleSection(section);
    };
    tableView->setItemDelegate(m_rowDelegate);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(tableView);

    emptyView_ = new ComponentEmpty(emptyBox);
    emptyView_->setProperties(std::make_shared<ComponentEmptyProperty>(componentEmptyType(1), ComponentState::normal,
                                                                       std::nullopt, std::nullopt, std::nullopt,
                                                                       localized("No Results"), localized(""), 108));
    auto* emptyLayout = new QVBoxLayout(emptyBox);
    emptyLayout->setContentsMargins(0, kEmptyTop, 0, 0);
    emptyLayout->addWidget(emptyView_);
    emptySearchLabel = new QLabel(localized(""), emptyBox);
    emptySearchLabel->hide();
    QPalette labelPalette = emptySearchLabel->palette();
    labelPalette.setColor(QPalette::WindowText,
                          ZQAppearance::namedColor(QStringLiteral("ZQColor_Layout_H1")).value_or(QColor("#42464D")));
    emptySearchLabel->setPalette(labelPalette);

    _loadingView = new ComponentProgressCircle(this);
    _loadingView->setProperties(std::make_shared<ComponentProgressProperty>(
        ComponentSize::xl, componentProgressType::circle, componentProgressSubType(4), 0, std::nullopt, std::nullopt,
        std::nullopt));
    _loadingView->resize(20, 20);
    _loadingView->hide();
    // The spinner appears only when a search outlasts the delay; the finish callback stops the
    // timer before then.
    m_loadingTimer.setSingleShot(true);
    m_loadingTimer.setInterval(kLoadingDelayMs);
    connect(&m_loadingTimer, &QTimer::timeout, this, [this] { delayShowLoadingView(); });

    // The top view reports its buttons as codes, which handleTopItemClick maps to actions.
    topContentView_->itemClick = [this](int code, const QVariantList& values) { handleTopItemClick(code, values); };
    setSearchMode(false);
    // m_fillingInputs is set while reloadResults writes the fields itself. Without that test,
    // filling a field would start another search.
    topContentView_->valueDidChange = [this](const QVariant&, const std::optional<QVariantMap>& change) {
        // The top view reports each edit twice; the one after the edit carries the text.
        if (!change || m_fillingInputs)
            return;
        updateButtonStates();
        // The old hit belongs to the previous keyword, so it is dropped before the new search;
        // until results arrive there is nothing for _replaceAction to replace.
        currentSel = nullptr;
        currentModel_ = nullptr;
        search(change->value(kZQSearchChangeNewKey).toString());
    };
    topContentView_->replaceValueDidChange = [this](const QVariant&, const std::optional<QVariantMap>& change) {
        // Kept in the engine because reloadResults fills the replacement field back from there.
        if (change && !m_fillingInputs)
            m_handdler->replaceKey = change->value(kZQSearchChangeNewKey).toString();
    };
    // Enter does what the next button does, code 5.
    topContentView_->enterAction = [this](const QString&) { handleTopItemClick(5, {}); };

    tableView->menuClickedAction = [this](const QPoint& windowPoint) { return menuForClick(windowPoint); };
    tableView->setBotaDelegate(this, this);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would listen to the old one.
    connect(tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
    tableView->enableHoverPreviews();
    viewDidLoad();
    updateEmptyState();
    updateButtonStates();
}

ZQBotaSearchViewController::~ZQBotaSearchViewController()
{
    // The annotation menu is created without a parent, so it is taken down and deleted by hand.
    if (menuGroupView_)
        menuGroupView_->removeGroupView();
    delete menuGroupView_;
}

// Null is ignored, which keeps m_handdler non-null for the many places that use it unchecked. The
// new engine takes over the current view, but the list keeps its old rows until reloadResults
// runs.
void ZQBotaSearchViewController::setHanddler(std::shared_ptr<ZQNSearchHanddler> handdler)
{
    if (!handdler)
        return;
    m_handdler = std::move(handdler);
    if (m_pdfView)
        m_handdler->pdfView = m_pdfView.data();
}

void ZQBotaSearchViewController::setPdfView(TPDFListView* view)
{
    m_pdfView = view;
    m_handdler->pdfView = view;
    // Drops the observer on the previous view first, so its tool mode changes no longer reach this
    // pane. A null view simply leaves none.
    m_toolModeObserver = {};
    if (view) {
        QPointer<ZQBotaSearchViewController> self(this);
        m_toolModeObserver = orlo::NotificationCenter::defaultCenter().addObserver(
            TPDFListView::kToolModeChangeNotification, view, [self](const orlo::Notification&) {
                if (self)
                    self->updateButtonStates();
            });
    }
    updateButtonStates();
}

void ZQBotaSearchViewController::setDelegate(ZQBotaSearchViewControllerDelegate* delegate, QObject* owner)
{
    m_delegate = delegate;
    m_delegateOwner = owner;
}

bool ZQBotaSearchViewController::isLoadingShown() const { return _loadingView->isVisible(); }

QString ZQBotaSearchViewController::searchText() const { return topContentView_->searchInput_->text(); }

QString ZQBotaSearchViewController::replaceText() const
{
    const auto properties = topContentView_->centerView_->input_->properties();
    return properties ? properties->text : QString();
}

// --- searching ---

void ZQBotaSearchViewController::search(const QString& keyword)
{
    // An empty keyword does not start the engine: the results are cleared and the list and both
    // fields are refreshed at once.
    if (keyword.isEmpty()) {
        m_handdler->clearResults(true);
        reloadResults(true);
        return;
    }
    // The two options are read from the settings at each search, so changing one has no effect on
    // the list until search runs again.
    const auto& settings = orlo::SettingsStore::standard();
    const bool caseSensitive = settings.boolForKey(kBotaSearchCaseSensitiveKey);
    const bool wholeWords = settings.boolForKey(kBotaSearchWholeWordsKey);
    // Started before the engine, so that a search finishing within the call still finds a running
    // timer to stop.
    m_loadingTimer.start();
    QPointer<ZQBotaSearchViewController> weak(this);
    m_handdler->search(
        keyword, caseSensitive, wholeWords,
        [weak](uint64_t index) {
            // The pane or its document may be gone by the time a page is reported.
            if (!weak || !weak->m_pdfView || !weak->m_pdfView->document())
                return;
            const uint64_t count = weak->m_pdfView->document()->pageCount();
            // The index counts from 0: index 4 of 10 pages gives 5/10, or 0.5. A document without
            // pages would divide by zero.
            if (count > 0)
                weak->topContentView_->updateProgress(double(index + 1) / double(count));
        },
        [weak](const ZQSearchSections&) {
            if (!weak)
                return;
            // Undoes what delayShowLoadingView did, whether or not it ran. reloadResults then
            // decides afresh, through updateEmptyState, whether emptyBox stays.
            weak->_loadingView->hide();
            weak->emptyBox->show();
            weak->m_loadingTimer.stop();
            weak->topContentView_->updateProgress(1);
            // The fields are refilled only when the engine has no key; otherwise a finished search
            // could overwrite what the user is still typing.
            weak->reloadResults(weak->m_handdler->searchKey.value_or(QString()).isEmpty());
        });
}

void ZQBotaSearchViewController::delayShowLoadingView()
{
    orlo::MainQueue::sync([this] {
        // Centred across the pane and 40 below the top view: in a pane 300 wide the 20-wide circle
        // starts at 140.
        _loadingView->move((width() - _loadingView->width()) / 2, topView->geometry().bottom() + 40);
        _loadingView->show();
        _loadingView->raise();
        // Otherwise the "No Results" message would show along with the spinner.
        emptyBox->hide();
    });
}

// Rebuilds the list from the engine and shows one hit: the one at showIdx if that is above 0 and
// in range, otherwise the first. Without hits an empty selection is shown, which replaces the
// earlier one. Every section is opened again, including those the user had closed.
void ZQBotaSearchViewController::reloadResults(bool refreshInputs)
{
    if (refreshInputs) {
        // Setting the text reports a change as typing does; the flag keeps valueDidChange from
        // answering with a new search.
        m_fillingInputs = true;
        topContentView_->searchInput_->setText(m_handdler->searchKey.value_or(QString()));
        ComponentInput* replace = topContentView_->centerView_->input_;
        if (auto properties = replace->properties())
            properties->text = m_handdler->replaceKey.value_or(QString());
        replace->reloadData();
        m_fillingInputs = false;
    }
    searchResults = m_handdler->searchSectionResults;
    updateEmptyState();
    // Read before reloadTable replaces the rows, since it depends on the present selection. No
    // selection, -1, becomes row 0.
    int rowToSelect = std::max(0, selectedRow() >= 1 ? selectedRow() : 0);
    const auto& results = m_handdler->searchResults;
    const int64_t showIdx = m_handdler->showIdx;
    std::shared_ptr<ZQSearchMode> model;
    bool fromIndex = false;
    if (showIdx != 0 && showIdx >= 0 && showIdx < int64_t(results.size())) {
        model = results[size_t(showIdx)];
        fromIndex = true;
        m_handdler->showSelection(model->selection, nullptr);
    } else if (!results.empty()) {
        model = results.front();
        m_handdler->showSelection(model->selection, model);
    } else {
        m_handdler->showSelection(std::make_shared<TPDFSelection>(), nullptr);
    }
    for (const auto& section : searchResults)
        section->isExpand = true;
    currentModel_ = model;
    if (model)
        currentSel = model->selection;
    reloadTable();
    // showIdx counts hits but rows include headers, so the row is found by identity. With the rows
    // header, hit, hit, header, hit, the hit at index 2 is in row 4.
    if (fromIndex) {
        const auto& rows = m_model.rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].result == model)
                rowToSelect = int(i);
    }
    // The panel picks the row itself: the engine's index stays as it is.
    isSelectTableViewCell = false;
    // The selection handler runs inside this call, so the flag has to be cleared before it.
    selectRow(rowToSelect);
    // The handler returns before restoring the flag when the row is a header or nothing changed,
    // so it is restored here; otherwise the user's next click would not write showIdx.
    isSelectTableViewCell = true;
    updateResultLabel();
    updateButtonStates();
}

void ZQBotaSearchViewController::updateEmptyState()
{
    // Looks at the pane's own copy of the results, so searchResults must be assigned before this
    // is called.
    const bool empty = searchResults.empty();
    emptyBox->setVisible(empty);
    box->setVisible(!empty);
    topContentView_->previousButton_->setVisible(!empty);
    topContentView_->nextButton_->setVisible(!empty);
}

// Counts the hits in rows 0 to row inclusive, leaving out headers. For header, hit, hit, header,
// hit, row 4 gives 3 and row 3 gives 2; row -1, no selection, gives 0.
int ZQBotaSearchViewController::resultRowsUpTo(int row) const
{
    int count = 0;
    const auto& rows = m_model.rows();
    for (int i = 0; i <= row && size_t(i) < rows.size(); ++i)
        if (rows[size_t(i)].isResult())
            ++count;
    return count;
}

QString ZQBotaSearchViewController::resultLabelText() const
{
    if (m_model.rows().empty())
        return QString();
    // Never below 1, so with a header or nothing selected the label still reads like "Result:
    // 1/12".
    const int k = std::max(1, resultRowsUpTo(selectedRow()));
    return localized("Result") + QStringLiteral(": %1/%2").arg(k).arg(m_handdler->resultCount);
}

void ZQBotaSearchViewController::updateResultLabel()
{
    topContentView_->bottomBox->show();
    topContentView_->resultLabel_->setText(resultLabelText());
    // The result line takes up height only when there are results, so the height is worked out
    // again whenever the label is.
    applyTopHeight(m_handdler->type == ZQNBotaSearchType::replace);
    updateButtonStates();
}

void ZQBotaSearchViewController::setButtonDisabled(ComponentButton* button, bool disabled)
{
    auto properties = button->properties();
    // Reloads the button only on a real change, since updateButtonStates runs after every edit,
    // step and selection.
    if (!properties || properties->isDisabled == disabled)
        return;
    properties->isDisabled = disabled;
    button->reloadData();
}

void ZQBotaSearchViewController::updateButtonStates()
{
    ZQNBotaSearchTopView& top = *topContentView_;
    top.previousButton_->setToolTip(localized("Previous") + QLatin1Char(' ') + ZQShortcutText::bracketed(QStringLiteral("\u21e7\u2318G")));
    top.nextButton_->setToolTip(localized("Next") + ZQShortcutText::bracketed(QStringLiteral("\u2318G")));
    // With an empty field the count is taken as 0, even if the engine still holds results, and all
    // four buttons go off.
    const int64_t count = searchText().isEmpty() ? 0 : m_handdler->resultCount;
    if (count > 0) {
        if (auto properties = top.centerView_->replaceButton_->properties())
            properties->state = ComponentState::normal;
        // Replacing rewrites page content, which only content editing does.
        const bool replaces = m_handdler->isEditing();
        setButtonDisabled(top.centerView_->replaceButton_, !replaces);
        setButtonDisabled(top.centerView_->replaceAllButton_, !replaces);
        // The arrows stop at the ends: with 12 hits, previous is off at showIdx 0 and next at
        // showIdx 11.
        setButtonDisabled(top.previousButton_, m_handdler->showIdx == 0);
        setButtonDisabled(top.nextButton_,
                          m_handdler->resultCount == 0 || m_handdler->showIdx + 1 == m_handdler->resultCount);
    } else {
        for (ComponentButton* button : {top.previousButton_, top.nextButton_, top.centerView_->replaceButton_,
                                        top.centerView_->replaceAllButton_})
            setButtonDisabled(button, true);
    }
    if (auto properties = top.replaceReplaceItem->properties()) {
        // The switch button follows the engine's mode, so it is also right after a mode change
        // that did not come from a click on it.
        const ComponentState state =
            m_handdler->type == ZQNBotaSearchType::replace ? ComponentState::pressed : ComponentState::normal;
        if (properties->state != state) {
            properties->state = state;
            top.replaceReplaceItem->reloadData();
        }
    }
}

// --- modes ---

void ZQBotaSearchViewController::applyTopHeight(bool replace)
{
    const ZQNBotaSearchTopView& top = *topContentView_;
    // Adds up the parts in view: the field row, the replace row in replace mode and the result
    // line when the engine has sections. Both the container and its content are fixed to the sum,
    // which leaves the rest of the pane to the list.
    qreal height = top.topHeight_ + (replace ? top.centerHeight_ : 0);
    if (!m_handdler->searchSectionResults.empty())
        height += top.bottomHeight_ + top.vSpace_;
    m_topHeight = int(height);
    topView->setFixedHeight(m_topHeight);
    topContentView_->setFixedHeight(m_topHeight);
}

void ZQBotaSearchViewController::searchAgainSoon()
{
    if (searchText().isEmpty())
        return;
    QPointer<ZQBotaSearchViewController> weak(this);
    // Queued, so the mode switch and its layout finish first. The text is read when the call runs
    // and so includes any later typing.
    orlo::MainQueue::async([weak] {
        if (weak)
            weak->search(weak->searchText());
    });
}

// Applies the engine's mode to the widgets again without searching. Replace mode goes through
// showReplaceMode, so the document's rights are tested here too.
void ZQBotaSearchViewController::refreshMode()
{
    if (m_handdler->type == ZQNBotaSearchType::replace)
        showReplaceMode(false);
    else if (m_handdler->type == ZQNBotaSearchType::search)
        setSearchMode(false);
}

void ZQBotaSearchViewController::setSearchMode(bool searchAgain)
{
    // Set before the height and the delegate call, so that a delegate asking for the mode gets the
    // new one.
    m_handdler->type = ZQNBotaSearchType::search;
    topContentView_->centerBox->hide();
    topContentView_->setCenterHeightConst(0);
    applyTopHeight(false);
    if (auto* d = delegate())
        d->searchTypeDidChangeWithController(this);
    if (searchAgain)
        searchAgainSoon();
    updateButtonStates();
}

void ZQBotaSearchViewController::showReplaceMode(bool searchAgain)
{
    // With no document there is nothing to ask rights for, and replace mode is entered directly.
    const auto document = m_pdfView ? m_pdfView->document() : nullptr;
    if (document && !document->allowsDocumentChanges()) {
        // Asked once; the mode changes only when the unlocked document then allows changes.
        QPointer<ZQBotaSearchViewController> weak(this);
        // The closure can run after the password has been asked for, when the pane may be gone,
        // hence the weak pointer. Until then the engine stays in its present mode.
        m_gate.performWithOwnerRights(
            document, [](const TPDFDocument& shown) { return shown.allowsDocumentChanges(); },
            [weak, searchAgain] {
                if (weak)
                    weak->enterReplaceMode(searchAgain);
            });
        return;
    }
    enterReplaceMode(searchAgain);
}

// Makes no rights test of its own; call showReplaceMode, which does, unless the rights are already
// settled.
void ZQBotaSearchViewController::enterReplaceMode(bool searchAgain)
{
    m_handdler->type = ZQNBotaSearchType::replace;
    topContentView_->centerBox->show();
    topContentView_->setCenterHeightConst(int(topContentView_->centerHeight_));
    applyTopHeight(true);
    if (auto* d = delegate())
        d->searchTypeDidChangeWithController(this);
    if (searchAgain)
        searchAgainSoon();
    updateButtonStates();
}

void ZQBotaSearchViewController::handleTopItemClick(int code, const QVariantList& values)
{
    ComponentButton* replaceButton = topContentView_->centerView_->replaceButton_;
    switch (code) {
    case 1: {
        // The click may carry its button as the first value; if it is absent or of another type,
        // the menu hangs from the search button.
        auto* button = values.isEmpty() ? nullptr : qobject_cast<ComponentButton*>(values.first().value<QObject*>());
        showSearchOptionsMenu(button ? button : topContentView_->searchButton_);
        break;
    }
    case 2:
        if (m_handdler->type == ZQNBotaSearchType::search) {
            showReplaceMode(true);
            if (auto properties = replaceButton->properties())
                properties->state = ComponentState::pressed;
        } else {
            setSearchMode(true);
            if (auto properties = replaceButton->properties())
                properties->state = ComponentState::normal;
        }
        replaceButton->reloadData();
        break;
    case 3:
        if (auto* d = delegate())
            d->switchSearchPopWindowWithController(this);
        break;
    case 4:
        // The row moves first and leaves showIdx alone; _previousAction then asks the engine for
        // its own previous index. Case 5 works the same way forward.
        tableViewMoveUp(tableView);
        _previousAction();
        break;
    case 5:
        tableViewMoveDown(tableView);
        _nextAction();
        break;
    case 6: _replaceAction(); break;
    case 7: _replaceAllAction(); break;
    default: break;
    }
    updateButtonStates();
}

// --- actions ---

void ZQBotaSearchViewController::_previousAction() { stepResult(false); }

void ZQBotaSearchViewController::_nextAction() { stepResult(true); }

// Takes the engine's next or previous index and stops if it is outside the results. While editing
// content, the match is looked up in the document's edited text, and the one found becomes
// currentSel, so a following _replaceAction changes that match. If none is found, the earlier hit
// stays.
void ZQBotaSearchViewController::stepResult(bool forward)
{
    const int64_t index = forward ? m_handdler->nextIndex() : m_handdler->previousIndex();
    if (index < 0 || index >= int64_t(m_handdler->searchResults.size()))
        return;
    // Outside content editing the highlight follows the row the list moved to.
    if (m_handdler->isEditing() && m_pdfView && m_pdfView->document()) {
        TPDFDocument& document = *m_pdfView->document();
        auto& editing = m_handdler->editing();
        if (auto found = forward ? editing.findBackwordEditText(document) : editing.findForwardEditText(document)) {
            currentSel = found;
            m_handdler->showSelection(found, nullptr);
        }
    }
    updateButtonStates();
}

void ZQBotaSearchViewController::_replaceAction()
{
    if (!m_handdler->isEditing()) {
        QApplication::beep();
        return;
    }
    // Empty after the keyword or an option changed, until a new hit has been picked.
    if (!currentSel)
        return;
    // The callback holds the engine weakly, so keeping the callback does not keep the engine
    // alive.
    std::weak_ptr<ZQNSearchHanddler> engine = m_handdler;
    const TPDFDocument::EditReplaceCount count =
        m_handdler->replace(currentSel, searchText(), replaceText(), [engine](const std::shared_ptr<TPDFSelection>& inserted) {
            if (auto self = engine.lock())
                self->showSelection(inserted, nullptr);
        });
    // The match stays shown: the user may change the replacement or go on to the next.
    if (const QString message = ZQNSearchHanddler::noRoomMessage(count, false); !message.isEmpty() && showAlert)
        showAlert(message);
}

void ZQBotaSearchViewController::_replaceAllAction()
{
    if (!m_handdler->isEditing()) {
        QApplication::beep();
        return;
    }
    // Asks the engine and not the list, and ends before the loading state begins, so no endLoading
    // is needed on this path.
    if (m_handdler->searchSectionResults.empty()) {
        if (showAlert)
            showAlert(localized("No related content found, please change keyword."));
        return;
    }
    const auto document = m_pdfView ? m_pdfView->document() : nullptr;
    if (!document)
        return;
    // Both texts are read here because the worker must not touch widgets.
    const QString search = searchText(), replacement = replaceText();
    // From here on every outcome has to reach endLoading, which the main-queue part calls whenever
    // the pane still exists.
    ZQViewExtensions::beginLoading(this);
    // Points at the engine's editing part but shares ownership of the whole engine, so the engine
    // outlives the worker even if the pane is closed or given another one.
    auto editing = std::shared_ptr<ZQSearchContentEditing>(m_handdler, &m_handdler->editing());
    QPointer<ZQBotaSearchViewController> weak(this);
    // The view the replacement was started in hears of it, whichever view the pane shows then.
    QPointer<TPDFView> shownView = static_cast<TPDFView*>(m_pdfView.data());
    // The closure is mutable because the document is moved out of it below; a const capture would
    // be copied, and the worker would keep a reference.
    orlo::GlobalQueue::async([weak, shownView, editing, document = document, search, replacement]() mutable {
        const TPDFDocument::EditReplaceCount count = editing->replaceAll(*document, search, replacement);
        // The document is let go of on the main thread.
        orlo::MainQueue::async([weak, shownView, count, document = std::move(document)] {
            const bool replaced = bool(count);
            // Reported only if that view still shows the same document, which the user may have
            // changed meanwhile.
            if (replaced && shownView && shownView->document() == document)
                ZQNSearchHanddler::reportReplaced(shownView);
            if (!weak)
                return;
            ZQViewExtensions::endLoading(weak);
            // Nothing replaced, nothing changed: the hit and its highlight stay as they were.
            if (!replaced) {
                // Observers of the undo state are told here as well, though no replacement was
                // reported.
                orlo::NotificationCenter::defaultCenter().post(kUndoRedoStateChanged);
            } else {
                // The selection refers to text that has been replaced, so it is dropped before the
                // view is redrawn and the search runs again.
                weak->currentSel = nullptr;
                if (shownView) {
                    shownView->setHighlightedSelection(nullptr, false);
                    shownView->setNeedsDisplayForVisiblePages();
                }
                // The hits listed were replaced: the list and its count are of the text as it is now.
                weak->search(weak->searchText());
            }
            // Comes last because the default alert blocks until it is closed, and by then the
            // loading state has ended and the new search has been started.
            if (const QString message = ZQNSearchHanddler::replaceAllMessage(count); !message.isEmpty() && weak->showAlert)
                weak->showAlert(message);
        });
    });
}

MenuItems ZQBotaSearchViewController::searchOptionItems(ZQNBotaSearchType type)
{
    MenuItems items;
    // The empty key becomes the divider at position 2. The tick marks below and the switch in
    // componentGroupDidSelect use the fixed positions 0, 1, 3 and 4, so a reordering has to change
    // all three.
    for (const char* key : {"Search", "Find and Replace", "", "Whole Words", "Case Sensitive"}) {
        if (!*key) {
            items.append(ComponentMenuitemProperty::divider());
            continue;
        }
        items.append(menuEntry(QString::fromLatin1(key), QString()));
    }
    const auto& settings = orlo::SettingsStore::standard();
    const QImage tick = ZQSearchImages::named(QStringLiteral("ZQNImageNameMenuSelect"));
    if (type == ZQNBotaSearchType::replace)
        items[1]->righticon = tick;
    else if (type == ZQNBotaSearchType::search)
        items[0]->righticon = tick;
    if (settings.boolForKey(kBotaSearchWholeWordsKey))
        items[3]->righticon = tick;
    if (settings.boolForKey(kBotaSearchCaseSensitiveKey))
        items[4]->righticon = tick;
    return items;
}

void ZQBotaSearchViewController::showSearchOptionsMenu(ComponentButton* from)
{
    const MenuItems items = searchOptionItems(m_handdler->type);
    // Allows for the four text entries; the count does not follow searchOptionItems by itself.
    const int height = 8 + 4 * kMenuItemHeight + 8;
    // An earlier menu is taken down first, so one options menu exists at a time.
    if (searchGroupView) {
        searchGroupView->removeGroupView();
        delete searchGroupView;
    }
    searchGroupView = new ComponentGroup;
    searchGroupView->groupDelegate = this;
    searchGroupView->setGeometry(0, 0, 200, height);
    searchGroupView->updateGroupInfo(items, true);
    // Remembered so that componentGroupDidDismiss can set this button back to normal.
    searchGroupTarget = from;
    QWidget* over = window();
    // The menu opens at the button's bottom left corner in window coordinates, or at the window's
    // origin when there is no button.
    const QPoint at = from ? from->mapTo(over, QPoint(0, from->height())) : QPoint();
    searchGroupView->showWithPoint(at, nullptr, std::nullopt, over);
}

void ZQBotaSearchViewController::componentGroupDidSelect(ComponentGroup* group,
                                                         std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!group || !item)
        return;
    // An item that is not in the group gives -1, which neither the switch below nor
    // chooseAnnotationMenuItem acts on.
    const int position = int(group->menuItemArr.indexOf(item));
    // Both menus report here and are told apart by pointer. The annotation menu has
    // clickedAutoHide set, while the options menu is removed by hand below.
    if (group == menuGroupView_) {
        chooseAnnotationMenuItem(position);
        return;
    }
    if (group != searchGroupView)
        return;
    group->removeGroupView();
    // The setting is written before search runs, because search reads the options back from the
    // store. The current hit is dropped since it may not match under the new option.
    auto invert = [this](const QString& key) {
        auto& settings = orlo::SettingsStore::standard();
        settings.setValue(key, !settings.boolForKey(key));
        settings.synchronize();
        currentSel = nullptr;
        currentModel_ = nullptr;
        if (!searchText().isEmpty())
            search(searchText());
    };
    switch (position) {
    case 0: setSearchMode(false); break;
    case 1: showReplaceMode(false); break;
    case 3: invert(kBotaSearchWholeWordsKey); break;
    case 4: invert(kBotaSearchCaseSensitiveKey); break;
    default: break;
    }
}

// Acts for the options menu alone. The target is cleared at the end, so a second dismissal does
// nothing.
void ZQBotaSearchViewController::componentGroupDidDismiss(ComponentGroup* group)
{
    if (!group || group != searchGroupView || !searchGroupTarget)
        return;
    if (auto properties = searchGroupTarget->properties())
        properties->state = ComponentState::normal;
    searchGroupTarget->reloadData();
    searchGroupTarget = nullptr;
}

// Steps through the hits with an index of its own, searchResultIndex_, separate from the engine's
// showIdx, and wraps round: with 5 hits, next from 4 gives 0 and previous from 0 gives 4. It then
// brings the page, the area of its hits and the chosen hit into view.
void ZQBotaSearchViewController::moveToResult(Direction direction)
{
    const auto& results = m_handdler->searchResults;
    if (results.empty()) {
        m_handdler->showSelection(nullptr, nullptr);
        return;
    }
    const int64_t last = int64_t(results.size()) - 1;
    switch (direction) {
    case Direction::first: searchResultIndex_ = 0; break;
    case Direction::next: searchResultIndex_ = searchResultIndex_ >= last ? 0 : searchResultIndex_ + 1; break;
    case Direction::previous: searchResultIndex_ = searchResultIndex_ <= 0 ? last : searchResultIndex_ - 1; break;
    }
    const auto selection = results[size_t(searchResultIndex_)]->selection;
    if (!selection || !selection->string() || !m_pdfView)
        return;
    const auto pages = selection->pages();
    if (pages.empty())
        return;
    const auto page = pages.front();
    // Joins the bounds of all hits on this page. It can start as a null rectangle because united
    // then returns the other one unchanged.
    QRectF target;
    for (const auto& result : results)
        if (result->selection) {
            const auto on = result->selection->pages();
            if (std::find(on.begin(), on.end(), page) != on.end())
                target = target.united(result->selection->boundsForPage(page));
        }
    // Widens the area by the margin on each side and keeps it on the page: hits reaching from
    // (100, 100) to (340, 410) give (50, 50) to (390, 460), if the crop box holds that.
    target = target.adjusted(-kMoveMargin, -kMoveMargin, kMoveMargin, kMoveMargin)
                 .intersected(page->boundsForBox(kTPDFDisplayBoxCropBox));
    // Goes from coarse to fine: first the page, then the area of its hits, then the chosen hit,
    // which has the last word on the scroll position.
    m_pdfView->goToPageIndex(int64_t(m_pdfView->document()->indexForPage(page)), false);
    m_pdfView->goToRect(target, page, false);
    m_pdfView->setHighlightSelection(selection, QColor(Qt::transparent), QColor(219, 220, 3, 128), true);
    m_pdfView->goToSelection(selection, true);
    m_pdfView->setCurrentSelection(selection);
}

// --- the result list ---

void ZQBotaSearchViewController::reloadTable()
{
    // The flat rows do not follow their source, so call this after changing searchResults or a
    // section's isExpand.
    m_model.setRows(flattenSearchRows(searchResults));
    tableView->reloadData();
}

// The list allows several selected rows. The current one wins if it is among them, otherwise the
// first in the selection model's list; with none selected the result is -1.
int ZQBotaSearchViewController::selectedRow() const
{
    const QModelIndexList rows = tableView->selectionModel()->selectedIndexes();
    if (rows.isEmpty())
        return -1;
    const QModelIndex current = tableView->selectionModel()->currentIndex();
    return rows.contains(current) ? current.row() : rows.first().row();
}

void ZQBotaSearchViewController::selectRow(int row)
{
    // A row out of range, such as row 0 of an empty list, clears the selection.
    if (row < 0 || row >= m_model.rowCount()) {
        tableView->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = m_model.index(row);
    // Reduces the selection to this one row and runs tableViewSelectionDidChange before returning.
    // If the row was already the sole selection, no change is signalled and the handler does not
    // run.
    tableView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    tableView->scrollTo(index);
}

// A hit may carry a selection without a page. It is rebuilt from the stored page index and the old
// bounds, then put back into the result, so later calls find it complete. If there is no document,
// the index is past the last page or the rebuild fails, the result stays as it was.
void ZQBotaSearchViewController::rebuildPagelessSelection(ZQSearchMode& result) const
{
    if (!result.selection || result.selection->page() || !m_pdfView || !m_pdfView->document())
        return;
    const auto document = m_pdfView->document();
    if (result.selectionPageIndex >= document->pageCount())
        return;
    auto rebuilt = TPDFSelection::create(document->pageAtIndex(result.selectionPageIndex), result.selection->bounds());
    if (!rebuilt)
        return;
    rebuilt->setColor(ZQNSearchHanddler::highlightColor());
    result.selection = rebuilt;
}

void ZQBotaSearchViewController::tableViewSelectionDidChange()
{
    const int row = selectedRow();
    const ZQSearchRow* entry = m_model.rowAt(row);
    // A header or an empty selection changes nothing: the last hit stays shown and remains the one
    // a replacement acts on.
    if (!entry || !entry->isResult())
        return;
    const auto result = entry->result;
    // Has to come before showSelection and currentSel, so that both get the selection with a page.
    rebuildPagelessSelection(*result);
    m_handdler->showSelection(result->selection, result);
    currentSel = result->selection;
    currentModel_ = result;
    if (isSelectTableViewCell) {
        // Turns the row into a hit index counted from 0: row 4 of header, hit, hit, header, hit is
        // the third hit, so showIdx becomes 2.
        const int count = resultRowsUpTo(row);
        m_handdler->showIdx = count <= 1 ? 0 : count - 1;
    }
    // The flag holds for one selection change; the next click writes showIdx again.
    isSelectTableViewCell = true;
    topContentView_->resultLabel_->setText(resultLabelText());
    updateButtonStates();
}

int ZQBotaSearchViewController::rowHeight(int row) const
{
    const ZQSearchRow* entry = m_model.rowAt(row);
    return entry ? m_rowDelegate->rowHeight(*entry) : ZQSearchResultDelegate::kHeaderHeight;
}

// Null for a row that does not exist. Headers share one view and hits another, so the view
// describes a kind of row and not one row's content.
const ZQTableRowView* ZQBotaSearchViewController::rowViewForRow(int row) const
{
    const ZQSearchRow* entry = m_model.rowAt(row);
    return entry ? &m_rowDelegate->rowView(entry->isResult()) : nullptr;
}

// Moves by one row and steps over a header in the way. In header, hit, hit, header, hit, down from
// row 2 meets the header at 3 and lands on 4; up from row 1 meets the header at 0, reaches -1 and
// stops. With nothing selected, down starts from row -1.
void ZQBotaSearchViewController::moveSelection(int step)
{
    const int selected = selectedRow();
    int target = selected + step;
    const int count = m_model.rowCount();
    if (target < 0 || target >= count)
        return;
    if (!m_model.rowAt(target)->isResult())
        target += step;
    if (target < 0 || target >= count)
        return;
    // Cleared after the range tests, so that a move that goes nowhere does not leave the flag off
    // for a later click.
    isSelectTableViewCell = false;
    selectRow(target);
}

bool ZQBotaSearchViewController::tableViewMoveUp(ZQBotaTableView*)
{
    moveSelection(-1);
    return true;
}

bool ZQBotaSearchViewController::tableViewMoveDown(ZQBotaTableView*)
{
    moveSelection(1);
    return true;
}

bool ZQBotaSearchViewController::tableViewMoveRight(ZQBotaTableView*)
{
    // Unlike up and down, this steps through the hits by searchResultIndex_ and leaves the
    // selected row alone.
    moveToResult(Direction::next);
    return true;
}

// Writes one line for each hit, in row order because the set is sorted, and skips headers. A hit
// on page index 2 with the text "foo" gives "* Page 3: foo".
QString ZQBotaSearchViewController::copyText(const std::set<int>& rows) const
{
    QString text;
    for (int row : rows) {
        const ZQSearchRow* entry = m_model.rowAt(row);
        if (!entry || !entry->isResult())
            continue;
        const auto& selection = entry->result->selection;
        const auto pages = selection ? selection->pages() : std::vector<std::shared_ptr<TPDFPage>>{};
        // The document is asked first; the index stored at search time serves when the selection
        // has no page or no document is open.
        const uint64_t index = !pages.empty() && m_pdfView && m_pdfView->document()
                                   ? m_pdfView->document()->indexForPage(pages.front())
                                   : entry->result->selectionPageIndex;
        // The page number as the headers count it, from 1.
        text += QStringLiteral("* ") + localized("Page %@").replace(QStringLiteral("%@"), QString::number(index + 1)) +
                QStringLiteral(": %1\n").arg(selection ? selection->string().value_or(QString()) : QString());
    }
    return text;
}

bool ZQBotaSearchViewController::tableViewCopyRowsWithIndexes(ZQBotaTableView*, const std::set<int>& rows)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(copyText(rows));
    return true;
}

std::optional<bool> ZQBotaSearchViewController::tableViewCanCopyRowsWithIndexes(ZQBotaTableView*,
                                                                                const std::set<int>& rows)
{
    return !rows.empty();
}

// Has three outcomes: none for a missing row, -1 for a header, and for a hit a destination at the
// centre of its bounds. Without a view the scale is passed as 0, and toolTipImage uses at least 1.
std::optional<std::variant<std::shared_ptr<TPDFDestination>, int>> ZQBotaSearchViewController::imageContextForRow(
    int row) const
{
    const ZQSearchRow* entry = m_model.rowAt(row);
    if (!entry)
        return std::nullopt;
    if (!entry->isResult())
        return -1;
    const auto document = m_pdfView ? m_pdfView->document() : nullptr;
    const QRectF bounds = entry->result->selection ? entry->result->selection->bounds() : QRectF();
    return std::make_shared<TPDFDestination>(document, int64_t(entry->result->selectionPageIndex), bounds.center(),
                                             m_pdfView ? m_pdfView->scaleFactor() : 0);
}

std::optional<std::shared_ptr<ZQImageToolTipContext>> ZQBotaSearchViewController::tableViewImageContextForRow(
    ZQBotaTableView*, int row)
{
    const auto context = imageContextForRow(row);
    // A missing row gives a set optional that holds a null pointer, which differs from returning
    // no optional at all.
    if (!context)
        return std::shared_ptr<ZQImageToolTipContext>();
    if (const auto* destination = std::get_if<std::shared_ptr<TPDFDestination>>(&*context))
        return std::make_shared<ZQSearchDestinationContext>(*destination);
    // A header has a context of its own that shows nothing; it keeps the hover areas in place.
    class Nothing : public ZQImageToolTipContext {
    public:
        std::optional<QImage> toolTipImage() const override { return std::nullopt; }
    };
    return std::static_pointer_cast<ZQImageToolTipContext>(std::make_shared<Nothing>());
}

void ZQBotaSearchViewController::toggleSection(const std::shared_ptr<ZQBotaSearchSectionModel>& section)
{
    if (!section)
        return;
    // Changes only which rows are listed; the engine's results stay, and the next reloadResults
    // opens the section again.
    section->isExpand = !section->isExpand;
    reloadTable();
}

MenuItems ZQBotaSearchViewController::annotationMenuItems()
{
    MenuItems items;
    // The order is bound to the number table in annotationTypeForMenuPosition, which goes by
    // position alone.
    for (const char* key : {"Add New Circle", "Add New Rectangle", "Add New Highlight", "Add New Underline",
                            "Add New Strikethrough", "Add New Squiggly"})
        items.append(menuEntry(QString::fromLatin1(key), QString::fromLatin1(key)));
    return items;
}

// Returns null in every case, because the pane shows its own ComponentGroup in place of a QMenu.
// Headers, empty space and a view that hides notes get no menu.
QMenu* ZQBotaSearchViewController::menuForClick(const QPoint& windowPoint)
{
    // indexAt expects viewport coordinates, while the click arrives in window coordinates.
    const QPoint inTable = tableView->viewport()->mapFrom(window(), windowPoint);
    const QModelIndex index = tableView->indexAt(inTable);
    const ZQSearchRow* entry = m_model.rowAt(index.isValid() ? index.row() : -1);
    if (!entry || (m_pdfView && m_pdfView->hideNotes()) || !entry->isResult())
        return nullptr;
    const MenuItems items = annotationMenuItems();
    if (menuGroupView_) {
        menuGroupView_->removeGroupView();
        delete menuGroupView_;
    }
    menuGroupView_ = new ComponentGroup;
    menuGroupView_->clickedAutoHide = true;
    menuGroupView_->groupDelegate = this;
    menuGroupView_->setGeometry(0, 0, 180, 12 + int(items.size()) * kMenuItemHeight);
    menuGroupView_->updateGroupInfo(items, true);
    // Keeps hold of the clicked hit, so the choice applies to it and not to the selected rows,
    // even if the list is rebuilt while the menu is open.
    menuModels_ = {entry->result};
    menuGroupView_->showWithPoint(windowPoint, nullptr, std::nullopt, window());
    return nullptr;
}

int64_t ZQBotaSearchViewController::annotationTypeForMenuPosition(int position)
{
    // Follows the order of annotationMenuItems: position 0, the circle, gives 7; position 4, the
    // strikethrough, gives 11; position 5, the squiggly, gives 10. Other positions give -1.
    static const int64_t types[] = {7, 6, 8, 9, 11, 10};
    return position >= 0 && position < 6 ? types[position] : -1;
}

void ZQBotaSearchViewController::chooseAnnotationMenuItem(int position)
{
    const auto document = m_pdfView ? m_pdfView->document() : nullptr;
    if (!document)
        return;
    const int64_t type = annotationTypeForMenuPosition(position);
    if (type < 0)
        return;
    // The type travels with the closure, so menuType_ is set just before it is used, even when the
    // closure has to wait for the owner's rights.
    auto add = [this, type] {
        menuType_ = type;
        addAnnotationsForSelections();
    };
    if (!document->allowsCommenting()) {
        // Asked once; added only when the unlocked document then allows comments.
        m_gate.performWithOwnerRights(document, [](const TPDFDocument& shown) { return shown.allowsCommenting(); },
                                      add);
        return;
    }
    add();
}

void ZQBotaSearchViewController::addAnnotationsForSelections()
{
    if (!m_pdfView)
        return;
    for (const auto& result : menuModels_) {
        // The annotation needs a page, so a selection without one is rebuilt first; a hit that
        // still has none is passed over.
        rebuildPagelessSelection(*result);
        const auto& selection = result->selection;
        if (selection && selection->page())
            m_pdfView->addAnnotationWithType(menuType_, selection, selection->page(), selection->bounds());
    }
}

// --- theme and language ---

void ZQBotaSearchViewController::updateUILanguage()
{
    // Widgets may be touched only on the main thread, so a call from another thread is queued
    // there and this one returns at once.
    if (!orlo::MainQueue::isMainThread()) {
        QPointer<ZQBotaSearchViewController> weak(this);
        orlo::MainQueue::async([weak] {
            if (weak)
                weak->updateUILanguage();
        });
        return;
    }
    // Writes the total without the position; the next selection change puts the "1/12" form back.
    topContentView_->resultLabel_->setText(localized("Result") + QStringLiteral(": ") +
                                           QString::number(m_handdler->resultCount));
    reloadTable();
}

void ZQBotaSearchViewController::updateUIThemeColor()
{
    if (!orlo::MainQueue::isMainThread()) {
        QPointer<ZQBotaSearchViewController> weak(this);
        orlo::MainQueue::async([weak] {
            if (weak)
                weak->updateUIThemeColor();
        });
        return;
    }
    ZQNBotaBaseViewController::updateUIThemeColor();
    const QColor background = library().getComponentColorFromKey(QStringLiteral("colorBg/layout-middle"));
    setBackground(this, background);
    setBackground(tableView->viewport(), background);
    // The icon is fetched again so that it can suit the new theme, and the field shows it only
    // after reloadData.
    if (auto properties = topContentView_->centerView_->input_->properties())
        properties->leftIcon = ZQSearchImages::named(QStringLiteral("ZQImagenameBotaSearchInputPrefiex"));
    topContentView_->centerView_->input_->reloadData();
    QPalette field = topContentView_->searchInput_->palette();
    field.setColor(QPalette::Text, library().getComponentColorFromKey(QStringLiteral("colorText/1")));
    field.setColor(QPalette::PlaceholderText, library().getComponentColorFromKey(QStringLiteral("colorText/4")));
    topContentView_->searchInput_->setPalette(field);
    QPalette label = topContentView_->resultLabel_->palette();
    label.setColor(QPalette::WindowText, library().getComponentColorFromKey(QStringLiteral("colorText/3")));
    topContentView_->resultLabel_->setPalette(label);
    setBackground(topContentView_->bottomLine_, library().getComponentColorFromKey(QStringLiteral("colorPrimary/border1")));
    m_rowDelegate->themeChanged();
    // When the engine has a key, a theme change starts a complete new search for the text in the
    // field. The rows already listed are repainted meanwhile by the reloadTable at the end.
    if (!m_handdler->searchKey.value_or(QString()).isEmpty())
        search(searchText());
    topContentView_->_gradientView->setColors(
        {library().getComponentColorFromKey(QStringLiteral("colorPrimary/bg-opacity-dark")),
         library().getComponentColorFromKey(QStringLiteral("colorPrimary/bg-opacity-light"))});
    reloadTable();
}

void ZQBotaSearchViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    topContentView_->searchInput_->setFocus();
    // The engine may have been exchanged while the pane was hidden, so its mode is applied again
    // on each showing.
    refreshMode();
}

void ZQBotaSearchViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Heights follow the width; the delegate keeps one per width.
    tableView->doItemsLayout();
}
