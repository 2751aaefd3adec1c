/*
 * Serves the text tool: it creates boxes with the remembered defaults, stores new defaults, and
 * supplies a box's selection frame, FDF entries and preview image. A new box is first initialised
 * with its document and then given its look by applyToolDefaults, which reads the settings through
 * kindDefault. The flags set on a box go to the annotation mark table and not into the box. The
 * latest preview sits in one static image, which annotationImageWithAnnotationModel replaces and
 * img hands out.
 */
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"

#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "annotations/defaults/TPDFAnnotationModel.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/extensions/TPDFAnnotationMarks.h"
#include "preferences/TPDFListViewConfig.h"
#include "annotations/drawing/TPDFListViewDrawing.h"
#include "platform/SettingsStore.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>

namespace {

QVariant kindDefault(const char* property)
{
    return TPDFAnnotationDefaults::read(kCAnnotationTypeFreeText, QLatin1String(property), TPDFDefaultReader::Kind);
}

// No lock guards this image, so making a preview and calling img belong on the same thread.
QImage& lastImage()
{
    static QImage image;
    return image;
}

// Colours with the model's opacity as their alpha.
QColor withAlpha(const QColor& color, double alpha)
{
    QColor rgb = color.toRgb();
    // The opacity replaces the alpha the colour came with. It is clamped because QColor takes an
    // alpha from 0 to 1 only, so 1.2 counts as solid.
    rgb.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return rgb;
}

}  // namespace

std::shared_ptr<TPDFFreeTextAnnotation>
TPDFFreeTextAnnotationExtension::initWithPDFListViewNoteWith(const std::shared_ptr<TPDFDocument>& document)
{
    auto box = std::make_shared<TPDFFreeTextAnnotation>();
    if (!box->initWithDocument(document))
        return nullptr;
    // A temporary extension is enough here, as applyToolDefaults writes only to the box it is
    // given.
    TPDFFreeTextAnnotationExtension().applyToolDefaults(*box);
    return box;
}

void TPDFFreeTextAnnotationExtension::applyToolDefaults(TPDFAnnotation& annotation)
{
    auto* box = dynamic_cast<TPDFFreeTextAnnotation*>(&annotation);
    if (!box)
        return;
    box->setCFont(TPDFFont(defaultFontName(), defaultFontStyle()));
    box->setFontSize(defaultFontSize());
    box->setAlignment(defaultFontAlignment());
    box->setFontColor(defaultFontColor());
    box->setColor(defaultColor());
    box->setBorderColor(defaultBorderColor());
    box->setOpacity(defaultOpacity());
    box->setBorder(defaultBorder());
    setLineWidth(*box, defaultLineWidth());
}

QString TPDFFreeTextAnnotationExtension::defaultFontName() { return kindDefault("fontName").toString(); }
QString TPDFFreeTextAnnotationExtension::defaultFontStyle() { return kindDefault("fontStyle").toString(); }
double TPDFFreeTextAnnotationExtension::defaultFontSize() { return kindDefault("fontSize").toDouble(); }
int64_t TPDFFreeTextAnnotationExtension::defaultFontAlignment() { return kindDefault("alignment").toLongLong(); }
QColor TPDFFreeTextAnnotationExtension::defaultFontColor() { return kindDefault("fontColor").value<QColor>(); }
// The colour of a text box is its fill, so this default is read from interiorColor.
QColor TPDFFreeTextAnnotationExtension::defaultColor() { return kindDefault("interiorColor").value<QColor>(); }
QColor TPDFFreeTextAnnotationExtension::defaultBorderColor() { return kindDefault("borderColor").value<QColor>(); }
double TPDFFreeTextAnnotationExtension::defaultOpacity() { return kindDefault("opacity").toDouble(); }
int64_t TPDFFreeTextAnnotationExtension::defaultLineStyle() { return kindDefault("lineStyle").toLongLong(); }
double TPDFFreeTextAnnotationExtension::defaultLineWidth() { return kindDefault("lineWidth").toDouble(); }

std::vector<double> TPDFFreeTextAnnotationExtension::defaultDashPattern()
{
    std::vector<double> pattern;
    for (const QVariant& length : kindDefault("dashPattern").toList())
        pattern.push_back(length.toDouble());
    return pattern;
}

TPDFBorder TPDFFreeTextAnnotationExtension::defaultBorder()
{
    return TPDFBorder{defaultLineStyle(), defaultLineWidth(), defaultDashPattern()};
}

void TPDFFreeTextAnnotationExtension::updateDefaultDash(double length)
{
    // The whole pattern is replaced by a single length, which PDF reads as dash and gap alike: 3
    // means 3 on, 3 off.
    TPDFAnnotationDefaults::writeClassDefault(kCAnnotationTypeFreeText, QStringLiteral("dashPattern"), QVariantList{length});
}

