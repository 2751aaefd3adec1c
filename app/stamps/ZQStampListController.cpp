/*
 * Shows the stamps of a store as tiles on three tabs and hands the chosen one to the page view.
 * Tab switches, deletions, new stamps and changed settings all pass through reloadData, which
 * filters the store by category and refills the model, so a row number holds only until the next
 * reload. Where code rather than the user changes the selection, the selection model's signals are
 * blocked and arming takes an explicit applySelection. The create and settings windows work on the
 * same store and report back through callbacks that first check that the panel still exists.
 */
#include "stamps/ZQStampListController.h"

#include "document/TPDFTemporaryFolder.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "stamps/ZQCreateStampWindowController.h"
#include "stamps/ZQCustomStampWindowController.h"
#include "stamps/ZQPDFSignatureImageView.h"
#include "stamps/ZQStampSettingWindowController.h"

#include "controls/ComponentButtonProperty.h"
#include "menus/ComponentMenuitemProperty.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQThemeFill.h"
#include "widgets/ZQToolbarImages.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Keys are read as Latin-1, so a text with curly quotes, such as the hint of the empty view, goes
// to appLocalizedString as a QString instead.
QString tr_(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

}  // namespace

ZQStampCollectionView::ZQStampCollectionView(QWidget* parent) : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSpacing(4);  // 8 points between tiles and rows
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
}

void ZQStampCollectionView::mousePressEvent(QMouseEvent* event)
{
    // The base class would drop the selection on a press between the tiles; returning first keeps
    // the chosen tile and its stamp in step.
    if (!indexAt(event->position().toPoint()).isValid())
        return;
    QListView::mousePressEvent(event);
}

ZQStampListController::ZQStampListController(ZQStampManager* store, QWidget* parent)
    : ZQRightSidePanel(ZQRightPanelKind::stampList, parent),
      m_store(store ? store : &ZQStampManager::defaultManager())
{
    // The placeholder's caption goes: the panel shows its own controls.
    delete findChild<QLabel*>(QStringLiteral("placeholderLabel"));
    // A widget accepts no second layout while it has one, so the base panel's layout has to go
    // before the new one is made.
    delete this->layout();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->setSpacing(12);

    typeTabs = new ComponentTabs(this);
    typeTabs->setFixedHeight(32);
    // The three records stay shared with the tab bar: later code changes their titles and states
    // in place and recognises a clicked tab by its pointer.
    auto tab = [](const char* title) {
        return std::make_shared<ComponentTabsProperty>(ComponentTabsType::fullUnderline, ComponentState::normal, false,
                                                       tr_(title), QString());
    };
    standardTabProperty = tab("Standard");
    dynamicTabProperty = tab("Dynamic");
    customTabProperty = tab("Custom");
    typeTabs->updateItemProperty({standardTabProperty, dynamicTabProperty, customTabProperty});
    typeTabs->delegate = this;
    layout->addWidget(typeTabs);

    collectionView = new ZQStampCollectionView(this);
    model = new ZQStampListModel(this);
    collectionView->setModel(model);
    itemDelegate = new ZQStampListItem(this);
    itemDelegate->deleteRequested = [this](const QModelIndex& index) { deleteStampAt(index.row()); };
    collectionView->setItemDelegate(itemDelegate);
    // Both signals are needed: the arrow keys move the current tile without a click, and a click
    // on the tile that is already current changes no index but must still arm its stamp.
    connect(collectionView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex&, const QModelIndex&) { applySelection(); });
    connect(collectionView, &QListView::clicked, this, [this](const QModelIndex&) { applySelection(); });
    layout->addWidget(collectionView, 1);

    emptyView = new ComponentEmpty(this);
    emptyView->hide();
    layout->addWidget(emptyView, 1);

    createBGView = new QWidget(this);
    createBGView->setFixedHeight(kCreateStripHeight);
    auto* strip = new QVBoxLayout(createBGView);
    strip->setContentsMargins(0, 16, 0, 20);
    createButton = new ComponentButton(createBGView);
    createButton->setFixedHeight(36);
    createButton->setTarget(this, [this](ComponentButton*) { showCreateMenu(); });
    strip->addWidget(createButton);
    layout->addWidget(createBGView);

    // These calls touch the tabs, the grid, the empty view and the create strip, so they come
    // after all of them are built.
    updateUIThemeColor();
    updateUILanguage();
    reloadData();
}

ZQStampListController::~ZQStampListController()
{
    // The menu is created without a parent, so Qt does not delete it along with the panel. The
    // QPointer is null if it was never opened or is already gone.
    if (moreGroupView)
        moreGroupView->deleteLater();
}

