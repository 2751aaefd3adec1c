/*
 * Keeps a free-text annotation's font, colour, alignment, border colour and text in step between
 * held fields and the engine annotation, and paints the box. Loading takes a snapshot of the
 * engine's rich text and default appearance, the rich text winning, and fills the fields from it.
 * The text and text-style setters funnel through setFreeTextWithFontName, which rewrites the whole
 * text with one style, so each passes the fields it doesn't change. The fields follow only once
 * that write succeeds; then the change is reported. Drawing works from the held fields, so they
 * must be current before drawWithBox runs.
 */
#include "annotations/TPDFFreeTextAnnotation.h"

#include "annotations/TPDFAnnotationPainting.h"
#include "config/TPDFKitConfig.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>

namespace {

const QString kHelvetica = QStringLiteral("Helvetica");

// NaN fails both comparisons, so it counts as outside the range.
bool inUnit(float v) { return v >= 0 && v <= 1; }

QColor opaqueRGB(float r, float g, float b)
{
    // Clamping keeps an out-of-range component from reaching QColor: (-1, 0.5, 2) gives (0, 0.5,
    // 1).
    return QColor::fromRgbF(std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f));
}

// The name and size the reading rules take: the first span's, else the rich text's own, else the
// default appearance's. False when neither the rich text nor the default appearance reads.
struct FontChoice {
    QString name;
    double size = 0;
};

// An absent value becomes an invalid QVariant, the form in which change reports and value()
// express "none".
QVariant colorVariant(const std::optional<QColor>& color) { return color ? QVariant(*color) : QVariant(); }

QVariant fontVariant(const std::optional<QFont>& font) { return font ? QVariant(*font) : QVariant(); }

QVariant kitFontVariant(const std::optional<TPDFFont>& font)
{
    // Change reports carry the kit font as its mapped name, whereas value() hands out the TPDFFont
    // itself.
    return font ? QVariant::fromValue(TPDFFont::getMappingStringWithPDFFont(*font)) : QVariant();
}

}  // namespace

// --- fonts ---

QString TPDFFreeTextAnnotation::mappedName() const
{
    // With no kit font held this still yields a usable name, so size, colour and alignment can be
    // written before a font has been set.
    return TPDFFont::getMappingStringWithPDFFont(m_cFont.value_or(TPDFFont(kHelvetica, QString())));
}

QFont TPDFFreeTextAnnotation::font() const
{
    // The 12-point system font stands in when none is held, which lets setContents write text for
    // an annotation whose style could not be read.
    if (m_font)
        return *m_font;
    QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    system.setPointSizeF(12);
    return system;
}

// --- creation ---

bool TPDFFreeTextAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    // The base has to come first: the setters below return at once while there is no engine
    // annotation.
    if (!TPDFAnnotation::initWithDocument(document))
        return false;
    // Cleared ahead of the setters, since each of them writes the other held fields along with its
    // own value; a leftover colour or alignment would end up in the new annotation.
    m_font.reset();
    m_cFont.reset();
    m_fontSize = 0;
    m_fontColor.reset();
    m_alignment = 0;
    m_borderColor.reset();
    const TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    const double size = config.typeWriteFontSize;
    TPDFFont kitFont(kHelvetica, QString());
    if (!config.typeWriteFontName.isEmpty()) {
        // setFont also derives the kit font and size from the platform font; the calls after it
        // then put the configured size and the mapped kit font in their place.
        setFont(platformFont(config.typeWriteFontName, size));
        kitFont = TPDFFont::mappingFontWithFontString(config.typeWriteFontName);
    } else {
        setFont(platformFont(kHelvetica, size));
    }
    setFontSize(size);
    // Comes after the size because setCFont builds its platform font from the held m_fontSize.
    setCFont(kitFont);
    setFontColor(config.typeWriteColor);
    setOpacity(config.typeWriteOpacity);
    // Transparent: the default appearance keeps its colour and the box has no border colour.
    setBorderColor(QColor(0, 0, 0, 0));
    setBorderWidth(0);
    return true;
}

void TPDFFreeTextAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    // A null annotation still gets the resets below, leaving the object with an empty style rather
    // than the previous annotation's.
    TPDFAnnotation::initWithAnnotation(annotation);
    m_font.reset();
    m_cFont.reset();
    m_fontSize = 0;
    m_fontColor.reset();
    m_alignment = 0;
    m_borderColor.reset();
    if (!annotation)
        return;
    // These assign the fields directly instead of using the setters, so loading neither rewrites
    // the engine's text nor reports changes.
    m_font = cAnfont();
    m_cFont = zcFont();
    m_fontSize = zcFontSize();
    m_fontColor = cAnFontColor();
    m_borderColor = cAnBorderColor();
    m_alignment = cANAlignment();
    // Uses setContenAn because setContents would write the text back as a single span and so
    // flatten rich text that has several styles.
    if (const auto text = anContents())
        setContenAn(*text);
}

void TPDFFreeTextAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    // A source of another kind yields null here, and then just the base's properties are copied.
    const auto* text = dynamic_cast<const TPDFFreeTextAnnotation*>(&source);
    if (text) {
        // The base copies the text through setContents, which writes with the held style.
        m_font = text->m_font;
        m_cFont = text->m_cFont;
        m_fontSize = text->m_fontSize;
        m_fontColor = text->m_fontColor;
        m_alignment = text->m_alignment;
    }
    TPDFAnnotation::genericPropertiesWithAnnotation(source);
    if (!text)
        return;
    // setFont overwrites the kit font and size with ones derived from the platform font, so the
    // source's own are applied after it. A field the source leaves unset is passed as none, which
    // these setters ignore.
    setFont(text->m_font);
    setCFont(text->m_cFont);
    setFontSize(text->m_fontSize);
    setFontColor(text->m_fontColor);
    setAlignment(text->m_alignment);
    setBorderColor(text->m_borderColor);
}

// --- reading the engine annotation ---

namespace {

// One reading of both style records. The flags tell a record that could not be read from one that
// merely holds defaults.
struct StoredStyle {
    bool hasRich = false;
    VTQRichText rich;
    bool hasDa = false;
    VTQ_FREETEXT_DA da;
    const VTQSpan* firstSpan() const
    {
        // Only the first paragraph is examined: if it has no spans the result is null, even when a
        // later paragraph has some. The pointer leads into rich and is valid only as long as this
        // object lives.
        if (rich.paragraphs.empty() || rich.paragraphs.front().spans.empty())
            return nullptr;
        return &rich.paragraphs.front().spans.front();
    }
};

}  // namespace

namespace {

// The rich text and the default appearance, as the engine holds them now.
StoredStyle readStyle(VTQPDFAnnotation* annotation)
{
    // The caller must have checked that the annotation isn't null. Both records are fetched in one
    // synchronous task, so the local can be captured by reference and no other task on that queue
    // has to be awaited between the two reads.
    StoredStyle style;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        style.hasRich = annotation->GetFreetextRichText(&style.rich) != 0;
        style.hasDa = annotation->GetFreetextDa(&style.da) != 0;
    });
    return style;
}

// The font name and size the readers take, or none when neither record reads.
std::optional<FontChoice> fontChoice(const StoredStyle& style)
{
    // Rich text that reads settles the matter even without spans: its own name and size are used
    // and the default appearance isn't consulted. An empty name becomes Helvetica at each level,
    // while the size is taken as it stands.
    if (style.hasRich) {
        if (const VTQSpan* span = style.firstSpan())
            return FontChoice{span->fontName.empty() ? kHelvetica : QString::fromStdString(span->fontName),
                              span->fontSize};
        return FontChoice{style.rich.fontName.empty() ? kHelvetica : QString::fromStdString(style.rich.fontName),
                          style.rich.fontSize};
    }
    if (style.hasDa)
        return FontChoice{style.da.fontName.empty() ? kHelvetica : QString::fromStdString(style.da.fontName),
                          style.da.fontSize};
    return std::nullopt;
}

}  // namespace

double TPDFFreeTextAnnotation::zcFontSize() const
{
    if (!m_annotation)
        return 0;
    const StoredStyle style = readStyle(m_annotation);
    // Same precedence as fontChoice, but with 0 rather than none when neither record reads.
    if (style.hasRich) {
        const VTQSpan* span = style.firstSpan();
        return span ? span->fontSize : style.rich.fontSize;
    }
    return style.hasDa ? style.da.fontSize : 0;
}

