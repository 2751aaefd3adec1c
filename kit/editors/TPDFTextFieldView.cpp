/*
 * Opens a one-line editor over a form field and hands the typed text back when it closes.
 * showInPageView places the host, keeps the field's value as the reference, then dresses a
 * QLineEdit in the field's font, colours and alignment. removeFromSuperview passes that reference
 * and the current text to writeChangedText. The page view, the view and the field must be set or
 * given before the editor is shown.
 */
#include "editors/TPDFTextFieldView.h"

#include "annotations/TPDFTextWidgetAnnotation.h"
#include "editors/TPDFEditorStyle.h"
#include "editors/TPDFEditorTextLimit.h"
#include "page/TPDFPage.h"
#include "view/TPDFPageView.h"
#include "view/TPDFView.h"

#include <QFontMetricsF>
#include <QLineEdit>

#include <limits>

using namespace tpdf_editors;

TPDFTextFieldView::TPDFTextFieldView(QWidget* parent) : TPDFEditorHost(parent) {}

TPDFTextFieldView::~TPDFTextFieldView() = default;

void TPDFTextFieldView::showInPageView(TPDFPageView* pageView, bool)
{
    auto field = widget();
    m_pageView = pageView;
    const std::optional<Placement> placed = placeOver(pageView, field.get());
    if (!placed)
        return;
    beginEdit(m_pdfView, field);
    const double scale = placed->scale;
    const QSizeF inner = placed->inner;

    m_textField = new QLineEdit;
    m_textField->setFrame(false);
    // A password is edited like any other one-line value, but not shown.
    if (field->isPassword())
        m_textField->setEchoMode(QLineEdit::Password);
    m_originalValue = field->stringValue();
    m_textField->setText(m_originalValue);
    limitLength(m_textField, field->maximumLength());
    m_loaded = true;

    // A field lower than one line of its font gets the largest font that fits.
    QFont font = scaledFont(field->font(), field->fontSize(), scale);
    // The scaled font stays when its line fits. Otherwise the search below picks a pixel size,
    // kept at 1 or more because Qt rejects a pixel size of zero.
    if (QFontMetricsF(font).height() > inner.height())
        font.setPixelSize(std::max(1, int(getFontSizeWithViewHeight(inner.height(), m_textField->text()))));
    m_textField->setFont(font);
    applyColors(m_textField, textColor(field->fontColor(), field->opacity()),
                faceColor(field->backgroundColor(), field->opacity()));
    m_textField->setAlignment(qtAlignment(field->alignment()) | Qt::AlignVCenter);
    m_textField->setContentsMargins(0, 0, 0, 0);
    m_textField->setTextMargins(0, 0, 0, 0);
    m_textField->setAttribute(Qt::WA_MacShowFocusRect, false);

    showPlaced(m_textField, *placed, textColor(field->fontColor(), field->opacity()),
               faceColor(field->backgroundColor(), field->opacity()), [this] { return m_removed; });
}

double TPDFTextFieldView::getFontSizeWithViewHeight(double viewHeight, const std::optional<QString>& content) const
{
    if (!content)
        return viewHeight;
    auto field = widget();
    QFont font = field ? field->font() : QFont();
    double size = viewHeight;
    // The search ends at one pixel: below that nothing can be read anyway.
    while (size > 1) {
        font.setPixelSize(std::max(1, int(size)));
        // The huge rectangle keeps the width from wrapping the text, so the measured height
        // depends on the font and on line breaks in the content.
        const double measured = QFontMetricsF(font)
                                    .boundingRect(QRectF(0, 0, std::numeric_limits<float>::max(), std::numeric_limits<float>::max()),
                                                  Qt::AlignCenter | Qt::TextWrapAnywhere, *content)
                                    .height();
        // The step comes before the test, so the result is one below the size that fitted: with a
        // height of 12, if 12 and 11 are too tall and 10 fits, 9 is returned.
        size -= 1;
        if (measured <= viewHeight)
            break;
    }
    return std::max(1.0, size);
}

void TPDFTextFieldView::removeFromSuperview()
{
    if (m_removed)
        return;
    // Set before hide(), since hiding a focused widget moves the focus: a call arriving then stops
    // at the check above.
    m_removed = true;
    hide();
    auto field = widget();
    // m_loaded tells a field the user emptied from an editor that was never filled, as both give
    // an empty string here.
    writeChangedText(m_pdfView, field.get(), m_loaded, m_originalValue, m_textField ? m_textField->text() : QString());
    finishRemoval();
}