void ZQStampListController::updateUIThemeColor()
{
    fillWithThemeColor(this, QStringLiteral("colorBg/layout-middle"));
    fillWithThemeColor(createBGView, QStringLiteral("colorBg/layout-middle"));
}

void ZQStampListController::updateUILanguage()
{
    // The records are changed in place and the bar is told to refresh afterwards; replacing them
    // would break the pointer comparison in componentTabsDidSelected.
    standardTabProperty->title = tr_("Standard");
    dynamicTabProperty->title = tr_("Dynamic");
    customTabProperty->title = tr_("Custom");
    emptyView->setProperties(std::make_shared<ComponentEmptyProperty>(
        componentEmptyType::noStamp, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
        tr_("No Custom Stamps"), appLocalizedString(QStringLiteral("Click “Create” below to add a custom stamp.")), 108));
    typeTabs->refreshItems();
    createButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::primary, ComponentSize::m, ComponentState::normal, false, false, true, false,
        tr_("Create"), ZQToolbarImages::named(QStringLiteral("create_add")), false, QString()));
}

bool ZQStampListController::listsCategory(ZQStampList_Type type, int64_t category)
{
    // The Custom tab gathers two categories, text and image. A stamp whose category matches no
    // case here appears on no tab.
    switch (type) {
    case ZQStampList_Type::standard: return category == kStampCategoryStandard;
    case ZQStampList_Type::custom: return category == kStampCategoryText || category == kStampCategoryImage;
    case ZQStampList_Type::dynamic: return category == kStampCategoryDynamic;
    }
    return false;
}

void ZQStampListController::track(const char* action)
{
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Subtbr"), QStringLiteral("Markup"),
                                                     QString::fromLatin1(action), 2);
}

void ZQStampListController::reloadData()
{
    ZQRightSidePanel::reloadData();
    // All three are reset before one is marked, so exactly one tab is pressed whichever was
    // pressed before.
    for (const auto& record : {standardTabProperty, dynamicTabProperty, customTabProperty})
        record->state = ComponentState::normal;
    const auto& current = m_stampType == ZQStampList_Type::standard ? standardTabProperty
                          : m_stampType == ZQStampList_Type::dynamic ? dynamicTabProperty
                                                                     : customTabProperty;
    current->state = ComponentState::pressed;
    typeTabs->refreshItems();
    layOutTabsLater();
    isDynamicStampType = m_stampType == ZQStampList_Type::dynamic;

    // The row number is kept, not the stamp, so after a change in the store the same row may show
    // another stamp. With row 3 selected, a new list of four keeps row 3, while a list of three
    // leaves nothing selected. Callers that must not carry the row over clear the selection first.
    const int keptRow = collectionView->currentIndex().row();
    ZQStampManager::StampList shown;
    for (const auto& stamp : m_store->stamps())
        if (stamp && listsCategory(m_stampType, stamp->stampCategoryType()))
            shown.push_back(stamp);
    itemDelegate->stampType = m_stampType;
    {
        // Rebuilding the tiles is no choice of the user's: nothing is armed by it.
        const QSignalBlocker blocker(collectionView->selectionModel());
        model->setStamps(shown);
        if (keptRow >= 0 && keptRow < model->rowCount())
            collectionView->setCurrentIndex(model->index(keptRow));
    }
    collectionView->setVisible(!shown.empty());
    emptyView->setVisible(shown.empty());
    const bool custom = m_stampType == ZQStampList_Type::custom;
    createBGView->setVisible(custom);
    m_scrollViewBottomConst = custom ? kCreateStripHeight : 0;
    // With its signals blocked the selection model does not tell the view which tiles changed
    // their look, so the whole grid is repainted.
    collectionView->viewport()->update();
}

void ZQStampListController::componentTabsDidSelected(ComponentTabs* tabs, std::shared_ptr<ComponentTabsProperty> property)
{
    if (tabs != typeTabs)
        return;
    // Tabs are compared by pointer and not by title, so a translation cannot affect the choice. An
    // unknown record changes nothing.
    if (property == standardTabProperty)
        chooseTab(ZQStampList_Type::standard);
    else if (property == dynamicTabProperty)
        chooseTab(ZQStampList_Type::dynamic);
    else if (property == customTabProperty)
        chooseTab(ZQStampList_Type::custom);
}