std::optional<TPDFFont> TPDFFreeTextAnnotation::zcFont() const
{
    if (!m_annotation)
        return std::nullopt;
    const auto choice = fontChoice(readStyle(m_annotation));
    if (!choice)
        return std::nullopt;
    TPDFFont font = TPDFFont::mappingFontWithFontString(choice->name);
    // A name the mapping can't place in a family falls back to Helvetica, so a font returned from
    // here comes from a mapping that was either usable or the default.
    if (!font.familyName() || font.familyName()->isEmpty())
        font = TPDFFont::mappingFontWithFontString(kHelvetica);
    return font;
}

std::optional<QFont> TPDFFreeTextAnnotation::cAnfont() const
{
    if (!m_annotation)
        return std::nullopt;
    const auto choice = fontChoice(readStyle(m_annotation));
    if (!choice)
        return std::nullopt;
    return platformFont(choice->name, choice->size);
}

std::optional<QColor> TPDFFreeTextAnnotation::cAnFontColor() const
{
    if (!m_annotation)
        return std::nullopt;
    const StoredStyle style = readStyle(m_annotation);
    if (style.hasRich) {
        const VTQSpan* span = style.firstSpan();
        // The three components come from the same source, either the span or the rich text, and
        // are never mixed. One component outside 0 to 1 turns the whole colour black: (0.2, -1,
        // 0.4) gives black, not a clamped (0.2, 0, 0.4).
        const float r = span ? span->red : style.rich.red, g = span ? span->green : style.rich.green,
                    b = span ? span->blue : style.rich.blue;
        // An unset component reads as black.
        if (inUnit(r) && inUnit(g) && inUnit(b))
            return opaqueRGB(r, g, b);
        return QColor(0, 0, 0);
    }
    if (style.hasDa)
        return appearanceColor(style.da);
    return std::nullopt;
}

QColor TPDFFreeTextAnnotation::cAnBorderColor() const
{
    if (!m_annotation)
        return QColor(0, 0, 0);
    // The border colour lives in the default appearance's colour entry, the same one
    // setBorderColor writes. A failed read gives black, so after loading from an annotation a
    // border colour is always held.
    VTQ_FREETEXT_DA da;
    int ok = 0;
    onEngine([&] { ok = m_annotation->GetFreetextDa(&da); });
    return ok ? opaqueRGB(da.color[0], da.color[1], da.color[2]) : QColor(0, 0, 0);
}

int64_t TPDFFreeTextAnnotation::cANAlignment() const
{
    if (!m_annotation)
        return 0;
    const StoredStyle style = readStyle(m_annotation);
    int code = 0;
    if (style.hasRich) {
        code = style.rich.alignment;
        // Alignment is taken from the last span of the last paragraph, unlike font and colour,
        // which follow the first. If that paragraph has no spans, the rich text's own alignment
        // stands.
        if (!style.rich.paragraphs.empty() && !style.rich.paragraphs.back().spans.empty())
            code = style.rich.paragraphs.back().spans.back().alignment;
    } else {
        onEngine([&] { code = m_annotation->GetFreetextAlignment(); });
    }
    return alignmentFromQuadding(code);
}

std::optional<QString> TPDFFreeTextAnnotation::anContents() const
{
    if (!m_annotation)
        return std::nullopt;
    const StoredStyle style = readStyle(m_annotation);
    // Rich text whose plain form is empty doesn't end the search; the annotation's contents entry
    // is tried next.
    if (style.hasRich) {
        const std::string plain = style.rich.GetContent();
        if (!plain.empty())
            return QString::fromStdString(plain);
    }
    int bytes = 0;
    // With no buffer the call just yields the length, and a length of zero or less means there is
    // no text at all, reported as none rather than as an empty string.
    onEngine([&] { bytes = m_annotation->GetContentsUTF16LE(nullptr, 0); });
    if (bytes <= 0)
        return std::nullopt;
    return readContents();
}

// --- writing ---

