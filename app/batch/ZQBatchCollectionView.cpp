/*
 * Shows the batch tools as a column of hand-painted rows and turns clicks into a selection. On
 * construction the view gives itself to its presenter, which answers at once with the entries, and
 * one row is built for each. Rows and `data` share the same model objects, so selecting or
 * disabling means writing flags into the models and then calling reloadData to repaint. A click
 * runs the row's callback into pick, which reports to the delegate; setInputType moves the mark
 * without reporting.
 */
#include "batch/ZQBatchCollectionView.h"

#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"

#include <QEnterEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QColor themeColor(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

}  // namespace

ZQBatchCollectionViewItem::ZQBatchCollectionViewItem(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(ZQBatchCollectionView::kItemHeight);
    setAttribute(Qt::WA_Hover);
}

void ZQBatchCollectionViewItem::refresh()
{
    // Qt sends no mouse events to a disabled widget, so this also stops clicks on a row that is
    // disabled or has no model.
    setEnabled(model && !model->isDisable);
    setToolTip(model ? appLocalizedString(model->title) : QString());
    update();
}

void ZQBatchCollectionViewItem::paintEvent(QPaintEvent*)
{
    if (!model)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(8, 0, -8, 0);
    // A selected row keeps its fill while disabled; the hover fill needs an enabled row.
    if (model->isSelect || (m_hover && isEnabled())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(themeColor(model->isSelect ? "colorPrimary/bg-active" : "colorFill/hov-opacity"));
        painter.drawRoundedRect(frame, 4, 4);
    }
    const QIcon icon(QStringLiteral(":/batch/%1.svg").arg(model->isSelect ? model->selectImageString : model->imageString));
    // Text starts at 8 + 12 = 20, or at 44 behind an icon. In a row 200 wide with an icon, the
    // text gets 192 - 44 - 8 = 140 before it is elided.
    int textLeft = int(frame.left()) + 12;
    if (!icon.isNull()) {
        icon.paint(&painter, QRect(textLeft, (height() - 16) / 2, 16, 16));
        textLeft += 24;
    }
    QColor text = themeColor(model->isSelect ? "colorPrimary/text" : "colorText/1");
    if (!text.isValid())
        text = palette().color(QPalette::WindowText);
    if (!isEnabled())
        text.setAlphaF(0.4f);
    painter.setPen(text);
    const QRect textRect(textLeft, 0, int(frame.right()) - textLeft - 8, height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(appLocalizedString(model->title), Qt::ElideRight, textRect.width()));
}

void ZQBatchCollectionViewItem::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the row drops the click, so the user can still back out after pressing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
        clicked();
}

void ZQBatchCollectionViewItem::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void ZQBatchCollectionViewItem::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

ZQBatchCollectionView::ZQBatchCollectionView(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 16, 0, 16);
    m_layout->setSpacing(kLineSpacing);
    // The stretch stays last because rows are inserted at index i before it; it keeps them packed
    // at the top.
    m_layout->addStretch();
    // Has to come after the layout is made: showDataWithPresenter runs inside this call and
    // inserts rows into it.
    m_presenter.initPresenter(this);
}

void ZQBatchCollectionView::showDataWithPresenter(ZQBatchCollectionViewPrensenter*,
                                                  const QList<std::shared_ptr<ZQBatchCollectionViewModel>>& entries)
{
    data = entries;
    qDeleteAll(m_items);
    m_items.clear();
    for (int i = 0; i < data.size(); ++i) {
        auto* item = new ZQBatchCollectionViewItem(this);
        item->model = data[i];
        // The index is captured by value and matches the entry's place in `data`, which pick
        // relies on.
        item->clicked = [this, i] { pick(i); };
        m_layout->insertWidget(i, item);
        m_items << item;
    }
    reloadData();
}

void ZQBatchCollectionView::setInputType(ZQBatchCollectionViewType type)
{
    // A type with no entry, such as imageToPDF, leaves every row unmarked.
    const QString raw = zqBatchTypeRawValue(type);
    for (const auto& entry : std::as_const(data))
        entry->isSelect = zqBatchTypeRawValue(entry->type) == raw;
    reloadData();
}

void ZQBatchCollectionView::setIsDisable(bool disable)
{
    m_disable = disable;
    for (const auto& entry : std::as_const(data))
        entry->isDisable = disable;
    reloadData();
}

void ZQBatchCollectionView::pick(int index)
{
    if (m_disable || index < 0 || index >= data.size())
        return;
    for (const auto& entry : std::as_const(data))
        entry->isSelect = false;
    data[index]->isSelect = true;
    // Rows are refreshed before the delegate hears of the pick, so it finds the new mark in place.
    // Picking the marked entry again is reported too.
    reloadData();
    if (delegate)
        delegate->didSelectWithIndex(index, data[index]);
}

void ZQBatchCollectionView::reloadData()
{
    for (ZQBatchCollectionViewItem* item : std::as_const(m_items))
        item->refresh();
}

void ZQBatchCollectionView::updateUIThemeColor()
{
    update();
    reloadData();
}

void ZQBatchCollectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen border(themeColor("colorBorder/divider"));
    border.setWidthF(0.5);
    painter.setPen(border);
    // Half of the 0.5 pen falls on either side of the line, so an inset of 0.25 keeps the whole
    // stroke inside the widget.
    painter.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
}
