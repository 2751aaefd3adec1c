/*
 * Shows a choice field's options as a list, either inside a list box or as a drop-down beside a
 * combo box, turned with the field. showInPageView works out the frame and setupRotatedTable
 * builds the list in it, selects the field's option and only then connects the signals. From there
 * a changed selection goes straight into the field, and removeFromSuperview writes the row once
 * more only if the field differs. A drop-down also closes on a choice and hands the keyboard back
 * to its field. The PDF view and the field have to be set before showing.
 */
#include "editors/TPDFChoiceWidgetView.h"

#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "editors/TPDFEditorStyle.h"
#include "page/TPDFPage.h"
#include "view/TPDFPageView.h"
#include "view/TPDFView.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QListWidget>
#include <QSignalBlocker>

#include <functional>
#include <limits>

using namespace tpdf_editors;

namespace {
constexpr int kMaxVisibleRows = 6;
constexpr double kEmptyRowHeight = 20;

// The list's keys stay in the list: at its first or last row an arrow would otherwise reach
// the page view and scroll the page. A drop-down list takes its row with Return, Enter or
// Space, as a click takes it.
class ChoiceList : public QListWidget {
public:
    // Set for a drop-down only; while it is empty, Return, Enter and Space go to QListWidget as
    // usual.
    std::function<void()> chosen;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        // The keypad's Enter carries KeypadModifier, so that one is masked out; with Shift or Ctrl
        // held the key is not taken as a choice.
        const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
        if (chosen && plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            event->accept();
            chosen();
            return;
        }
        QListWidget::keyPressEvent(event);
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: event->accept(); break;
        default: break;
        }
    }
};

}  // namespace

TPDFChoiceWidgetView::TPDFChoiceWidgetView(QWidget* parent) : TPDFEditorHost(parent) {}

TPDFChoiceWidgetView::~TPDFChoiceWidgetView() = default;

double TPDFChoiceWidgetView::getHeight(int64_t index) const
{
    if (!m_widget || !m_widget->items() || index < 0 || index >= int64_t(m_widget->items()->size()))
        return kEmptyRowHeight;
    const auto& item = (*m_widget->items())[size_t(index)];
    const QString text = item->string.value_or(QString());
    QFont font = m_widget->font();
    // setPixelSize needs a value above 0. A font size of 11.6 is measured at 12 pixels, and the
    // result is still unscaled, so callers multiply it by the page scale.
    font.setPixelSize(std::max(1, int(std::lround(m_widget->fontSize()))));
    // The box is practically endless, so a text takes more than one line only through its own line
    // breaks.
    const double height = text.isEmpty()
                              ? 0
                              : QFontMetricsF(font)
                                    .boundingRect(QRectF(0, 0, std::numeric_limits<float>::max(), std::numeric_limits<float>::max()),
                                                  Qt::AlignLeft | Qt::TextWrapAnywhere, text)
                                    .height();
    return height > 0 ? height : kEmptyRowHeight;
}

void TPDFChoiceWidgetView::showInPageView(TPDFPageView* pageView, bool isListChoice, bool)
{
    m_pageView = pageView;
    m_isListChoice = isListChoice;
    setDrawsFieldBox(isListChoice);
    if (!pageView || !m_widget) {
        setGeometry(QRect());
        return;
    }
    beginEdit(m_pdfView, m_widget);
    const QRectF field = pageView->convertRectFromPage(m_widget->bounds());
    QRectF frame = field;
    const auto page = m_widget->page();
    const int64_t rotation = editorRotation(page ? page->rotation() : 0, m_widget->annotationRotation());
    // Brings negative and large rotations into 0 to 359 for the switch: -90 becomes 270, 450
    // becomes 90.
    const int64_t angle = ((rotation % 360) + 360) % 360;
    if (!isListChoice) {
        // The drop-down list lies after the field in the field's own reading direction, or
        // before it where the page view ends.
        const int64_t count = m_widget->items() ? int64_t(m_widget->items()->size()) : 0;
        // Whole rows of the first item's height, and the list's frame.
        const double row = std::max(1.0, std::round(getHeight(0) * pageScale(pageView)));
        // Ten options with rows of 15 pixels give 6 * 15 + 2 = 92; the other four are reached by
        // scrolling.
        const double h = double(std::min<int64_t>(count, kMaxVisibleRows)) * row + 2;
        const QRectF area = pageView->rect();
        switch (angle) {
        case 0:
            // With the field from y 700 to 720, a height of 92 and a page view ending at 760, the
            // list would end at 812, so it moves up to end at 700.
            frame = QRectF(field.x(), field.bottom(), field.width(), h);
            if (frame.bottom() > area.bottom())
                frame.moveBottom(field.top());
            break;
        case 90:
            // Text turned by 90 reads up the screen, so the side after the field is its right one,
            // and the list's height is measured across the screen.
            frame = QRectF(field.right(), field.y(), h, field.height());
            if (frame.right() > area.right())
                frame.moveRight(field.left());
            break;
        case 180:
            frame = QRectF(field.x(), field.top() - h, field.width(), h);
            if (frame.top() < area.top())
                frame.moveTop(field.bottom());
            break;
        case 270:
            frame = QRectF(field.left() - h, field.y(), h, field.height());
            if (frame.left() < area.left())
                frame.moveLeft(field.right());
            break;
        default: break;
        }
    }
    // setParent hides the widget, so show has to follow it. The geometry has to be set before
    // setupRotatedTable, which lays the list out from rect().
    setParent(pageView);
    setGeometry(frame.toAlignedRect());
    show();
    raise();
    // A rotation that is no quarter turn is passed on as 0, and the list then stands upright in
    // the field's own frame.
    setupRotatedTable(pageView, angle % 90 == 0 ? rotation : 0);
}