bool TPDFFreeTextAnnotation::setFreeTextWithFontName(const QString& fontName, double fontSize,
                                                     const std::optional<QColor>& fontColor, int64_t alignment,
                                                     const QString& content)
{
    if (!m_annotation)
        return false;
    // An unset colour is written as black, since the span needs actual components.
    const QColor rgb = fontColor ? fontColor->toRgb() : QColor(0, 0, 0);
    // An alignment outside 0 to 2 is written to the span as 0 and leaves the engine's separate
    // alignment entry untouched.
    const bool writesQ = alignment >= 0 && alignment <= 2;
    VTQSpan span;
    span.fontSize = float(fontSize);
    span.fontName = fontName.toStdString();
    span.text = content.toStdString();
    span.alignment = quaddingFromAlignment(writesQ ? alignment : 0);
    span.red = float(rgb.redF());
    span.green = float(rgb.greenF());
    span.blue = float(rgb.blueF());
    VTQParagraph paragraph;
    paragraph.spans.push_back(span);
    // The rich text's own style repeats the span's, so the readers find the same values whether or
    // not they get a span.
    VTQRichText rich;
    rich.fontName = span.fontName;
    rich.fontSize = span.fontSize;
    rich.red = span.red;
    rich.green = span.green;
    rich.blue = span.blue;
    rich.alignment = span.alignment;
    rich.paragraphs.push_back(paragraph);
    // Counted in UTF-16 units, not characters: a character outside the basic plane takes two. An
    // empty text gives an empty vector and a length of 0.
    std::vector<unsigned short> units(content.utf16(), content.utf16() + content.size());
    bool ok = false;
    // Each failed step returns with ok still false, and the setters then leave their held fields
    // and reports alone.
    onEngine([&] {
        if (!m_annotation->SetFreetextRichText(rich))
            return;
        VTQ_FREETEXT_DA da;
        // Read before writing so that the record's colour, which is the border colour here,
        // survives a change of font. The text colour goes into the rich text alone.
        m_annotation->GetFreetextDa(&da);
        da.fontName = span.fontName;
        da.fontSize = span.fontSize;
        if (!m_annotation->SetFreetextDa(da))
            return;
        if (writesQ && !m_annotation->SetFreetextAlignment(VTQ_ALIGNMENT(span.alignment)))
            return;
        ok = m_annotation->SetContentsUTF16LE(units.data(), int(units.size())) != 0;
    });
    if (ok)
        markDocumentChanged();
    return ok;
}

void TPDFFreeTextAnnotation::reportFontChanges(const QVariant& font, const QVariant& cFont, double size)
{
    // The arguments are the values from before; the new ones are read from the fields, so this
    // must be called after those are assigned.
    reportChange(QStringLiteral("font"), font, fontVariant(m_font));
    reportChange(QStringLiteral("cFont"), cFont, kitFontVariant(m_cFont));
    reportChange(QStringLiteral("fontSize"), size, m_fontSize);
}

void TPDFFreeTextAnnotation::setContents(const QString& contents)
{
    if (!m_annotation)
        return;
    const QFont shown = font();
    // Takes the name and size from font() rather than the kit font, so the fallback font is
    // written when none is held.
    if (!setFreeTextWithFontName(faceName(shown), shown.pointSizeF(), m_fontColor, m_alignment, contents))
        return;
    const QString before = this->contents();
    // A null string is handed on as an empty, non-null one; drawWithBox tests the contents for
    // null to decide whether there is text to lay out.
    setContenAn(contents.isNull() ? QString(QLatin1String("")) : contents);
    reportChange(QStringLiteral("contents"), before, this->contents());
}

void TPDFFreeTextAnnotation::setFont(const std::optional<QFont>& font)
{
    if (!font || !m_annotation)
        return;
    // The font must be sized in points: pointSizeF gives -1 for a QFont sized in pixels. The
    // current contents are passed because the write replaces the text as well as the style.
    if (!setFreeTextWithFontName(faceName(*font), font->pointSizeF(), m_fontColor, m_alignment, contents()))
        return;
    const QVariant fontBefore = fontVariant(m_font), cFontBefore = kitFontVariant(m_cFont);
    const double sizeBefore = m_fontSize;
    m_font = *font;
    m_cFont = TPDFFont::mappingFontWithFontString(faceName(*font));
    m_fontSize = font->pointSizeF();
    updateAppearanceStream();
    reportFontChanges(fontBefore, cFontBefore, sizeBefore);
}

void TPDFFreeTextAnnotation::setCFont(const std::optional<TPDFFont>& font)
{
    if (!font || !m_annotation)
        return;
    const QString name = TPDFFont::getMappingStringWithPDFFont(*font);
    if (!setFreeTextWithFontName(name, m_fontSize, m_fontColor, m_alignment, contents()))
        return;
    const QVariant fontBefore = fontVariant(m_font), cFontBefore = kitFontVariant(m_cFont);
    // The size stays, and the platform font is rebuilt so that both font fields name the same
    // face.
    m_font = platformFont(name, m_fontSize);
    m_cFont = *font;
    updateAppearanceStream();
    reportFontChanges(fontBefore, cFontBefore, m_fontSize);
}

