#pragma once

#include "annotations/extensions/TPDFAnnotationExtension.h"

#include "fonts/TPDFFont.h"

#include <QImage>

class TPDFAnnotationModel;
class TPDFFreeTextAnnotation;
class QTextDocument;

// Text boxes made by the text tool: the remembered font, colours, alignment and border, two
// flags the app keeps beside each box in memory, its own selection frame and the tool preview.
class TPDFFreeTextAnnotationExtension : public TPDFAnnotationExtension {
public:
    static std::shared_ptr<TPDFFreeTextAnnotation> initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document);
    void applyToolDefaults(TPDFAnnotation& annotation) override;

    static QString defaultFontName();
    static QString defaultFontStyle();
    static double defaultFontSize();
    static int64_t defaultFontAlignment();
    static QColor defaultFontColor();
    static QColor defaultColor();
    static QColor defaultBorderColor();
    static double defaultOpacity();
    static int64_t defaultLineStyle();
    static double defaultLineWidth();
    static std::vector<double> defaultDashPattern();
    static TPDFBorder defaultBorder();
    static void updateDefaultDash(double length);
    // The family (empty without one), then the style only when the font has one.
    static void updateDefaultFont(const TPDFFont& font);

    // The box's text with its font over the whole length and, when it has one, its text colour;
    // null for an annotation that is no text box.
    static std::unique_ptr<QTextDocument> richTextContents(const TPDFAnnotation& annotation);

    // "right" for 1, "center" for 2, "left" for any other.
    static QString alignmentStyleKeyword(int64_t alignment);
    static QString fontName(const TPDFAnnotation& annotation);

    // "0" until set; kept with the box object in memory only.
    static QString isEditText(const TPDFAnnotation& annotation);
    static void setIsEditText(TPDFAnnotation& annotation, const QString& flag);
    static QString isCustomStampType(const TPDFAnnotation& annotation);
    static void setIsCustomStampType(TPDFAnnotation& annotation, const QString& flag);
    // "dateText" or "idText" for the date and identifier lines of a custom stamp.
    static QString customStampAnnotationType(const TPDFAnnotation& annotation);
    static void setCustomStampAnnotationType(TPDFAnnotation& annotation, const QString& type);

    // The model's text in its font, colours and alignment; null for empty text, one of almost no
    // width, or when nothing could be drawn.
    static QImage annotationImageWithAnnotationModel(const TPDFAnnotationModel& model);
    // The image of the latest preview (null after one that made none).
    static QImage img();

    bool isResizable(const TPDFAnnotation&) const override { return true; }
    bool isMovable(const TPDFAnnotation&) const override { return true; }
    bool isText(const TPDFAnnotation&) const override { return true; }
    bool isConvertibleAnnotation(const TPDFAnnotation&) const override { return true; }
    std::optional<QString> colorDefaultKey(const TPDFAnnotation&) const override { return QStringLiteral("SKFreeTextNoteColor"); }
    std::optional<QString> alternateColorDefaultKey(const TPDFAnnotation&) const override
    {
        return QStringLiteral("SKFreeTextNoteFontColor");
    }
    QStringList keysForValuesToObserveForUndo(const TPDFAnnotation&) const override;
    void drawSelectionHighlightForView(const TPDFAnnotation& annotation, const TPDFSelectionContext& selection,
                                       QPainter* context, bool isHover) const override;
    QString fdfString(const TPDFAnnotation& annotation) const override;
};
