#pragma once

// Private to the in-place editors: how an editor's typing widget takes the look of the
// annotation it covers.

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

class QString;
class TPDFAnnotation;
class TPDFTextWidgetAnnotation;
class TPDFView;

namespace tpdf_editors {

// The annotation's font at the page view's zoom.
QFont scaledFont(QFont font, double pointSize, double scale);
// Text in the annotation's colour at its opacity; black where the annotation names none, so
// that what is typed can be seen.
QColor textColor(const std::optional<QColor>& color, double opacity);
// The face that covers the annotation's own drawing while the editor is open: its background
// colour, else white.
QColor faceColor(const std::optional<QColor>& color, double opacity);
void applyColors(QWidget* widget, const QColor& text, const QColor& face);
Qt::Alignment qtAlignment(int64_t alignment);
// Redraws the annotation's page in the view after a write.
void redisplay(TPDFView* view, const TPDFAnnotation& annotation);
// The text a text field's editor closes with, written to the field and redrawn when the editor
// had loaded the field's value and the text differs from it.
void writeChangedText(TPDFView* view, TPDFTextWidgetAnnotation* field, bool loaded, const QString& original,
                      const QString& text);

}  // namespace tpdf_editors