void TPDFFreeTextAnnotationExtension::updateDefaultFont(const TPDFFont& font)
{
    auto& store = orlo::SettingsStore::standard();
    store.setValue(QStringLiteral("SKFreeTextNoteFontName"), font.familyName().value_or(QString()));
    store.synchronize();
    // For a font without a style the key is not touched, so it keeps the style stored before.
    if (const auto style = font.styleName()) {
        store.setValue(QStringLiteral("CFreeTextNoteFontStyleKey"), *style);
        store.synchronize();
    }
}

std::unique_ptr<QTextDocument> TPDFFreeTextAnnotationExtension::richTextContents(const TPDFAnnotation& annotation)
{
    const auto* box = dynamic_cast<const TPDFFreeTextAnnotation*>(&annotation);
    if (!box)
        return nullptr;
    // This constructor takes plain text, so characters that look like markup stay as typed.
    auto text = std::make_unique<QTextDocument>(textContents(annotation));
    QTextCursor all(text.get());
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    if (box->hasFont())
        format.setFont(box->font());
    if (box->fontColor())
        format.setForeground(*box->fontColor());
    // Merging changes only the properties set in format, so a box without a font or text colour
    // keeps the document's default for it.
    all.mergeCharFormat(format);
    return text;
}

QString TPDFFreeTextAnnotationExtension::alignmentStyleKeyword(int64_t alignment)
{
    switch (alignment) {
    case 1: return QStringLiteral("right");
    case 2: return QStringLiteral("center");
    default: return QStringLiteral("left");
    }
}

QString TPDFFreeTextAnnotationExtension::fontName(const TPDFAnnotation& annotation)
{
    const auto* box = dynamic_cast<const TPDFFreeTextAnnotation*>(&annotation);
    return box && box->cFont() ? box->cFont()->familyName().value_or(QString()) : QString();
}

QString TPDFFreeTextAnnotationExtension::isEditText(const TPDFAnnotation& annotation)
{
    return annotationMark(annotation, QStringLiteral("isEditTextKey"));
}

void TPDFFreeTextAnnotationExtension::setIsEditText(TPDFAnnotation& annotation, const QString& flag)
{
    setAnnotationMark(annotation, QStringLiteral("isEditTextKey"), flag);
}

QString TPDFFreeTextAnnotationExtension::isCustomStampType(const TPDFAnnotation& annotation)
{
    return annotationMark(annotation, QStringLiteral("isCustomStampType"));
}

void TPDFFreeTextAnnotationExtension::setIsCustomStampType(TPDFAnnotation& annotation, const QString& flag)
{
    setAnnotationMark(annotation, QStringLiteral("isCustomStampType"), flag);
}

QString TPDFFreeTextAnnotationExtension::customStampAnnotationType(const TPDFAnnotation& annotation)
{
    return annotationMark(annotation, kCustomStampAnnotationTypeKey);
}

void TPDFFreeTextAnnotationExtension::setCustomStampAnnotationType(TPDFAnnotation& annotation, const QString& type)
{
    setAnnotationMark(annotation, kCustomStampAnnotationTypeKey, type);
}

QStringList TPDFFreeTextAnnotationExtension::keysForValuesToObserveForUndo(const TPDFAnnotation&) const
{
    // Built on the first call and then shared by every later one, whichever annotation is passed,
    // so the list must not depend on the annotation.
    static std::optional<QStringList> cached;
    if (!cached)
        cached = keys() + QStringList{"font", "cFont", "fontSize", "fontColor", "alignment"};
    return *cached;
}

void TPDFFreeTextAnnotationExtension::drawSelectionHighlightForView(const TPDFAnnotation& annotation,
                                                                    const TPDFSelectionContext& selection,
                                                                    QPainter* context, bool isHover) const
{
    if (!context || annotation.bounds().isEmpty())
        return;
    const QRectF frame = borderRecctFor(annotation, selection);
    const double w = selection.unitWidth;
    context->save();
    // Hovering, or having two or more active annotations, is passed on as one flag. The separate
    // save and restore keeps painter changes made for the frame away from the handles.
    drawFrame(annotation, frame, w, context, isHover || selection.activeCount >= 2, selection.clipBox);
    context->restore();
    context->save();
    // Handles are drawn for a lone active annotation or while the rubber band is not empty, and
    // never on hover. With two active and no rubber band there is a frame only.
    if (!isHover && (selection.activeCount == 1 || selection.rubberBandNonEmpty))
        drawResizeHandles(context, frame, 4 * w);
    context->restore();
}