void ZQStampListController::chooseTab(ZQStampList_Type type)
{
    if (type == ZQStampList_Type::standard)
        track("Markup_Stamp_Standard");
    else if (type == ZQStampList_Type::dynamic)
        track("Markup_Stamp_Dynamic");
    // The type is set before reloadData, which reads it for the filter, the pressed tab and the
    // create strip. The host is told last, when the new tiles are in place.
    m_stampType = type;
    {
        // Without this, reloadData would carry the row of the old tab over to an unrelated stamp
        // of the new one. Clearing also resets the current index, so the kept row becomes -1.
        const QSignalBlocker blocker(collectionView->selectionModel());
        collectionView->selectionModel()->clear();
    }
    reloadData();
    if (stampTypeUpdated)
        stampTypeUpdated(this);
}

void ZQStampListController::selectStampAt(int row)
{
    if (row < 0 || row >= model->rowCount())
        return;
    {
        // Blocked so that the stamp is armed once, by the call below. That call is also what arms
        // a row that was already current, for which no change would be signalled.
        const QSignalBlocker blocker(collectionView->selectionModel());
        collectionView->setCurrentIndex(model->index(row));
    }
    // The view normally scrolls to a new current tile on the signal blocked above, so the first
    // row is brought into sight by hand.
    if (row == 0)
        collectionView->verticalScrollBar()->setValue(0);
    applySelection();
}

void ZQStampListController::applySelection()
{
    // The selection is read afresh, so every caller gets the same result whatever index its signal
    // carried. An empty selection leaves the page view as it is and does not disarm it.
    const QModelIndexList chosen = collectionView->selectionModel()->selectedIndexes();
    if (chosen.isEmpty())
        return;
    const int row = chosen.first().row();
    if (row < 0 || size_t(row) >= stampObjects().size() || !pdfView)
        return;
    pdfView->setAddStampObject(stampObjects()[size_t(row)], true);
}

void ZQStampListController::deleteStampAt(int row)
{
    if (row < 0 || size_t(row) >= stampObjects().size())
        return;
    // The local pointer keeps the stamp alive to the end of the method, even after the store and
    // the model have let go of it.
    const std::shared_ptr<CStampObject> stamp = stampObjects()[size_t(row)];
    m_store->removeStamp(stamp);
    {
        // Otherwise reloadData would select the tile that moves up: after deleting row 2 of 5, row
        // 2 holds the former row 3, which nobody chose.
        const QSignalBlocker blocker(collectionView->selectionModel());
        collectionView->selectionModel()->clear();
    }
    reloadData();
    // This disarms whatever stamp was armed, even if another tile than the deleted one had been
    // chosen.
    if (pdfView)
        pdfView->setAddStampObject(nullptr, true);
}

void ZQStampListController::createStampDidReport(bool added)
{
    reloadData();
    // Taking row 0 counts on the store listing a new stamp ahead of the others on the tab. A
    // report without an addition still reloads but arms nothing.
    if (added && model->rowCount() > 0)
        selectStampAt(0);
}

void ZQStampListController::stampSettingsDidUpdate()
{
    // Arming needs its own call, because reloadData restores the selected tile with signals
    // blocked and so never arms.
    applySelection();
    reloadData();
}

QStringList ZQStampListController::createMenuTexts()
{
    // The order is fixed: componentGroupDidSelect links positions 0, 1 and 2 to the text, image
    // and custom editors.
    return {tr_("Create Text Stamp"), tr_("Create Image Stamp"), tr_("Create Custom Stamp")};
}

void ZQStampListController::showCreateMenu()
{
    // The popup is built on first use and kept; its entries are made anew on each opening, so they
    // follow the current language.
    if (!moreGroupView) {
        moreGroupView = new ComponentGroup;
        moreGroupView->clickedAutoHide = true;
        moreGroupView->groupDelegate = this;
    }
    MenuItems items;
    const QStringList texts = createMenuTexts();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, texts[i], QString(), QVariant()));
    }
    // The height is 36 per entry plus 8: three entries give 116. A further entry in
    // createMenuTexts enlarges the menu by itself.
    moreGroupView->setGeometry(0, 0, createButton->width(), 8 + 36 * int(items.size()));
    moreGroupView->updateGroupInfo(items, false);
    moreGroupView->showWithPoint(QPointF(createButton->width(), createButton->height() / 2.0), createButton,
                                 ComponentGroupPositionType::left);
}

void ZQStampListController::componentGroupDidDismiss(ComponentGroup* group)
{
    if (group != moreGroupView)
        return;
    // Choosing an entry and closing the menu without a choice are separate callbacks; the button's
    // look is restored here and not in componentGroupDidSelect.
    createButton->properties()->state = ComponentState::normal;
    createButton->reloadData();
}

