/*
 * Shows the document's signatures as rows with a state icon, a title and a menu button, and runs
 * that menu's commands. reloadData turns the page view's signatures into model items and then
 * hangs a button widget on each row, since a model reset drops the old ones. A plain click goes to
 * the signature's page; a right click or the row's button settles the selection first and opens a
 * menu built from it. The two view commands go out through callbacks, while deletion passes a
 * permission check and a confirmation before the handler removes anything.
 */
#include "signatures/document/ZQNSignatureListView.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "signature/TPDFSignature.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQAlertTool.h"

#include "controls/ComponentButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

// The reset makes the view drop its selection and its row widgets, so whoever calls this has to
// build the menu buttons again, as reloadData does.
void ZQNSignatureListModel::setItems(std::vector<ZQNSignatureListItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

int ZQNSignatureListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows, so a valid parent reports none.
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

namespace {

QColor token(const QString& key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(key);
}

// The theme's "more" image; three dots in the text colour where the theme has none.
QImage moreImage()
{
    const QString name = QStringLiteral("icon_signatrue_list_more");
    if (auto image = ComponentLibrary::shared()->image(name))
        return *image;
    // 32 pixels at ratio 2 give a 16 by 16 point image. The ratio is set before the painter opens,
    // so the dots are placed in points: 3.5, 8 and 12.5 are 4.5 apart and centred on 8.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(token(QStringLiteral("colorText/2")));
    for (const qreal x : {3.5, 8.0, 12.5})
        painter.drawEllipse(QPointF(x, 8), 1.3, 1.3);
    return image;
}

}  // namespace

ZQNSignatureCellView::ZQNSignatureCellView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQNSignatureCellView"));
    setFixedSize(kButtonSize, kButtonSize);
    m_moreButton = new ComponentButton(this);
    m_moreButton->setObjectName(QStringLiteral("moreButton"));
    m_moreButton->setGeometry(rect());
    m_moreButton->setTarget(this, [this](ComponentButton* sender) { moreButtonAction(sender); });
    updateUI();
}

void ZQNSignatureCellView::moreButtonAction(ComponentButton* sender)
{
    if (moreAction)
        moreAction(this, sender);
}

void ZQNSignatureCellView::updateUI()
{
    // The image is fetched anew on each call because the drawn fallback takes its colour from the
    // theme; a theme change therefore has to come through here.
    m_moreButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::textGray, ComponentSize::xxs, ComponentState::normal, false, true, false, false,
        std::nullopt, moreImage(), false, QString()));
    m_moreButton->setProperty("imageName", QStringLiteral("icon_signatrue_list_more"));
    m_moreButton->reloadData();
}

QRect ZQNSignatureRowView::boxRect(const QRect& row)
{
    // The box is inset 16 points on both sides and leaves 4 free below as the gap to the next row.
    // A row from x 0 that is 300 wide gets a box from 16, 268 wide, whose right() is 283.
    return QRect(row.left() + 16, row.top(), row.width() - 32, row.height() - 4);
}

QRect ZQNSignatureRowView::moreButtonRect(const QRect& row)
{
    const QRect box = boxRect(row);
    const int size = ZQNSignatureCellView::kButtonSize;
    // QRect::right() is the last pixel inside the box, hence the + 1. With right() at 283 the
    // button's last pixel is 279, which leaves 4 pixels free at the edge whatever the button's
    // size.
    return QRect(box.right() - 4 - size + 1, box.top() + (box.height() - size) / 2, size, size);
}

// Selection wins over hover. The transparent result has alpha 0, which paint() takes as the sign
// to draw no box.
QColor ZQNSignatureRowView::boxColor(bool selected, bool hover)
{
    if (selected)
        return token(QStringLiteral("colorPrimary/bg-opacity-dark"));
    if (hover)
        return token(QStringLiteral("colorFill/hov-opacity"));
    return Qt::transparent;
}

QSize ZQNSignatureRowView::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), ZQNSignatureListView::kRowHeight};
}

