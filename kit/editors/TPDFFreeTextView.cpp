/*
 * Runs a text box's in-place editor: a text widget laid over the annotation, which follows the
 * typing as it happens. showInPageView records the opening state, builds and places the widget,
 * then hides the annotation's own drawing. From then on each text change goes through updatetext,
 * which stores the text, grows the bounds where needed and lays the editor out again.
 * removeFromSuperview undoes the hiding, refreshes the appearance and ends the editor. Bounds and
 * border widths are kept in page units and multiplied by scale() for pixels. The annotation is
 * held weakly, so each method locks it first.
 */
#include "editors/TPDFFreeTextView.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "editors/TPDFEditorStyle.h"
#include "page/TPDFPage.h"
#include "view/TPDFPageView.h"
#include "view/TPDFView.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <limits>

using namespace tpdf_editors;

// --- CustomTextView ---

CustomTextView::CustomTextView(QWidget* parent) : QTextEdit(parent)
{
    // Pasted formatting is dropped, since the annotation takes back plain text only.
    setAcceptRichText(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setUndoRedoEnabled(false);
}

bool CustomTextView::allowsCopying() const
{
    // With no view or no document the answer is no, so copying is refused rather than allowed by
    // default.
    auto document = m_pdfView ? m_pdfView->document() : nullptr;
    return document && document->allowsCopying();
}

void CustomTextView::applyColorToAllText(const QColor& color)
{
    QTextCursor cursor(document());
    // The selection belongs to this local cursor, so the user's caret and selection stay put;
    // merging changes the foreground and leaves other character formats alone.
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(color);
    cursor.mergeCharFormat(format);
}

void CustomTextView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_pdfView) {
            // sendEvent delivers before it returns, so the copy can live on the stack.
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
            QApplication::sendEvent(m_pdfView, &copy);
        }
        // Accepted even without a view, so Escape does not travel on to the parent widgets.
        event->accept();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_C:
            // In a document that forbids copying nothing leaves the editor, not even to the
            // delegate.
            if (allowsCopying()) {
                copy();
                if (m_copyForwarder)
                    m_copyForwarder->_internalTextView(this, toPlainText());
            }
            event->accept();
            return;
        case Qt::Key_X:
            if (allowsCopying())
                cut();
            event->accept();
            return;
        case Qt::Key_V:
            paste();
            event->accept();
            return;
        case Qt::Key_A:
            selectAll();
            event->accept();
            return;
        default: break;
        }
    }
    // Copy and cut through the platform's other key bindings follow the same permission.
    if ((event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) && !allowsCopying()) {
        // Reached by bindings such as Ctrl+Insert or Shift+Delete, which the switch above does not
        // catch.
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// --- TPDFFreeTextView ---

TPDFFreeTextView::TPDFFreeTextView(QWidget* parent) : TPDFEditorHost(parent) {}

TPDFFreeTextView::~TPDFFreeTextView() = default;

double TPDFFreeTextView::scale() const { return pageScale(m_pageView); }

void TPDFFreeTextView::showInPageView(TPDFPageView* pageView, bool)
{
    auto annotation = freeText();
    m_pageView = pageView;
    if (!pageView || !annotation) {
        setGeometry(QRect());
        return;
    }
    // Must come before the first change to the annotation, because the undo step compares against
    // the state taken here.
    beginEdit(m_pdfView, annotation);
    const QRectF frame = pageView->convertRectFromPage(annotation->bounds());
    setParent(pageView);
    // toAlignedRect rounds outwards to whole pixels so the box is fully covered: a span from 10.4
    // to 30.6 becomes 10 to 31.
    setGeometry(frame.toAlignedRect());
    const double s = scale();
    m_borderWidth = annotation->borderWidth();
    m_border = annotation->border();
    const double bw = m_borderWidth * s;
    const auto color = annotation->borderColor();
    // An invalid colour stands for no border colour; paintEvent then draws no border.
    m_borderColor = color ? *color : QColor();
    const auto page = annotation->page();
    const int64_t rotation = editorRotation(page ? page->rotation() : 0, annotation->annotationRotation());
    // Measured from the rounded widget, and kept at one pixel or more when the borders are wider
    // than the box.
    const double w = std::max(1.0, width() - 2 * bw), h = std::max(1.0, height() - 2 * bw);
    // A quarter turn swaps the sides: a 200 by 50 area at rotation 90 needs a widget of 50 by 200
    // before it is turned.
    const QSizeF inner = rotation % 180 != 0 ? QSizeF(h, w) : QSizeF(w, h);

    m_contentsShowView = new CustomTextView;
    m_contentsShowView->setPdfView(m_pdfView);
    m_contentsShowView->setCopyForwarder(this);
    m_contentsShowView->setFrameShape(QFrame::NoFrame);
    m_contentsShowView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_contentsShowView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_contentsShowView->document()->setDocumentMargin(1);
    const QFont font = annotation->font();
    m_contentsShowView->setFont(scaledFont(font, font.pointSizeF(), s));
    const QColor text = textColor(annotation->fontColor(), annotation->opacity());
    const QColor face = faceColor(annotation->color(), annotation->opacity());
    applyColors(m_contentsShowView, text, face);
    applyColors(this, text, face);
    m_contentsShowView->setAlignment(qtAlignment(annotation->alignment()));
    m_originalText = annotation->contents();
    m_updating = true;
    m_contentsShowView->setPlainText(m_originalText);
    // setAlignment works on the selected paragraphs, so everything is selected first; moving the
    // cursor to the end afterwards drops the selection.
    m_contentsShowView->selectAll();
    m_contentsShowView->setAlignment(qtAlignment(annotation->alignment()));
    m_contentsShowView->moveCursor(QTextCursor::End);
    m_updating = false;
    // Connected after the text is loaded, so filling the editor does not count as typing.
    connect(m_contentsShowView, &QTextEdit::textChanged, this, &TPDFFreeTextView::updatetext);

    placeInner(m_contentsShowView, QRectF(bw, bw, w, h), inner, rotation);

    // Kit flags only: opening the editor leaves the document as it is.
    m_isAnHiden = annotation->isEditingAnnotation();
    // The flag's earlier value has just been saved in m_isAnHiden, and removeFromSuperview puts it
    // back.
    annotation->setIsEditingAnnotation(true);
    annotation->setAnnotationShouldDisplay(false);
    show();
    raise();
    update();
    if (m_pdfView && page)
        m_pdfView->setNeedsDisplayAnnotationViewForPage(page);
    // The editor may be closed or deleted before the event loop turns, so both are checked before
    // it takes the focus.
    QPointer<TPDFFreeTextView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && !self->m_removed)
            self->focusTextViewImmediateOrRetry();
    });
}

