/*
 * Paints the rows and header of the merge table and builds the view shown while the merge list is
 * empty. The table parts look up their theme colours at each paint, but the empty view stores them
 * in style sheets and fonts, so updateUIThemeColor() has to run again after a theme change. A drop
 * goes from the drag view through its dragAction to the blank view, which passes the paths to its
 * own dragAction. A left press on the drag view is caught by the blank view's event filter and
 * ends in mouseDownAction.
 */
#include "pages/ZQNMergeTableCells.h"

#include "tools/ZQNFileAttribute.h"
#include "pages/ZQMergeTools.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QColor token(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

// Keeps the order of the URLs and leaves out those that are not local files, such as web links, so
// the list can be empty even when the data has URLs.
QStringList localPaths(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

// Goes by the lower-cased extension alone, so "photo.JPG" is looked up as "jpg"; the file's
// content is not read.
bool isImagePath(const QString& path)
{
    return ZQMergeTools::mergeImageTypes().contains(QFileInfo(path).suffix().toLower());
}

}  // namespace

QColor ZQNMergeTableRowView::backgroundColor(const ZQNFileAttribute& file)
{
    return token(file.select || file.hover ? "colorPrimary/bg-active" : "colorFill/hight");
}

void ZQNMergeTableRowView::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    // The base class would draw its own highlight, focus frame and hover effect over the file's
    // background, so these flags are cleared in a copy of the option.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    // The fill has to come before the base class draws the text. Without a callback, or without a
    // file for the row, the background stays as it is and the text is still drawn.
    if (const ZQNFileAttribute* file = fileAtRow ? fileAtRow(index.row()) : nullptr)
        painter->fillRect(option.rect, backgroundColor(*file));
    // With the selected flag cleared, the base class takes the text colour from this palette role,
    // unless the model supplies a foreground of its own.
    plain.palette.setColor(QPalette::Text, token("colorText/1"));
    QStyledItemDelegate::paint(painter, plain, index);
}

ZQNMergeTableHeaderCell::ZQNMergeTableHeaderCell(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // A header view created directly is not clickable by default, and without this its sections
    // would not report clicks.
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QLineF ZQNMergeTableHeaderCell::dividerLine(const QRectF& rect)
{
    // For a section with its top at 0 and a height of 28 the line runs from y 4 to y 24, since the
    // bottom of a QRectF is its top plus its height.
    return QLineF(rect.left(), rect.top() + 4, rect.left(), rect.bottom() - 4);
}

void ZQNMergeTableHeaderCell::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The pen and font set below must not leak into whatever is painted next with the same
    // painter, hence the matching restore() at the end.
    painter->save();
    painter->fillRect(rect, token("colorFill/4"));
    painter->setPen(QPen(token("colorBorder/divider"), 0.5));
    painter->drawLine(dividerLine(rect));
    const QString title = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    painter->setPen(token("colorText/1"));
    painter->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-medium")));
    const QRect text = rect.adjusted(8, 0, -8, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, title);
    // This method replaces the base class's drawing completely, so the sort arrow has to be drawn
    // here too. In a section whose right edge is 99 the arrow box covers x 81 to 90.
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        QStyleOptionHeader arrow;
        arrow.initFrom(this);
        arrow.rect = QRect(rect.right() - 18, rect.center().y() - 5, 10, 10);
        arrow.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                                          : QStyleOptionHeader::SortDown;
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
    }
    painter->restore();
}

ZQMergeBlankDragView::ZQMergeBlankDragView(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
}

bool ZQMergeBlankDragView::acceptsPaths(const QStringList& paths)
{
    if (paths.size() == 1) {
        // One file: the file it names, links followed, decides.
        const QString resolved = QFileInfo(paths.first()).canonicalFilePath();
        // The canonical path is empty when the file does not exist; the path as given then
        // decides.
        const QString path = resolved.isEmpty() ? paths.first() : resolved;
        return path.toLower().endsWith("pdf") || isImagePath(path);
    }
    // The first path that is not a PDF settles the answer. A PDF, a PNG and then a text file are
    // accepted, because the loop returns at the PNG; with the text file ahead of the PNG they are
    // refused.
    for (const QString& path : paths) {
        if (!path.toLower().endsWith("pdf"))
            return isImagePath(path);
    }
    return !paths.isEmpty();
}

