#include "signatures/document/ZQNSignatureListView.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStandIns.h"
#include "signature/TPDFSignature.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQAlertTool.h"

#include <QKeyEvent>
#include <QLabel>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

void ZQNSignatureListModel::setItems(std::vector<ZQNSignatureListItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

int ZQNSignatureListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ZQNSignatureListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_items.size()))
        return {};
    const ZQNSignatureListItem& item = m_items[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return item.title;
    case Qt::DecorationRole:
        return signatureStateIcon(item.status);
    case Qt::SizeHintRole:
        return QSize(0, ZQNSignatureListView::kRowHeight);
    case kImageNameRole:
        return signatureStateImageName(item.status);
    default:
        return {};
    }
}

ZQNSignatureListView::ZQNSignatureListView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQNSignatureListView"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 12, 0);
    m_titleTextField = new QLabel(this);
    m_titleTextField->setContentsMargins(16, 0, 16, 0);
    QFont bold = m_titleTextField->font();
    bold.setBold(true);
    m_titleTextField->setFont(bold);
    titleRow->addWidget(m_titleTextField, 1);
    m_closeButton = new QPushButton(QStringLiteral("\u2715"), this);  // "whatnewClose"
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setFlat(true);
    m_closeButton->setFixedSize(20, 20);
    m_closeButton->hide();
    connect(m_closeButton, &QPushButton::clicked, this, [this] {
        if (didClose)
            didClose();
    });
    titleRow->addWidget(m_closeButton);
    layout->addLayout(titleRow);
    m_dividView = new QWidget(this);
    m_dividView->setFixedHeight(1);
    m_dividView->setAutoFillBackground(true);
    layout->addWidget(m_dividView);
    m_model = new ZQNSignatureListModel(this);
    m_tableView = new QListView(this);
    m_tableView->setModel(m_model);
    m_tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setIconSize(QSize(20, 20));
    m_tableView->setSpacing(0);
    m_tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tableView->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(m_tableView, 1);
    m_emptyView = new QLabel(this);
    m_emptyView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_emptyView->setContentsMargins(0, 232, 0, 0);
    layout->addWidget(m_emptyView, 1);
    connect(m_tableView, &QListView::clicked, this, &ZQNSignatureListView::rowClicked);
    connect(m_tableView, &QListView::customContextMenuRequested, this, [this](const QPoint& point) {
        const QModelIndex index = m_tableView->indexAt(point);
        if (!index.isValid())
            return;
        // A right click on one of several selected rows keeps them all.
        if (!m_tableView->selectionModel()->isSelected(index))
            selectIndexWithIndex(index.row());
        showMenuAt(m_tableView->viewport()->mapToGlobal(point));
    });
    m_handdler.didRemove = [this] { reloadData(); };
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
    updateUIThemeColor();
    updateUILanguage();
    reloadData();
}

void ZQNSignatureListView::reloadData()
{
    std::vector<ZQNSignatureListItem> items;
    TPDFListView* view = m_handdler.listView;
    const auto document = view ? view->document() : nullptr;
    if (view) {
        for (const auto& signature : view->signatures()) {
            if (!signature || signature->signers().empty())
                continue;
            ZQNSignatureListItem item;
            item.status = signatureStateOf(signature);
            item.title = signature->name().value_or(QString());
            item.documentIdx = int64_t(signature->pageIndexWithDocument(document));
            item.signature = signature;
            items.push_back(std::move(item));
        }
    }
    m_model->setItems(std::move(items));
    const bool empty = m_model->rowCount() == 0;
    m_tableView->setVisible(!empty);
    m_emptyView->setVisible(empty);
}

void ZQNSignatureListView::selectIndexWithIndex(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row);
    m_tableView->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    m_tableView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

std::vector<int> ZQNSignatureListView::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_tableView->selectionModel()->selectedRows())
        if (index.row() < int(dataSource().size()))
            rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::shared_ptr<TPDFSignature>> ZQNSignatureListView::getAllSelectSignature() const
{
    std::vector<std::shared_ptr<TPDFSignature>> list;
    for (int row : selectedRows())
        list.push_back(dataSource()[size_t(row)].signature);
    return list;
}

void ZQNSignatureListView::rowClicked(const QModelIndex& index)
{
    const std::vector<int> rows = selectedRows();
    TPDFListView* view = m_handdler.listView;
    if (rows.size() == 1 && index.isValid() && rows.front() == index.row() && view)
        view->goToPageIndex(dataSource()[size_t(index.row())].documentIdx, true);
}

QStringList ZQNSignatureListView::menuIdentifiers() const
{
    const size_t count = selectedRows().size();
    if (count == 0)
        return {};
    if (m_isSignTask)
        return {kViewSignatureDetails, kViewCertificateDetails};
    if (count > 1)
        return {kDelete};
    return {kViewSignatureDetails, kViewCertificateDetails, QStringLiteral("—"), kDelete};
}