void ZQNSignatureRowView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ComponentLibrary* theme = ComponentLibrary::shared();
    const QRect box = boxRect(option.rect);
    // The view uses one painter for its rows, so the hint, font and pen set here must not leak
    // into the next one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor fill = boxColor(option.state & QStyle::State_Selected, option.state & QStyle::State_MouseOver);
    if (fill.alpha() > 0) {
        const qreal radius = theme->numberFromKey(QStringLiteral("radius/xs")).value_or(4);
        QPainterPath path;
        path.addRoundedRect(QRectF(box), radius, radius);
        painter->fillPath(path, fill);
    }
    const int iconSize = 20;
    // For a row starting at x 0 the box starts at 16, the icon covers 24 to 43 and the text begins
    // at 50. The text's width is cut so that it stops 4 points before the menu button, and a
    // longer title is elided.
    const QRect icon(box.left() + 8, box.top() + (box.height() - iconSize) / 2, iconSize, iconSize);
    index.data(Qt::DecorationRole).value<QIcon>().paint(painter, icon);
    const QFont font = theme->getFontFromKey(QStringLiteral("mac/body-s-regular"));
    const QRect text(icon.right() + 7, box.top(), moreButtonRect(option.rect).left() - 4 - icon.right() - 7, box.height());
    painter->setFont(font);
    painter->setPen(token(QStringLiteral("colorText/1")));
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    painter->restore();
}

void ZQNSignatureRowView::setEditorData(QWidget*, const QModelIndex&) const
{
    // The rows' widgets are their menu buttons, which show nothing of the model.
}

// The view places row widgets through the delegate, just like editors. Without this override the
// style's text area would decide where the button goes, and it would no longer match the gap that
// paint() keeps free.
void ZQNSignatureRowView::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex&) const
{
    editor->setGeometry(moreButtonRect(option.rect));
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
    // With this policy the list emits customContextMenuRequested instead of handling the right
    // click itself; the lambda below depends on it.
    m_tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tableView->setItemDelegate(new ZQNSignatureRowView(m_tableView));
    // Hover tracking makes the view repaint rows as the mouse passes, with the State_MouseOver
    // flag that paint() turns into the hover box.
    m_tableView->setMouseTracking(true);
    m_tableView->viewport()->setAttribute(Qt::WA_Hover);
    m_tableView->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(m_tableView, 1);
    // Shares the space below the divider with the table; reloadData shows one of the two and hides
    // the other.
    m_emptyView = new QLabel(this);
    m_emptyView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_emptyView->setContentsMargins(0, 232, 0, 0);
    layout->addWidget(m_emptyView, 1);
    connect(m_tableView, &QListView::clicked, this, &ZQNSignatureListView::rowClicked);
    connect(m_tableView, &QListView::customContextMenuRequested, this, [this](const QPoint& point) {
        // The point is in the viewport's coordinates, which is what indexAt() expects and why the
        // viewport, not the list, maps it to the screen below.
        const QModelIndex index = m_tableView->indexAt(point);
        if (!index.isValid())
            return;
        // A right click on one of several selected rows keeps them all.
        if (!m_tableView->selectionModel()->isSelected(index))
            selectIndexWithIndex(index.row());
        showMenuAt(m_tableView->viewport()->mapToGlobal(point));
    });
    // This also covers undo and redo, which change the document without passing through
    // confirmAndRemove.
    m_handdler.didRemove = [this] { reloadData(); };
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
    updateUIThemeColor();
    updateUILanguage();
    reloadData();
}

// Rebuilds the rows from the page view's list. Without a page view the list is empty and the "No
// Signatures" text takes the table's place. The selection does not survive, because the model is
// reset.
void ZQNSignatureListView::reloadData()
{
    std::vector<ZQNSignatureListItem> items;
    TPDFListView* view = m_handdler.listView;
    const auto document = view ? view->document() : nullptr;
    if (view) {
        for (const auto& signature : view->signatures()) {
            // Entries without a signer get no row, so a row number is not a position in
            // view->signatures(): if the second of three has no signer, row 1 is the third
            // signature.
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
    // Has to follow setItems: the reset has just discarded the previous buttons, and the new ones
    // need indexes of the new rows.
    makeCellViews();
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
    // Moves the keyboard's current row along with the selection; NoUpdate keeps this call from
    // altering what the line above selected.
    m_tableView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void ZQNSignatureListView::makeCellViews()
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        auto* cell = new ZQNSignatureCellView;
        // The row number is captured by value and holds only until the next reset, which discards
        // this widget together with its lambda. Inserting or removing single rows without a reset
        // would leave the buttons pointing at the wrong signatures.
        cell->moreAction = [this, row](ZQNSignatureCellView*, ComponentButton* sender) { moreButtonClicked(row, sender); };
        m_tableView->setIndexWidget(m_model->index(row), cell);
    }
}

// Null for a row out of range or one that has no button yet.
ZQNSignatureCellView* ZQNSignatureListView::cellView(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    return qobject_cast<ZQNSignatureCellView*>(m_tableView->indexWidget(m_model->index(row)));
}

// The button selects its row alone, without going to its page, and opens the menu under itself.
void ZQNSignatureListView::moreButtonClicked(int row, ComponentButton* sender)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    selectIndexWithIndex(row);
    showMenuAt(sender->mapToGlobal(QPoint(0, sender->height())));
}