void TPDFFreeTextView::updatetext()
{
    auto annotation = freeText();
    // Changes made by the editor itself, or arriving after it has closed, must not reach the
    // annotation.
    if (!annotation || !m_contentsShowView || m_updating || m_removed)
        return;
    const QString text = m_contentsShowView->toPlainText();
    if (text != annotation->contents())
        annotation->setContents(text);

    // Both rectangles are in page units, but `shown` comes from the widget's rounded pixels and
    // can be slightly larger than `box`.
    const QRectF box = annotation->bounds();
    const QRectF shown = m_pageView ? m_pageView->convertRectToPage(QRectF(geometry())) : box;
    const double bw = annotation->borderWidth();
    const double s = scale();
    QFont font = annotation->font();
    // One pixel per point makes the measurement independent of zoom; the wrap width below is
    // divided by the scale to match. That width is the widget's before turning, so it follows the
    // direction of the lines.
    font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF()))));
    const double textWidth = m_contentsShowView->width() / s;
    // Empty text is not measured and keeps QSizeF's default of -1 by -1, so it asks for no more
    // than the borders need.
    QSizeF used;
    if (!text.isEmpty())
        used = QFontMetricsF(font)
                   .boundingRect(QRectF(0, 0, textWidth, std::numeric_limits<float>::max()), Qt::TextWordWrap, text)
                   .size();
    const double tw = used.width(), th = used.height();
    QRectF grown = box;
    if (TPDFKitConfig::sharedInstance().enableFreeTextAnnotationAutoresizingMaskWidth()) {
        // Height grows towards smaller y, keeping the edge at y + height. With box and shown both
        // at y 100 and height 20, bw 1 and th 28, the height becomes 30 and y becomes 90, so that
        // edge stays at 120. Width grows from x, and `r` carries both changes when both are
        // needed.
        QRectF r = shown;
        if (2 * bw + th > box.height()) {
            r.setHeight(2 * bw + th);
            r.moveTop(shown.y() - (r.height() - box.height()));
            grown = r;
        }
        if (2 * bw + tw > box.width()) {
            r.setWidth(2 * bw + tw + 4);
            grown = r;
        }
    } else {
        // The 4 spare units are not part of the tests below, so a box that has just grown takes a
        // little more text before growing again. With y 100, height 20, bw 1 and th 28, n is 34
        // and case 0 moves y to 86.
        const double n = 2 * bw + th + 4;
        // Bounds are in page coordinates, so the annotation's own turn picks the side that moves.
        // At 90 and 270 the lines stack across the width, so the width grows instead of the
        // height. The edge where the text starts stays fixed, and any other angle keeps the box.
        switch (annotation->annotationRotation()) {
        case 0:
            if (2 * bw + th > box.height())
                grown = QRectF(box.x(), box.y() - (n - box.height()), shown.width(), n);
            break;
        case 90:
            if (2 * bw + th > box.width())
                grown = QRectF(box.x(), box.y(), n, shown.height());
            break;
        case 180:
            if (2 * bw + th > box.height())
                grown = QRectF(box.x(), box.y(), shown.width(), n);
            break;
        case 270:
            if (2 * bw + th > box.width())
                grown = QRectF(box.x() - (n - box.width()), box.y(), n, shown.height());
            break;
        default: break;
        }
    }
    // The appearance is rebuilt here only for a new box; a change of text alone waits for
    // removeFromSuperview.
    if (grown != box) {
        annotation->setBounds(grown);
        annotation->updateAppearanceStream();
    }
    updateAnnotationFreeTextBounds(annotation);
    if (m_pdfView)
        if (auto page = annotation->page())
            m_pdfView->setNeedsDisplayAnnotationViewForPage(page);
}