void TPDFFreeTextAnnotation::setFontSize(double size)
{
    if (!m_annotation)
        return;
    const QString name = mappedName();
    if (!setFreeTextWithFontName(name, size, m_fontColor, m_alignment, contents()))
        return;
    const QVariant fontBefore = fontVariant(m_font), cFontBefore = kitFontVariant(m_cFont);
    const double sizeBefore = m_fontSize;
    // Rebuilt from the kit font's mapped name, not by resizing the held QFont, so other traits set
    // on that QFont are not carried over. The kit font holds no size and stays as it is.
    m_font = platformFont(name, size);
    m_fontSize = size;
    updateAppearanceStream();
    reportFontChanges(fontBefore, cFontBefore, sizeBefore);
}

void TPDFFreeTextAnnotation::setFontColor(const std::optional<QColor>& color)
{
    if (!color || !m_annotation)
        return;
    const QColor rgb = color->toRgb();
    // Alpha is dropped; when drawing, the annotation's opacity supplies it.
    const QColor opaque = QColor::fromRgbF(rgb.redF(), rgb.greenF(), rgb.blueF());
    if (!setFreeTextWithFontName(mappedName(), m_fontSize, opaque, m_alignment, contents()))
        return;
    const QVariant before = colorVariant(m_fontColor);
    m_fontColor = opaque;
    updateAppearanceStream();
    reportChange(QStringLiteral("fontColor"), before, colorVariant(m_fontColor));
}

void TPDFFreeTextAnnotation::setAlignment(int64_t alignment)
{
    if (!m_annotation)
        return;
    if (!setFreeTextWithFontName(mappedName(), m_fontSize, m_fontColor, alignment, contents()))
        return;
    const int64_t before = m_alignment;
    // Held as given, even when outside 0 to 2, where the engine's alignment entry was not written.
    m_alignment = alignment;
    updateAppearanceStream();
    reportChange(QStringLiteral("alignment"), qlonglong(before), qlonglong(m_alignment));
}

void TPDFFreeTextAnnotation::setBorderColor(const std::optional<QColor>& color)
{
    if (!m_annotation || !color)
        return;
    const QColor rgb = color->toRgb();
    const QVariant before = colorVariant(m_borderColor);
    // Near-transparent means no border colour: alpha 2 of 255 is about 0.008 and clears the field,
    // 3 of 255 is about 0.012 and is stored as an opaque colour. Clearing touches the held field
    // alone, not the engine's record.
    if (rgb.alphaF() < 0.01) {
        m_borderColor.reset();
        reportChange(QStringLiteral("borderColor"), before, QVariant());
        return;
    }
    int ok = 0;
    onEngine([&] {
        VTQ_FREETEXT_DA da;
        // The record is changed in place, keeping its font name and size; if it can't be read,
        // nothing is written and the held colour stays.
        if (!m_annotation->GetFreetextDa(&da))
            return;
        da.color[0] = float(rgb.redF());
        da.color[1] = float(rgb.greenF());
        da.color[2] = float(rgb.blueF());
        // The component count must agree with the three values just set, so that the record is
        // taken as RGB whatever it held before.
        da.colorComponents = 3;
        ok = m_annotation->SetFreetextDa(da);
    });
    if (!ok)
        return;
    m_borderColor = QColor::fromRgbF(rgb.redF(), rgb.greenF(), rgb.blueF());
    markDocumentChanged();
    updateAppearanceStream();
    reportChange(QStringLiteral("borderColor"), before, colorVariant(m_borderColor));
}

// --- keyed access ---

QVariant TPDFFreeTextAnnotation::value(const QString& key) const
{
    if (key == QLatin1String("font"))
        return fontVariant(m_font);
    if (key == QLatin1String("cFont"))
        return m_cFont ? QVariant::fromValue(*m_cFont) : QVariant();
    if (key == QLatin1String("fontSize"))
        return m_fontSize;
    if (key == QLatin1String("fontColor"))
        return colorVariant(m_fontColor);
    if (key == QLatin1String("alignment"))
        return qlonglong(m_alignment);
    if (key == QLatin1String("borderColor"))
        return colorVariant(m_borderColor);
    return TPDFAnnotation::value(key);
}