bool ZQMergeBlankDragView::acceptsDrag(const QMimeData& data)
{
    return data.hasUrls() && acceptsPaths(localPaths(data));
}

void ZQMergeBlankDragView::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(*event->mimeData())) {
        // Copy tells the drag source to keep its files. accept() preserves this choice, whereas
        // acceptProposedAction() would go back to the action the source proposed.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ZQMergeBlankDragView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    // The types are not checked again here, and the list is empty if none of the URLs is local, so
    // the receiver of dragAction has to cope with both.
    const QStringList paths = localPaths(*event->mimeData());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (dragAction)
        dragAction(paths);
}

ZQMergeBlankView::ZQMergeBlankView(QWidget* parent) : QWidget(parent)
{
    // A QWidget subclass does not paint a style sheet background without this attribute, and
    // updateUIThemeColor() sets the background that way.
    setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_dragView = new ZQMergeBlankDragView;
    outer->addWidget(m_dragView);
    auto* layout = new QVBoxLayout(m_dragView);
    m_title = new QLabel;
    m_subtitle = new QLabel;
    m_subtitle->setWordWrap(true);
    for (QLabel* label : {m_title, m_subtitle}) {
        label->setAlignment(Qt::AlignCenter);
        // Presses on the texts have to reach the drag view behind them, since that is the widget
        // the event filter watches.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    layout->addStretch();
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    layout->addStretch();
    m_dragView->installEventFilter(this);
    // The outer dragAction is looked up at the time of the drop, so the owner can set or replace
    // it after construction.
    m_dragView->dragAction = [this](const QStringList& paths) {
        if (dragAction)
            dragAction(paths);
    };
    updateUIThemeColor();
    updateUILanguage();
}

void ZQMergeBlankView::updateUIThemeColor()
{
    ComponentLibrary* library = ComponentLibrary::shared();
    // The type selector keeps the background from spreading to the child widgets. It matches the
    // class name, so renaming the class means changing this string too.
    setStyleSheet(QStringLiteral("ZQMergeBlankView { background: %1; }")
                      .arg(library->getComponentColorFromKey(QStringLiteral("colorBg/layout-low")).name()));
    QFont title = library->getFontFromKey(QStringLiteral("mac/body-s-medium"));
    // A font sized in points reports a pixel size of -1, so the unit in use has to be scaled. In
    // pixels this is integer arithmetic: 12 becomes 16 and 13 becomes 17.
    if (title.pixelSize() > 0)
        title.setPixelSize(title.pixelSize() * 4 / 3);
    else
        title.setPointSizeF(title.pointSizeF() * 4 / 3);
    m_title->setFont(title);
    m_subtitle->setFont(library->getFontFromKey(QStringLiteral("mac/body-s-regular")));
    const QString color = library->getComponentColorFromKey(QStringLiteral("colorText/1")).name();
    m_title->setStyleSheet(QStringLiteral("color: %1").arg(color));
    m_subtitle->setStyleSheet(QStringLiteral("color: %1").arg(color));
}

void ZQMergeBlankView::updateUILanguage()
{
    m_title->setText(appLocalizedString(QStringLiteral("Select Files")));
    m_subtitle->setText(appLocalizedString(QStringLiteral(
        "Drop files here or Click Add Files at upper left corner. You can drag files to reorder as you need.")));
    m_dragView->setToolTip(appLocalizedString(QStringLiteral("Drag files here to add it")));
}

void ZQMergeBlankView::emptyMouseDownAction()
{
    if (mouseDownAction)
        mouseDownAction(this);
}

bool ZQMergeBlankView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dragView && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emptyMouseDownAction();
        // Returning true stops the press here, so the drag view does not handle it as well; other
        // buttons and events pass through.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
