/*
 * Edits a multi-line form field in a QPlainTextEdit laid over it. showInPageView places the host,
 * sets up the text view and then loads the field's value, which is kept for comparison.
 * removeFromSuperview hands both texts to writeChangedText and then finishes the removal. The font
 * keeps its scaled size even when the text is taller than the field, since the view can scroll.
 */
#include "editors/TPDFTextView.h"

#include "annotations/TPDFTextWidgetAnnotation.h"
#include "editors/TPDFEditorStyle.h"
#include "editors/TPDFEditorTextLimit.h"
#include "page/TPDFPage.h"
#include "view/TPDFPageView.h"
#include "view/TPDFView.h"

#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

using namespace tpdf_editors;

TPDFTextView::TPDFTextView(QWidget* parent) : TPDFEditorHost(parent) {}

TPDFTextView::~TPDFTextView() = default;

void TPDFTextView::showInPageView(TPDFPageView* pageView, bool)
{
    auto field = widget();
    m_pageView = pageView;
    const std::optional<Placement> placed = placeOver(pageView, field.get());
    if (!placed)
        return;
    beginEdit(m_pdfView, field);
    const double scale = placed->scale;

    m_textView = new QPlainTextEdit;
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setUndoRedoEnabled(false);
    // With this policy Qt leaves the menu request to the parent widget, and contextMenuEvent below
    // ends it when it gets here.
    m_textView->setContextMenuPolicy(Qt::NoContextMenu);
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_textView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_textView->document()->setDocumentMargin(1);
    m_textView->setFont(scaledFont(field->font(), field->fontSize(), scale));
    applyColors(m_textView, textColor(field->fontColor(), field->opacity()),
                faceColor(field->backgroundColor(), field->opacity()));
    // QPlainTextEdit has no alignment setter, so the document's default option is copied, changed
    // and set back, which keeps its other settings.
    QTextOption option = m_textView->document()->defaultTextOption();
    option.setAlignment(qtAlignment(field->alignment()));
    m_textView->document()->setDefaultTextOption(option);
    m_originalValue = field->stringValue();
    m_textView->setPlainText(m_originalValue);
    limitLength(m_textView, field->maximumLength());
    m_loaded = true;

    showPlaced(m_textView, *placed, textColor(field->fontColor(), field->opacity()),
               faceColor(field->backgroundColor(), field->opacity()), [this] { return m_removed; });
}

// Works only once showInPageView has made the text view. An earlier call is lost, and showing the
// editor sets the scroll bar to appear as needed.
void TPDFTextView::setVerticallyResizable(bool resizable)
{
    if (m_textView)
        m_textView->setVerticalScrollBarPolicy(resizable ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TPDFTextView::contextMenuEvent(QContextMenuEvent* event)
{
    // The editor has no menu of its own.
    event->accept();
}

void TPDFTextView::removeFromSuperview()
{
    if (m_removed)
        return;
    // Marked before hide(), which can move the focus, so that a nested call returns at once and
    // the text is handed over a single time.
    m_removed = true;
    hide();
    auto field = widget();
    writeChangedText(m_pdfView, field.get(), m_loaded, m_originalValue, m_textView ? m_textView->toPlainText() : QString());
    finishRemoval();
}