void TPDFChoiceWidgetView::setupRotatedTable(TPDFPageView* pageView, int64_t rotation)
{
    const double scale = pageScale(pageView);
    auto* list = new ChoiceList;
    m_tabview = list;
    watchTabKeys(m_tabview);
    // A list box's own border is drawn around the list by the editor.
    m_tabview->setFrameShape(m_isListChoice ? QFrame::NoFrame : QFrame::Box);
    m_tabview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabview->setSelectionMode(m_widget->multiSelcetFlag() ? QAbstractItemView::ExtendedSelection
                                                             : QAbstractItemView::SingleSelection);
    QPalette palette = m_tabview->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor::fromRgbF(235 / 255.0, 237 / 255.0, 247 / 255.0));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    m_tabview->setPalette(palette);
    m_tabview->setFont(scaledFont(m_widget->font(), m_widget->fontSize(), scale));
    const auto& items = m_widget->items();
    const int64_t count = items ? int64_t(items->size()) : 0;
    for (int64_t i = 0; i < count; ++i) {
        auto* row = new QListWidgetItem((*items)[size_t(i)]->string.value_or(QString()));
        // Measured and scaled as in showInPageView, so options of equal height fill the drop-down
        // with whole rows.
        row->setSizeHint(QSize(0, std::max(1, int(std::round(getHeight(i) * scale)))));
        m_tabview->addItem(row);
    }
    // A list box's list lies inside the field's border; a drop-down list has a frame of its own.
    const double inset = m_isListChoice ? boxWidth(pageView) : 0;
    const QRectF inner = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The list is sized as it is before turning: an inner frame 20 wide and 100 high holds a list
    // 100 wide and 20 high at 90 or 270.
    const QSizeF shown = rotation % 180 != 0 ? QSizeF(inner.height(), inner.width()) : inner.size();
    placeInner(m_tabview, inner, shown, rotation);
    {
        // Showing the field's choice is no choice of the user's.
        QSignalBlocker blocker(m_tabview);
        // A field without a value shows no chosen row.
        const int64_t index = m_widget->selectItemAtIndex();
        if (m_widget->hasSelectedItem() && index >= 0 && index < count)
            m_tabview->setCurrentRow(int(index));
    }
    // closeWithChoice does nothing until this is set, which is once the list is filled and placed.
    m_isClickTabview = true;
    // This holds for a drop-down too: each row the arrows select is written at once, before the
    // list is closed.
    connect(m_tabview, &QListWidget::itemSelectionChanged, this, &TPDFChoiceWidgetView::tableViewSelectionDidChange);
    if (!m_isListChoice) {
        connect(m_tabview, &QListWidget::itemClicked, this, [this] { closeWithChoice(); });
        list->chosen = [this] { closeWithChoice(); };
    }
    focusTextViewImmediateOrRetry();
}

int TPDFChoiceWidgetView::selectedRow() const
{
    // The current row alone is no choice: the list makes its first row current on focus.
    if (!m_tabview)
        return -1;
    const QList<QListWidgetItem*> selected = m_tabview->selectedItems();
    if (selected.isEmpty())
        return -1;
    const QListWidgetItem* current = m_tabview->currentItem();
    // With several rows selected the current one counts, provided it is itself selected; otherwise
    // the first one reported stands for the choice.
    return m_tabview->row(current && current->isSelected() ? current : selected.front());
}

void TPDFChoiceWidgetView::tableViewSelectionDidChange()
{
    if (m_removed || !m_widget || !m_tabview)
        return;
    const int row = selectedRow();
    const int64_t count = m_widget->items() ? int64_t(m_widget->items()->size()) : 0;
    // A cleared selection gives -1 and leaves the field's value as it was.
    if (row < 0 || row >= count)
        return;
    m_widget->setSelectItemAtIndex(row);
    m_widget->updateAppearanceStream();
    redisplay(m_pdfView, *m_widget);
}

void TPDFChoiceWidgetView::closeWithChoice()
{
    if (m_removed || m_isListChoice || !m_isClickTabview)
        return;
    // Held in locals because removal emits editorRemoved and schedules this object's deletion; the
    // QPointer turns null if the view goes meanwhile.
    const QPointer<TPDFView> view = m_pdfView;
    const auto field = m_widget;
    removeFromSuperview();
    // The keys go on from the combo box: Tab to the next field, the arrows through its options.
    if (view && field)
        view->focusFormField(field);
}

bool TPDFChoiceWidgetView::chooseRowAtGlobalPoint(const QPointF& global)
{
    if (m_removed || !m_tabview)
        return false;
    // itemAt expects viewport coordinates, which differ from the list's own by its frame.
    const QPoint inList = m_tabview->viewport()->mapFrom(m_tabview, innerPointFromGlobal(global).toPoint());
    QListWidgetItem* row = m_tabview->itemAt(inList);
    if (!row)
        return false;
    // Making the row current also selects it, so a change reaches the field through
    // tableViewSelectionDidChange. The list stays open.
    m_tabview->setCurrentItem(row);
    return true;
}

void TPDFChoiceWidgetView::removeFromSuperview()
{
    if (m_removed)
        return;
    // Set before anything else, so a further call, for instance when the page view hides, neither
    // writes nor emits editorRemoved again.
    m_removed = true;
    hide();
    if (m_widget && m_tabview) {
        const int row = selectedRow();
        const int64_t count = m_widget->items() ? int64_t(m_widget->items()->size()) : 0;
        if (row >= 0 && row < count && (!m_widget->hasSelectedItem() || row != m_widget->selectItemAtIndex())) {
            m_widget->setSelectItemAtIndex(row);
            m_widget->updateAppearanceStream();
            redisplay(m_pdfView, *m_widget);
        }
    }
    finishRemoval();
}