void TPDFFreeTextView::updateAnnotationFreeTextBounds(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (!annotation || !m_pageView)
        return;
    // Set first, because the inner size below is read from the new width and height.
    setGeometry(m_pageView->convertRectFromPage(annotation->bounds()).toAlignedRect());
    const double bw = m_borderWidth * scale();
    const double w = std::max(1.0, width() - 2 * bw), h = std::max(1.0, height() - 2 * bw);
    updateInnerPlacement(QRectF(bw, bw, w, h), innerRotation() % 180 != 0 ? QSizeF(h, w) : QSizeF(w, h));
    update();
}

void TPDFFreeTextView::updateAnnotationFreeTextFont(const std::shared_ptr<TPDFAnnotation>&)
{
    auto annotation = freeText();
    if (!annotation || !m_contentsShowView)
        return;
    // The argument is not used: the font comes from the annotation being edited, so it must be set
    // there before this call.
    const QFont font = annotation->font();
    m_contentsShowView->setFont(scaledFont(font, font.pointSizeF(), scale()));
}

void TPDFFreeTextView::setEditAnnotationFreeTextBackgroundColor(const std::optional<QColor>& color)
{
    auto annotation = freeText();
    if (!m_contentsShowView || !annotation)
        return;
    // Changes the face only and keeps the current text colour. The annotation supplies the
    // opacity, and its stored colour is not written here.
    applyColors(m_contentsShowView, m_contentsShowView->palette().color(QPalette::Text), faceColor(color, annotation->opacity()));
    if (m_pdfView && annotation->page())
        m_pdfView->setNeedsDisplayAnnotationViewForPage(annotation->page());
}