void ZQStampListController::componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (group != moreGroupView || !item || item->isDisabled)
        return;
    // The entries carry no tag, so the choice is found by its text. The three translations must
    // therefore differ: with two alike, the earlier branch would win.
    const QStringList texts = createMenuTexts();
    if (item->text == texts[0]) {
        openCreateStampWindow(ZQStamp_CreateType::text);
        track("Markup_Stamp_Text");
    } else if (item->text == texts[1]) {
        openCreateStampWindow(ZQStamp_CreateType::image);
        track("Markup_Stamp_Image");
    } else if (item->text == texts[2]) {
        openCustomStampWindow();
    }
}

void ZQStampListController::openCustomStampWindow()
{
    // One editor at a time: the pointer stays set until the editor closes, so a second request
    // does nothing.
    if (m_customStampWC)
        return;
    m_customStampWC = new CustomStampWindowController(this);
    QPointer<ZQStampListController> self = this;
    m_customStampWC->clickHandle = [self](CustomStampWindowController* editor, int result,
                                          const std::optional<QImage>& image) {
        // The QPointer turns null when the panel is destroyed, so a late report from the editor
        // touches nothing.
        if (!self)
            return;
        bool added = false;
        if (result == 1 && image && !image->isNull()) {
            // The picture goes to the store as PNG, so its transparent margin stays; the store
            // keeps a copy of its own.
            const QString scratch = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".png"));
            // Each step runs only if the one before succeeded: no file name means no save, and a
            // failed save means no stamp in the store.
            added = !scratch.isEmpty() && image->save(scratch, "PNG")
                    && self->m_store->addCustomStampWithImagePath(scratch, kStampCategoryImage, QString());
            // The scratch file is removed before the result is looked at, so it goes on success
            // and on failure alike.
            if (!scratch.isEmpty())
                QFile::remove(scratch);
            // On failure the editor stays open with the user's work and m_customStampWC stays set,
            // so the user can try again or cancel.
            if (!added) {
                ZQPDFSignatureImageView::showCouldNotBeOpened(self->m_store->stampListFile());
                return;
            }
        }
        // Reached after a stored picture and after any result that adds nothing, such as a cancel.
        // The editor is deleted later because this very handler belongs to it: deleting it at once
        // would destroy the running lambda together with the captured self, which is still used
        // below.
        editor->endOwnSheet();
        editor->cleanUpBeforeClose();
        CustomStampManager::manager().isWindowShow = false;
        self->m_customStampWC = nullptr;
        editor->deleteLater();
        if (added)
            self->createStampDidReport(true);
    };
    m_customStampWC->own_beginSheetModalFor(window(), [](const std::optional<QString>&) {});
    CustomStampManager::manager().isWindowShow = true;
}

void ZQStampListController::openCreateStampWindow(ZQStamp_CreateType type)
{
    // Unlike the custom editor, this window is built once and reused, so its callback is set a
    // single time.
    if (!m_createStampWC) {
        m_createStampWC = new ZQCreateStampWindowController(*m_store, this);
        QPointer<ZQStampListController> self = this;
        m_createStampWC->infoUpdateCallback = [self](bool added) {
            if (self)
                self->createStampDidReport(added);
        };
    }
    m_createStampWC->own_beginSheetModalFor(window(), [](const std::optional<QString>&) {});
    // The reused window may still show the type of its last opening, so type and contents are set
    // on each call.
    m_createStampWC->createType = type;
    m_createStampWC->refreshCreateType();
}

void ZQStampListController::openStampSettingWindow()
{
    if (!m_stampSettingWC) {
        m_stampSettingWC = new ZQStampSettingWindowController(*m_store, this);
        QPointer<ZQStampListController> self = this;
        // Stored settings change what dynamic stamps show, so the panel is told at once to arm the
        // chosen stamp again and redraw the previews.
        m_stampSettingWC->didUpdate = [self](ZQStampSettingWindowController*) {
            if (self)
                self->stampSettingsDidUpdate();
        };
    }
    m_stampSettingWC->own_beginSheetModalFor(window(), [](const std::optional<QString>&) {});
}

void ZQStampListController::layOutTabsLater()
{
    // The bar is laid out again once this pass has placed the panel.
    QPointer<ComponentTabs> tabs = typeTabs;
    // With the panel as context, the call is dropped if the panel is destroyed first; the QPointer
    // covers a tab bar deleted on its own.
    QTimer::singleShot(0, this, [tabs] {
        if (tabs)
            tabs->reloadData();
    });
}

void ZQStampListController::resizeEvent(QResizeEvent* event)
{
    ZQRightSidePanel::resizeEvent(event);
    layOutTabsLater();
}

void ZQStampListController::mousePressEvent(QMouseEvent* event)
{
    ZQRightSidePanel::mousePressEvent(event);
    // A press on the panel's own surface gives the keyboard back to the page view.
    if (pdfView)
        pdfView->setFocus(Qt::OtherFocusReason);
}