bool TPDFFreeTextAnnotation::setValue(const QString& key, const QVariant& value)
{
    const auto color = [&]() -> std::optional<QColor> {
        // An invalid value stands for no colour. setFontColor ignores that, so the text colour
        // can't be cleared by key.
        if (!value.isValid())
            return std::nullopt;
        return value.value<QColor>();
    };
    if (key == QLatin1String("font")) {
        if (value.isValid())
            setFont(value.value<QFont>());
    } else if (key == QLatin1String("cFont")) {
        // Accepts a TPDFFont, as value() returns it, or a mapped name, as the change reports carry
        // it. Other types are passed over.
        if (value.canConvert<TPDFFont>())
            setCFont(value.value<TPDFFont>());
        else if (value.typeId() == QMetaType::QString)
            setCFont(TPDFFont::mappingFontWithFontString(value.toString()));
    } else if (key == QLatin1String("fontSize")) {
        setFontSize(value.toDouble());
    } else if (key == QLatin1String("fontColor")) {
        setFontColor(color());
    } else if (key == QLatin1String("alignment")) {
        setAlignment(value.toLongLong());
    } else if (key == QLatin1String("borderColor")) {
        // No colour was the transparent one.
        setBorderColor(value.isValid() ? color() : std::optional<QColor>(QColor(0, 0, 0, 0)));
    } else {
        return TPDFAnnotation::setValue(key, value);
    }
    // True means the key belongs to this class, not that the setter changed anything.
    return true;
}

// --- drawing ---

void TPDFFreeTextAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    // Tested before beginOwnDrawing, so leaving here needs no matching restore of the painter.
    if (isAnnotationHidden() || isHidden())
        return;
    DrawingFacts facts;
    if (!beginOwnDrawing(box, context, facts))
        return;
    const QRectF b = facts.bounds;
    const double w = m_borderWidth;
    const double opacity = std::clamp(m_opacity, 0.0, 1.0);
    // While the annotation is being edited neither box nor text is painted. The restore balances
    // the state beginOwnDrawing set up, as the one at the end does.
    if (m_isEditingAnnotation) {
        context->restore();
        return;
    }
    if (const auto fill = paintColor())
        context->fillRect(b, *fill);

    std::optional<QColor> stroke;
    if (m_borderColor) {
        stroke = *m_borderColor;
        // The held colour is opaque, so the annotation's opacity becomes its alpha.
        stroke->setAlphaF(float(opacity));
    }
    // Without a border colour the rectangle is stroked with the pen the context holds.
    QPen pen = stroke ? TPDFAnnotationPainting::strokePen(*stroke, w) : context->pen();
    pen.setWidthF(w);
    // A cosmetic pen ignores the painter's scale; any border wider than 0 must scale with the
    // page.
    pen.setCosmetic(w <= 0);
    if (const auto* dashes = borderDashes())
        TPDFAnnotationPainting::setDash(pen, *dashes);
    context->setPen(pen);
    context->setBrush(Qt::NoBrush);
    // A stroke is centred on its path, so the rectangle is inset by half the width to stay inside
    // the bounds. With w = 4 and bounds at (10, 10) sized 100 by 50, the path is at (12, 12) sized
    // 96 by 46 and the stroke's outer edge meets the bounds.
    if (w > 0)
        context->drawRect(QRectF(b.x() + w / 2, b.y() + w / 2, b.width() - w, b.height() - w));

    if (!contents().isNull()) {
        // The text keeps clear of the border by its full width. When that leaves no room, the
        // whole bounds are used: a height of 10 with w = 6 would give -2.
        QRectF t = b.adjusted(w, w, -w, -w);
        if (t.width() <= 0 || t.height() <= 0)
            t = b;
        QRectF frame(std::max(0.0, t.x()), std::max(0.0, t.y()), t.width(), t.height());
        const auto page = this->page();
        // Each turn rotates the painter and returns the frame as seen in the turned coordinates,
        // so the second call must receive the first one's result. An annotation without a page
        // counts as unrotated.
        frame = TPDFAnnotationPainting::turnQuarters(context, frame, rotationCode(page ? page->rotation() : 0));
        frame = TPDFAnnotationPainting::turnQuarters(context, frame, uprightQuarters(facts));

        QColor textColor = m_fontColor ? *m_fontColor : QColor(Qt::black);
        if (m_fontColor)
            textColor.setAlphaF(float(opacity));
        TPDFAnnotationPainting::drawWrappedText(context, contents(), font(), textColor,
                                                TPDFAnnotationPainting::textAlignment(m_alignment), frame);
    }
    context->restore();
}