void TPDFFreeTextView::setEditAnnotationFreeTextColor(const std::optional<QColor>& color)
{
    auto annotation = freeText();
    if (!m_contentsShowView || !annotation)
        return;
    // The counterpart for text: the face stays as it is, and the stored font colour is not
    // written.
    applyColors(m_contentsShowView, textColor(color, annotation->opacity()), m_contentsShowView->palette().color(QPalette::Base));
    if (m_pdfView && annotation->page())
        m_pdfView->setNeedsDisplayAnnotationViewForPage(annotation->page());
}

void TPDFFreeTextView::setEditAnnotationFreeTextBorderColor(const std::optional<QColor>& color)
{
    if (auto annotation = freeText()) {
        annotation->setBorderColor(color);
        // Read back, so that the editor paints what the annotation holds after the call.
        const auto stored = annotation->borderColor();
        m_borderColor = stored ? *stored : QColor();
    }
    update();
}

void TPDFFreeTextView::setEditAnnotationFreeTextBorder(const TPDFBorder& border)
{
    if (auto annotation = freeText()) {
        annotation->setBorder(border);
        m_border = annotation->border();
        m_borderWidth = m_border.lineWidth;
    }
    update();
}

void TPDFFreeTextView::setEditAnnotationFreeAlignment(int64_t alignment)
{
    if (m_contentsShowView) {
        // The caret and selection are saved and restored around the select-all that aligns every
        // paragraph.
        QTextCursor cursor = m_contentsShowView->textCursor();
        m_contentsShowView->selectAll();
        m_contentsShowView->setAlignment(qtAlignment(alignment));
        m_contentsShowView->setTextCursor(cursor);
    }
    if (auto annotation = freeText())
        annotation->setAlignment(alignment);
}

void TPDFFreeTextView::_internalTextView(CustomTextView*, const QString& didCopyText)
{
    if (m_delegate)
        m_delegate->freeTextView(this, didCopyText);
}

void TPDFFreeTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the border strip too, so the page does not show around the text. The base class is not
    // called, so its field box is not drawn here.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    auto annotation = freeText();
    const double bw = m_borderWidth * scale();
    if (!annotation || bw <= 0 || !m_borderColor.isValid())
        return;
    QColor stroke = m_borderColor;
    // The lower opacity wins: a border colour at 0.8 on an annotation at 0.5 is drawn at 0.5.
    stroke.setAlphaF(std::min(double(stroke.alphaF()), annotation->opacity()));
    QPen pen(stroke, bw);
    if (m_border.style == 1 && m_border.dashPattern && !m_border.dashPattern->empty()) {
        // Qt counts dashes in pen widths, so a dash of 6 with a border of 2 becomes 3. The pen is
        // already scaled, so the pattern follows the zoom; the 0.01 floors avoid zero lengths and
        // division by zero.
        QVector<qreal> pattern;
        for (double v : *m_border.dashPattern)
            pattern << std::max(0.01, v / std::max(0.01, m_borderWidth));
        pen.setDashPattern(pattern);
    }
    painter.setPen(pen);
    // A pen is centred on its path, so insetting by half its width keeps the whole stroke inside:
    // a 4 pixel border runs 2 pixels in.
    painter.drawRect(QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2));
}

void TPDFFreeTextView::removeFromSuperview()
{
    if (m_removed)
        return;
    // Set before anything else, so that a repeated call, a late text change or the queued focus
    // request does nothing.
    m_removed = true;
    hide();
    auto annotation = freeText();
    if (annotation) {
        annotation->setIsEditingAnnotation(m_isAnHiden);
        annotation->setAnnotationShouldDisplay(true);
        const QString text = m_contentsShowView ? m_contentsShowView->toPlainText() : QString();
        // Compared with the opening text, because updatetext has usually stored the new text
        // already and the annotation would show no difference.
        if (text != m_originalText) {
            if (text != annotation->contents())
                annotation->setContents(text);
            annotation->updateAppearanceStream();
        }
        // Needed even when the text is unchanged, since the annotation has just become visible
        // again.
        redisplay(m_pdfView, *annotation);
    }
    // Comes last: it records the edit, so the write-back must be complete, and it ends the
    // editor's life.
    finishRemoval();
}