std::vector<int> ZQNSignatureListView::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_tableView->selectionModel()->selectedRows())
        if (index.row() < int(dataSource().size()))
            rows.push_back(index.row());
    // The selection model promises no row order, while firstSelectedSignature and setIsSignTask
    // take the front as the topmost row. Clicking row 3 and then adding row 1 gives 1, 3.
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
    // Goes to the page only when the clicked row is the sole selected one. With rows 1 and 3
    // selected, a click that deselects row 3 leaves only row 1, which differs from the clicked
    // index, so the page stays.
    if (rows.size() == 1 && index.isValid() && rows.front() == index.row() && view)
        view->goToPageIndex(dataSource()[size_t(index.row())].documentIdx, true);
}

// The menu follows the selection: none gives an empty menu, one row gives both detail commands and
// Delete, several give Delete alone. A sign task is tested before the count and never offers
// Delete. The dash is no command; makeMenu turns it into a separator.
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
        // Commands are told apart by identifier and not by the visible text, which changes with
        // the language.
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
    // popup() returns at once, so the menu has to live on the heap and delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPoint);
}

void ZQNSignatureListView::runMenuAction(const QString& identifier)
{
    // Sign tasks are refused here as well as in menuIdentifiers, so an identifier passed in
    // directly cannot delete either.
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

// With several rows selected the topmost one counts. Null when nothing is selected or the
// signature has no signers, in which case the two detail commands do nothing.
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

// Deletes nothing by itself: it settles whether the document may change and then hands over to
// confirmAndRemove. An empty list, a missing document or a sign task ends it silently.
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
    // The answer arrives in a callback, so the view is held weakly and the signatures are copied;
    // a selection changed in the meantime does not alter what gets deleted.
    QPointer<ZQNSignatureListView> self = this;
    ZQAlertTool::runModel(ZQAlertTool::Warning, appLocalizedString(QStringLiteral("Do you want to delete Signature?")),
                          QString(), {appLocalizedString(kDelete), appLocalizedString(QStringLiteral("Cancel"))},
                          [self, signatures](int answer) {
                              if (!self || answer != ZQAlertTool::kFirstButton)
                                  return;
                              bool removed = false;
                              // The call stands left of || on purpose. Written the other way
                              // round, the first success would short-circuit the rest: of three
                              // signatures only the first would go. One failed removal does not
                              // stop the others either.
                              for (const auto& signature : signatures)
                                  removed = self->m_handdler.removeSignature(signature) || removed;
                              // The reload that didRemove triggered may have run before the
                              // handler shortened the page view's list, so the rows are read once
                              // more now that the list is final.
                              if (removed)
                                  self->reloadData();
                          });
}

void ZQNSignatureListView::keyPressEvent(QKeyEvent* event)
{
    // Both keys count because the key labelled "delete" on Mac keyboards arrives as Backspace.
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
    // A sign task works on one signature, so a wider selection shrinks to its topmost row: 2, 4
    // and 5 become 2. This runs after the mode change, which governs new selections and is not
    // relied on to trim the present one.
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
    setPalette(palette);
    m_tableView->setPalette(palette);
    QPalette divider = m_dividView->palette();
    divider.setColor(QPalette::Window, theme->getComponentColorFromKey(QStringLiteral("colorBorder/divider")));
    m_dividView->setPalette(divider);
    // Rows read their colours from the theme while painting, so the repaint below is enough for
    // them. The buttons hold a finished image and have to be given a new one.
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (ZQNSignatureCellView* cell = cellView(row))
            cell->updateUI();
    m_tableView->viewport()->update();
}

// Only the fixed texts need setting here: a menu is translated each time it is built, and the row
// titles are the signatures' own names.
void ZQNSignatureListView::updateUILanguage()
{
    m_titleTextField->setText(appLocalizedString(QStringLiteral("Sign_SignatureList_Title")));
    m_emptyView->setText(appLocalizedString(QStringLiteral("No Signatures")));
}