QString TPDFFreeTextAnnotationExtension::fdfString(const TPDFAnnotation& annotation) const
{
    QString fdf = TPDFAnnotationExtension::fdfString(annotation);
    const auto* box = dynamic_cast<const TPDFFreeTextAnnotation*>(&annotation);
    if (!box)
        return fdf;
    // A box without a text colour writes black.
    const QColor font = box->fontColor().value_or(QColor(Qt::black)).toRgb();
    const QString name = fontName(annotation);
    const double size = box->fontSize();
    // A single arg call fills all markers in one pass, so a "%2" inside a font name is not
    // replaced by the size. Red text in Helvetica at 12 points gives /Helvetica 12.000000 Tf
    // 1.000000 0.000000 0.000000 rg.
    fdf += QStringLiteral("/DA") + fdfText(QStringLiteral("/%1 %2 Tf %3 %4 %5 rg")
                                               .arg(name, fdfNumber(size), fdfNumber(font.redF()), fdfNumber(font.greenF()),
                                                    fdfNumber(font.blueF())));
    // The clamp keeps each component within two hex digits, and rounding maps 0.5 to 127.5, then
    // 128, written as 80.
    const auto byte = [](double component) { return int(std::lround(std::clamp(component, 0.0, 1.0) * 255)); };
    fdf += QStringLiteral("/DS") +
           fdfText(QStringLiteral("font: %1 %2pt; text-align:%3; color:#%4")
                       .arg(name, fdfNumber(size), alignmentStyleKeyword(box->alignment()),
                            QString::asprintf("%.2x%.2x%.2x", byte(font.redF()), byte(font.greenF()), byte(font.blueF()))));
    const int64_t alignment = box->alignment();
    // PDF counts 0 for left, 1 for centred and 2 for right, while the box has 1 for right and 2
    // for centred. The two are therefore swapped: a box with alignment 2 writes /Q 1.
    const int quadding = alignment == 2 ? 1 : alignment == 1 ? 2 : 0;
    fdf += QStringLiteral("/Q %1").arg(quadding);
    return fdf;
}

QImage TPDFFreeTextAnnotationExtension::img()
{
    return lastImage();
}

QImage TPDFFreeTextAnnotationExtension::annotationImageWithAnnotationModel(const TPDFAnnotationModel& model)
{
    QString text = model.contents();
    // Without text there would be nothing to measure, so a sample word shows the font and colours.
    if (text.isEmpty())
        text = QStringLiteral("Sample");
    QFont font;
    const auto family = model.fontName();
    // An unknown or missing family keeps the application's default font at its own size; the
    // model's size is then not applied.
    const bool known = family && TPDFFont::familyNames().contains(*family);
    if (known)
        font = QFont(*family);
    // QFont accepts only sizes above 0, so a size of 0 is raised to 1 point.
    if (known)
        font.setPointSizeF(std::max(1.0, model.fontSize()));
    const auto fontColor = model.fontColor();
    // A missing or almost transparent text colour stays invisible; without this test withAlpha
    // would overwrite its alpha with the model's opacity and make it show.
    const QColor foreground = !fontColor || fontColor->toRgb().alphaF() < 0.001
                                  ? QColor(0, 0, 0, 0)
                                  : withAlpha(*fontColor, model.opacity());
    // Solid black and fully transparent black leave the background unset, so no fill is painted.
    // Black with a partial alpha differs from both and is painted with the model's opacity, like
    // other colours.
    std::optional<QColor> background;
    const auto fill = model.color();
    if (!fill)
        background = QColor(255, 255, 255, 0);
    else if (fill->toRgb() != QColor(0, 0, 0) && fill->rgba() != 0)
        background = withAlpha(*fill, model.opacity());

    const QFontMetricsF metrics(font);
    // Without flags the line breaks in the text count: the size is that of the widest line by the
    // height of all lines.
    const QSizeF size = metrics.size(0, text);
    // Cleared before the early returns, so that img does not hand out the previous preview after a
    // failed one.
    lastImage() = QImage();
    if (size.width() < 0.01)
        return {};
    // Rounding up gives a text 40.2 wide an image of 41 pixels, so its last column is not cut off.
    QImage image(int(std::ceil(size.width())), int(std::ceil(size.height())), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    const QRectF all(QPointF(0, 0), size);
    if (background)
        painter.fillRect(all, *background);
    painter.setPen(foreground);
    const int64_t alignment = model.alignment();
    // The drawing area is as wide as the widest line, so the alignment shows only when the text
    // has several lines.
    const Qt::Alignment horizontal = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    painter.drawText(all, int(horizontal | Qt::AlignTop), text);
    // The painter must let go of the image before it is copied, or the copy would share data still
    // being painted on.
    painter.end();
    lastImage() = image;
    return image;
}