QMenu* ZQNSignatureListView::makeMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setMinimumWidth(180);
    for (const QString& identifier : menuIdentifiers()) {
        if (identifier == QStringLiteral("—")) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(appLocalizedString(identifier));
        action->setData(identifier);
        QPointer<ZQNSignatureListView> self = this;
        connect(action, &QAction::triggered, this, [self, identifier] {
            if (self)
                self->runMenuAction(identifier);
        });
    }
    return menu;
}

void ZQNSignatureListView::showMenuAt(const QPoint& globalPoint)
{
    QMenu* menu = makeMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPoint);
}

void ZQNSignatureListView::runMenuAction(const QString& identifier)
{
    if (identifier == kDelete && !m_isSignTask)
        deleteSignatureAction();
    else if (identifier == kViewSignatureDetails)
        signatureDetailsAction();
    else if (identifier == kViewCertificateDetails)
        certificateRowAction();
}

void ZQNSignatureListView::signatureDetailsAction()
{
    if (const auto signature = firstSelectedSignature(); signature && viewSignatureDetail)
        viewSignatureDetail(signature);
}

void ZQNSignatureListView::certificateRowAction()
{
    if (const auto signature = firstSelectedSignature(); signature && viewCertificateDetail)
        viewCertificateDetail(signature);
}

std::shared_ptr<TPDFSignature> ZQNSignatureListView::firstSelectedSignature() const
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return nullptr;
    const auto& signature = dataSource()[size_t(rows.front())].signature;
    if (!signature || signature->signers().empty())
        return nullptr;
    return signature;
}

void ZQNSignatureListView::removeSignatureFor(const std::vector<std::shared_ptr<TPDFSignature>>& signatures)
{
    TPDFListView* view = m_handdler.listView;
    const auto document = view ? view->document() : nullptr;
    if (signatures.empty() || !document || m_isSignTask)
        return;
    if (document->allowsDocumentChanges()) {
        confirmAndRemove(signatures);
        return;
    }
    // The gate asks once; when the unlock still leaves changes forbidden it runs nothing, and
    // the user hears why rather than being asked again.
    QPointer<ZQNSignatureListView> self = this;
    m_gate.performWithOwnerRights(
        document, [](const TPDFDocument& shown) { return shown.allowsDocumentChanges(); },
        [self, signatures] {
            if (self)
                self->confirmAndRemove(signatures);
        },
        [self] {
            if (self)
                ZQAlertTool::runModel(ZQAlertTool::Warning,
                                      appLocalizedString(QStringLiteral("This document does not allow changes.")), QString(),
                                      {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
        });
}

void ZQNSignatureListView::confirmAndRemove(const std::vector<std::shared_ptr<TPDFSignature>>& signatures)
{
    QPointer<ZQNSignatureListView> self = this;
    ZQAlertTool::runModel(ZQAlertTool::Warning, appLocalizedString(QStringLiteral("Do you want to delete Signature?")),
                          QString(), {appLocalizedString(kDelete), appLocalizedString(QStringLiteral("Cancel"))},
                          [self, signatures](int answer) {
                              if (!self || answer != ZQAlertTool::kFirstButton)
                                  return;
                              bool removed = false;
                              for (const auto& signature : signatures)
                                  removed = self->m_handdler.removeSignature(signature) || removed;
                              if (removed)
                                  self->reloadData();
                          });
}

void ZQNSignatureListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        deleteSignatureAction();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ZQNSignatureListView::setIsSignTask(bool signTask)
{
    m_isSignTask = signTask;
    m_closeButton->setVisible(signTask);
    m_tableView->setSelectionMode(signTask ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    if (signTask && selectedRows().size() > 1)
        selectIndexWithIndex(selectedRows().front());
}

void ZQNSignatureListView::updateUIThemeColor()
{
    const ComponentLibrary* theme = ComponentLibrary::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, theme->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")));
    palette.setColor(QPalette::Base, theme->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")));
    palette.setColor(QPalette::Text, theme->getComponentColorFromKey(QStringLiteral("colorText/1")));
    palette.setColor(QPalette::WindowText, theme->getComponentColorFromKey(QStringLiteral("colorText/2")));
    palette.setColor(QPalette::Highlight, theme->getComponentColorFromKey(QStringLiteral("colorPrimary/bg-opacity-dark")));
    palette.setColor(QPalette::HighlightedText, theme->getComponentColorFromKey(QStringLiteral("colorText/1")));
    setPalette(palette);
    m_tableView->setPalette(palette);
    QPalette divider = m_dividView->palette();
    divider.setColor(QPalette::Window, theme->getComponentColorFromKey(QStringLiteral("colorBorder/divider")));
    m_dividView->setPalette(divider);
}

void ZQNSignatureListView::updateUILanguage()
{
    m_titleTextField->setText(appLocalizedString(QStringLiteral("Sign_SignatureList_Title")));
    m_emptyView->setText(appLocalizedString(QStringLiteral("No Signatures")));
}
