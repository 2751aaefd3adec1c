/*
 * Fills a side panel with the saved signatures of a store and keeps the page view in step with the
 * chosen one. Data runs from the store through reloadSignatures into m_allObjects and, in the same
 * order, as pictures into the tile model, so a tile's row is also the index into m_allObjects. A
 * changed selection travels back the other way and hands that signature's picture to the page
 * view. Creating and deleting both end in a fresh reload, which also swaps the tiles and the empty
 * view.
 */
#include "stamps/ZQSignatureListController.h"

#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "annotations/stamps/CStampSignatureObject.h"
#include "stamps/ZQCreateSignWindowController.h"

#include "controls/ComponentButtonProperty.h"
#include "widgets/ZQThemeFill.h"
#include "widgets/ZQToolbarImages.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <vector>

namespace {

// Keys must be Latin-1 here. Text with curly quotes, such as the empty view's hint, has to go to
// appLocalizedString as a QStringLiteral instead, or its quotes would be garbled.
QString tr_(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

}  // namespace

ZQSignatureListController::ZQSignatureListController(ZQSignatureManager* store, QWidget* parent)
    : ZQRightSidePanel(ZQRightPanelKind::signatureList, parent), m_store(store)
{
    // A widget accepts only one layout, so the one already installed must go before the new one is
    // attached. Deleting a null pointer does nothing, so a missing label or layout is no problem.
    delete findChild<QLabel*>(QStringLiteral("placeholderLabel"));
    delete this->layout();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->setSpacing(12);

    collectionView = new ZQStampCollectionView(this);
    model = new ZQStampListModel(this);
    collectionView->setModel(model);
    itemDelegate = new ZQStampListItem(this);
    itemDelegate->stampType = ZQStampList_Type::custom;
    itemDelegate->deleteRequested = [this](const QModelIndex& index) { deleteSignatureAt(index.row()); };
    collectionView->setItemDelegate(itemDelegate);
    // setModel gives the view a new selection model, so this connection has to come after it.
    // Setting another model later would leave the connection on the old selection model.
    connect(collectionView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionDidChange(); });
    layout->addWidget(collectionView, 1);

    emptyView = new ComponentEmpty(this);
    // The tiles and the empty view share the same stretch. reloadSignatures shows just one of
    // them, and a hidden widget takes no room in the layout, so the visible one fills the space
    // above the strip.
    layout->addWidget(emptyView, 1);

    createBGView = new QWidget(this);
    createBGView->setFixedHeight(kCreateStripHeight);
    auto* strip = new QVBoxLayout(createBGView);
    // The margins and the button add up to the strip's fixed height: 16 + 36 + 20 = 72. Change one
    // and kCreateStripHeight must follow.
    strip->setContentsMargins(0, 16, 0, 20);
    createButton = new ComponentButton(createBGView);
    createButton->setFixedHeight(36);
    createButton->setTarget(this, [this](ComponentButton*) { createCustomStamp(); });
    strip->addWidget(createButton);
    layout->addWidget(createBGView);

    m_createSignWC = new ZQCreateSignWindowController(m_store, this);
    // The callback holds a guarded pointer, which turns null when the panel is destroyed, so a
    // late report is dropped.
    QPointer<ZQSignatureListController> self = this;
    m_createSignWC->zqCreateSignWindowControllerDidCreate = [self](ZQCreateSignWindowController*,
                                                                   const std::shared_ptr<ZQSignature>& signature) {
        if (self)
            self->signatureCreated(signature);
    };
    m_createLater.setSingleShot(true);
    m_createLater.setInterval(150);
    connect(&m_createLater, &QTimer::timeout, this, [this] { createCustomStamp(); });

    configureContent();
    reloadSignatures();
}

ZQSignatureListController::~ZQSignatureListController() = default;

void ZQSignatureListController::configureContent()
{
    emptyView->setProperties(std::make_shared<ComponentEmptyProperty>(
        componentEmptyType::noSign, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
        tr_("No Signatures"), appLocalizedString(QStringLiteral("Click “Create” below to add a custom signature.")),
        108));
    createButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::primary, ComponentSize::m, ComponentState::normal, false, false, true, false,
        tr_("Create"), ZQToolbarImages::named(QStringLiteral("create_add")), false, QString()));
    fillWithThemeColor(this, QStringLiteral("colorBg/layout-middle"));
    fillWithThemeColor(createBGView, QStringLiteral("colorBg/layout-middle"));
}

void ZQSignatureListController::reloadSignatures()
{
    const ZQSignatureManager& store = m_store ? *m_store : ZQSignatureManager::manager();
    // This is the panel's own copy of the list, so a change in the store does not shift the rows
    // under the tiles until the next reload.
    m_allObjects = store.signatureList();
    collectionView->setVisible(!m_allObjects.isEmpty());
    emptyView->setVisible(m_allObjects.isEmpty());
    std::vector<QImage> images;
    images.reserve(size_t(m_allObjects.size()));
    for (const auto& signature : m_allObjects)
        images.push_back(signature->pathsImage());
    // Signals of the selection model are held back while the pictures are swapped, so a reload
    // cannot run selectionDidChange and arm the page view by itself.
    const QSignalBlocker quiet(collectionView->selectionModel());
    model->setImages(images);
}

void ZQSignatureListController::resetSelection()
{
    collectionView->clearSelection();
    reloadSignatures();
}

void ZQSignatureListController::reloadCollection()
{
    ZQRightSidePanel::reloadCollection();
    resetSelection();
}

void ZQSignatureListController::showCreateSignatureLater()
{
    ZQRightSidePanel::showCreateSignatureLater();
    createCustomStampLater();
}

// Starting a running timer begins its wait again, so the sheet opens 150 ms after the last of
// several requests.
void ZQSignatureListController::createCustomStampLater() { m_createLater.start(); }

void ZQSignatureListController::createCustomStamp()
{
    // Cancels a delayed request still waiting, so that pressing Create within the 150 ms does not
    // ask for the sheet a second time.
    m_createLater.stop();
    m_createSignWC->own_beginSheetModalFor(window(), [](const std::optional<QString>&) {});
}

void ZQSignatureListController::selectionDidChange()
{
    const QModelIndexList selected = collectionView->selectionModel()->selectedIndexes();
    // Clearing the selection also lands here and leaves the page view as it is; deleteSignatureAt
    // resets it explicitly for that reason.
    if (selected.isEmpty())
        return;
    const int row = selected.front().row();
    if (row < 0 || row >= m_allObjects.size() || !pdfView)
        return;
    pdfView->setAddStampObject(CStampSignatureObject::initWithSignatureImage(m_allObjects[row]->pathsImage()), true);
}

void ZQSignatureListController::selectSignatureAt(int row)
{
    if (row < 0 || row >= model->rowCount())
        return;
    const QModelIndex index = model->index(row, 0);
    collectionView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    collectionView->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void ZQSignatureListController::deleteSignatureAt(int row)
{
    if (row >= 0 && row < m_allObjects.size())
        (m_store ? *m_store : ZQSignatureManager::manager()).removeObject(m_allObjects[row]);
    // Runs whichever tile was deleted, even when another one was selected, and also for a row out
    // of range.
    if (pdfView)
        pdfView->setAddStampObject(nullptr, false);
    collectionView->clearSelection();
    reloadSignatures();
}

void ZQSignatureListController::signatureCreated(const std::shared_ptr<ZQSignature>&)
{
    // The passed signature is not used. The list is read again from the store, where addSignature
    // inserts at the front, so row 0 is the newest record.
    reloadSignatures();
    if (!m_allObjects.isEmpty())
        selectSignatureAt(0);
}
