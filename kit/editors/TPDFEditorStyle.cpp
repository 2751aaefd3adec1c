/*
 * Turns an annotation's font, colours and alignment into settings for the typing widget that
 * covers it, and writes closing text back. The functions keep no state between calls: an editor
 * styles its widget as it opens, then calls writeChangedText or redisplay as it closes.
 */
#include "editors/TPDFEditorStyle.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "view/TPDFView.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace tpdf_editors {

QFont scaledFont(QFont font, double pointSize, double scale)
{
    // A 12 point font at scale 1.5 becomes 18 pixels; the floor of 1 is there because Qt takes
    // only pixel sizes above zero.
    font.setPixelSize(std::max(1, int(std::lround(pointSize * scale))));
    return font;
}

QColor textColor(const std::optional<QColor>& color, double opacity)
{
    QColor c = color ? *color : QColor(Qt::black);
    c.setAlphaF(std::clamp(opacity, 0.0, 1.0));
    return c;
}

QColor faceColor(const std::optional<QColor>& color, double opacity)
{
    if (!color)
        return Qt::white;
    // Over white, so that the page's drawing under the editor does not show through.
    const double a = std::clamp(opacity, 0.0, 1.0);
    // The result is opaque: black at opacity 0.5 gives 0.5 in each channel, a mid grey.
    return QColor::fromRgbF(color->redF() * a + (1 - a), color->greenF() * a + (1 - a), color->blueF() * a + (1 - a));
}

void applyColors(QWidget* widget, const QColor& text, const QColor& face)
{
    QPalette palette = widget->palette();
    // All three groups are set, so the colours stay when the window loses focus or the widget is
    // disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, face);
        palette.setColor(group, QPalette::Window, face);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

Qt::Alignment qtAlignment(int64_t alignment)
{
    switch (alignment) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

void redisplay(TPDFView* view, const TPDFAnnotation& annotation)
{
    if (!view)
        return;
    if (auto page = annotation.page()) {
        view->setNeedsDisplayAnnotationViewForPage(page);
        // Pages draw their annotations' appearances with the page content.
        view->setNeedsDisplayForPage(page);
    }
}

void writeChangedText(TPDFView* view, TPDFTextWidgetAnnotation* field, bool loaded, const QString& original,
                      const QString& text)
{
    // An editor that never loaded the value must not overwrite it with its own empty text.
    if (!field || !loaded || text == original)
        return;
    field->setStringValue(text);
    field->updateAppearanceStream();
    redisplay(view, *field);
}

}  // namespace tpdf_editors
