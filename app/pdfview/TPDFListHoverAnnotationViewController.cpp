/*
 * Builds a small hint widget around one annotation: the constructor fetches its tool-tip text,
 * trims it and puts it in a wrapping label. Painting adds only the dark backdrop; the label, a
 * child widget, draws itself on top.
 */
#include "pdfview/TPDFListHoverAnnotationViewController.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QVBoxLayout>

namespace {
// The first lines of the text; the last one shown ends in an ellipsis when more follow.
QString firstLines(const QString& text, const QFontMetrics& metrics, int width, int maximum)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() <= maximum)
        return text;
    lines = lines.mid(0, maximum);
    lines.last() = metrics.elidedText(lines.last() + QStringLiteral(" …"), Qt::ElideRight, width);
    return lines.join(QLatin1Char('\n'));
}
}  // namespace

TPDFListHoverAnnotationViewController::TPDFListHoverAnnotationViewController(std::shared_ptr<TPDFAnnotation> annotation,
                                                                             QWidget* parent)
    : QWidget(parent), m_annotation(std::move(annotation))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_contentLabel = new QLabel(this);
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_contentLabel->setMaximumWidth(300);
    const QString text = m_annotation ? TPDFAnnotationExtension::toolTipsString(*m_annotation) : QString();
    // The 300 matches the label's maximum width, so the shortened last line needs no wrapping.
    m_contentLabel->setText(firstLines(text, m_contentLabel->fontMetrics(), 300, kMaximumLines));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(m_contentLabel);
    // Must follow the text and layout, whose size hint it uses.
    adjustSize();
}

void TPDFListHoverAnnotationViewController::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.8f));
}
