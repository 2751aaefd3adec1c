/*
 * Keeps a widget's colours, opacity and fonts in members beside the engine object that stores them
 * in the file. A style setter writes to the engine first and updates its member only if that
 * succeeded, so the two stay in step; readWidgetStyle fills the members again whenever the engine
 * object was loaded or restored from outside. Names, flags and type have no such copy and are
 * asked of the engine at each call. For drawing, beginWidgetDrawing paints the frame and
 * background, then hands the inner rectangle to the caller.
 */
#include "annotations/TPDFWidgetAnnotation.h"

#include "annotations/TPDFAnnotationPainting.h"
#include "document/TPDFDocument.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/forms/VTQPDFWidget.h"
#include "core/forms/VTQPDFWidgetButton.h"
#include "core/forms/VTQPDFWidgetCheckBox.h"
#include "core/forms/VTQPDFWidgetComboBox.h"
#include "core/forms/VTQPDFWidgetListBox.h"
#include "core/forms/VTQPDFWidgetRadioButton.h"
#include "core/forms/VTQPDFWidgetSignature.h"
#include "core/forms/VTQPDFWidgetTextField.h"

#include <QPainter>

namespace {

// The first bit of the field's flags, separate from the annotation's own read-only state, which
// the base answers for.
constexpr int kFieldReadOnly = 1;

// toRgb first brings HSV or CMYK colours to RGB; building the colour anew from three parts leaves
// its alpha at 1.
QColor opaque(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return QColor::fromRgbF(rgb.redF(), rgb.greenF(), rgb.blueF());
}

// Copies exactly size() units with no terminating zero, so callers must pass the length as well.
std::vector<unsigned short> utf16Of(const QString& text)
{
    return std::vector<unsigned short>(text.utf16(), text.utf16() + text.size());
}

}  // namespace

// Null both without an engine object and when that object is not a widget; callers treat the two
// alike.
VTQPDFWidget* TPDFWidgetAnnotation::widget() const { return dynamic_cast<VTQPDFWidget*>(m_annotation); }

// Takes ownership of `widget` and deletes the object held before, so a raw pointer taken from
// annotation() or widget() earlier must not be used afterwards.
void TPDFWidgetAnnotation::bindWidget(VTQPDFAnnotation* widget)
{
    onEngine([&] {
        // Deleting and replacing share one engine block, so m_annotation does not point at a freed
        // object once the block ends.
        delete m_annotation;
        m_annotation = widget;
    });
    // The text font chosen for the widget of no kind goes to its typed successor.
    if (m_font && widget)
        editDefaultAppearance([&](VTQ_FREETEXT_DA& da) {
            da.fontName = faceName(*m_font).toStdString();
            // A held size of 0 or less gives way to the font's own point size.
            da.fontSize = float(m_fontSize > 0 ? m_fontSize : m_font->pointSizeF());
        });
}

bool TPDFWidgetAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!TPDFAnnotation::initWithDocument(document))
        return false;
    // The members are emptied before bindWidget runs: a font left in m_font would be written into
    // the new widget.
    m_borderColor.reset();
    m_backgroundColor.reset();
    m_backgroundOpacity = 1;
    m_font.reset();
    m_cFont.reset();
    m_fontSize = 0;
    m_fontColor.reset();
    VTQPDFAnnotation* generic = nullptr;
    // A plain widget of no kind; a subclass may bind its typed one over it, as the text field
    // does.
    onEngine([&] { generic = new VTQPDFWidget(document->document()); });
    bindWidget(generic);
    // Needs the widget bound above, since the font is stored in its default appearance. The size
    // call then reads the name back from there and rebuilds m_font with it.
    setFont(platformFont(QStringLiteral("Helvetica"), 12));
    setFontSize(12);
    m_cFont = TPDFFont(QStringLiteral("Helvetica"), QString());
    return true;
}

void TPDFWidgetAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    TPDFAnnotation::initWithAnnotation(annotation);
    // Comes after the base call because it reads from m_annotation, which the base sets.
    readWidgetStyle();
}

void TPDFWidgetAnnotation::readWidgetStyle()
{
    // Everything is cleared first, so an entry the file lacks reads as none instead of keeping the
    // value of an earlier state.
    m_borderColor.reset();
    m_backgroundColor.reset();
    m_backgroundOpacity = 1;
    m_font.reset();
    m_cFont.reset();
    m_fontSize = 0;
    m_fontColor.reset();
    if (!m_annotation)
        return;
    // The colour arrays start unset; the flags passed on to colorFrom tell whether the engine
    // filled them.
    float border[3], back[3], opacity = 1;
    bool hasBorder = false, hasBack = false;
    int opacityRead = 0, daRead = 0;
    VTQ_FREETEXT_DA da;
    onEngine([&] {
        // MK colours in whatever colour space they were written.
        hasBorder = m_annotation->GetColorEntry("BC", border);
        hasBack = m_annotation->GetColorEntry("BG", back);
        opacityRead = m_annotation->GetFilledTransparency(&opacity);
        daRead = m_annotation->GetDefaultAppearance(&da);
    });
    m_borderColor = colorFrom(hasBorder, border);
    m_backgroundColor = colorFrom(hasBack, back);
    // A failed read counts as fully opaque, and a file's 1.4 is brought down to 1.
    m_backgroundOpacity = opacityRead ? std::clamp(double(opacity), 0.0, 1.0) : 1.0;
    // Without a default appearance the font members stay empty, and font() and textColor() answer
    // with Helvetica 12 and black.
    if (daRead) {
        const QString name = QString::fromStdString(da.fontName);
        m_font = platformFont(name, da.fontSize);
        m_cFont = name.isEmpty() ? TPDFFont(QStringLiteral("Helvetica"), QString()) : TPDFFont::mappingFontWithFontString(name);
        m_fontSize = da.fontSize;
        // A default appearance that names no colour gives black text.
        m_fontColor = appearanceColor(da).value_or(QColor(0, 0, 0));
    }
}

// Returns a newly allocated engine object, or null when the source has none. The first matching
// cast decides which copy constructor runs.
VTQPDFAnnotation* TPDFWidgetAnnotation::makeEngineCopy(const TPDFAnnotation& source) const
{
    VTQPDFAnnotation* from = source.annotation();
    if (!from)
        return nullptr;
    VTQPDFAnnotation* copy = nullptr;
    onEngine([&] {
        // The typed kinds are tried before VTQPDFWidget, which a typed widget would match too and
        // then be copied as a plain one. An annotation that is no widget at all ends in the last
        // branch and gets a plain widget made from it.
        if (auto* w = dynamic_cast<VTQPDFWidgetCheckBox*>(from))
            copy = new VTQPDFWidgetCheckBox(*w);
        else if (auto* w = dynamic_cast<VTQPDFWidgetRadioButton*>(from))
            copy = new VTQPDFWidgetRadioButton(*w);
        else if (auto* w = dynamic_cast<VTQPDFWidgetListBox*>(from))
            copy = new VTQPDFWidgetListBox(*w);
        else if (auto* w = dynamic_cast<VTQPDFWidgetComboBox*>(from))
            copy = new VTQPDFWidgetComboBox(*w);
        else if (auto* w = dynamic_cast<VTQPDFWidgetButton*>(from))
            copy = new VTQPDFWidgetButton(*w);
        else if (auto* w = dynamic_cast<VTQPDFWidgetTextField*>(from))
            copy = new VTQPDFWidgetTextField(*w);
        else if (auto* w = dynamic_cast<VTQPDFWidgetSignature*>(from))
            copy = new VTQPDFWidgetSignature(*w);
        else if (auto* w = dynamic_cast<VTQPDFWidget*>(from))
            copy = new VTQPDFWidget(*w);
        else
            copy = new VTQPDFWidget(*from);
    });
    return copy;
}

void TPDFWidgetAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    TPDFAnnotation::genericPropertiesWithAnnotation(source);
    // Style is taken only from another widget; other annotations give just the base's properties.
    if (const auto* other = dynamic_cast<const TPDFWidgetAnnotation*>(&source))
        takeStyleOf(*other);
}

void TPDFWidgetAnnotation::takeStyleOf(const TPDFWidgetAnnotation& source)
{
    // The setters are used so that the engine object and the members change together. An absent
    // border or background colour clears the one here, while an absent font colour changes
    // nothing.
    setBorderColor(source.m_borderColor);
    setBackgroundColor(source.m_backgroundColor);
    if (source.m_font)
        setFont(source.m_font);
    // Comes before setCFont, which takes the size from the default appearance when it rebuilds
    // m_font.
    setFontSize(source.m_fontSize);
    if (source.m_cFont)
        setCFont(source.m_cFont);
    setFontColor(source.m_fontColor);
    setBackgroundOpacity(source.m_backgroundOpacity);
}

// --- style ---

bool TPDFWidgetAnnotation::writeMKColor(bool border, const std::optional<QColor>& color)
{
    VTQPDFWidget* engine = widget();
    if (!engine)
        return false;
    // These entries hold no alpha, so a nearly invisible colour is stored as none and any other as
    // opaque. An alpha of 2 out of 255 is about 0.008 and clears the entry; 3 is about 0.012 and
    // is kept.
    const std::optional<QColor> stored =
        color && color->toRgb().alphaF() >= 0.01 ? std::optional<QColor>(opaque(*color)) : std::nullopt;
    int ok = 0;
    onEngine([&] {
        if (stored) {
            const float r = float(stored->redF()), g = float(stored->greenF()), b = float(stored->blueF());
            ok = border ? engine->SetWidgetBorderRGBColor(r, g, b) : engine->SetWidgetBgRGBColor(r, g, b);
        } else {
            ok = border ? engine->ClearWidgetBorderRGBColor() : engine->ClearWidgetBgRGBColor();
        }
    });
    if (!ok)
        return false;
    std::optional<QColor>& held = border ? m_borderColor : m_backgroundColor;
    // Must be taken before `held` is overwritten, as `held` refers to the member itself.
    const QVariant before = held ? QVariant(*held) : QVariant();
    held = stored;
    markDocumentChanged();
    reportChange(border ? QStringLiteral("borderColor") : QStringLiteral("backgroundColor"), before,
                 stored ? QVariant(*stored) : QVariant());
    return true;
}

void TPDFWidgetAnnotation::setBorderColor(const std::optional<QColor>& color) { writeMKColor(true, color); }

void TPDFWidgetAnnotation::setBackgroundColor(const std::optional<QColor>& color) { writeMKColor(false, color); }

bool TPDFWidgetAnnotation::removeBackgroundColor() { return writeMKColor(false, std::nullopt); }

void TPDFWidgetAnnotation::setBackgroundOpacity(double opacity)
{
    if (!m_annotation)
        return;
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetFilledTransparency(float(opacity)); });
    if (!ok)
        return;
    const double before = m_backgroundOpacity;
    // Held as given; beginWidgetDrawing limits it to 0 to 1 when it paints.
    m_backgroundOpacity = opacity;
    updateAppearanceStream();
    reportChange(QStringLiteral("backgroundOpacity"), before, opacity);
}

QFont TPDFWidgetAnnotation::font() const
{
    if (m_font)
        return *m_font;
    // Without a held font the size still counts: 9 gives Helvetica 9, and 0 gives Helvetica 12.
    return platformFont(QStringLiteral("Helvetica"), m_fontSize > 0 ? m_fontSize : 12);
}

void TPDFWidgetAnnotation::setFont(const std::optional<QFont>& font)
{
    if (!font)
        return;
    const QString name = faceName(*font);
    // Expects a font sized in points; Qt answers -1 here for one sized in pixels.
    const double size = font->pointSizeF();
    const double sizeBefore = m_fontSize;
    if (!editDefaultAppearance([&](VTQ_FREETEXT_DA& da) {
            da.fontName = name.toStdString();
            da.fontSize = float(size);
        }))
        return;
    // Reached only when the default appearance was written, so a refused edit leaves font and size
    // as they were.
    m_font = *font;
    m_cFont = TPDFFont::mappingFontWithFontString(name);
    m_fontSize = size;
    reportChange(QStringLiteral("fontSize"), sizeBefore, m_fontSize);
}

void TPDFWidgetAnnotation::setCFont(const std::optional<TPDFFont>& font)
{
    if (!font)
        return;
    const QString name = TPDFFont::getMappingStringWithPDFFont(*font);
    float size = 0;
    if (!editDefaultAppearance([&](VTQ_FREETEXT_DA& da) {
            da.fontName = name.toStdString();
            // Only the name is replaced. The size is read out of the same default appearance, so
            // m_font is rebuilt at the size the file holds.
            size = da.fontSize;
        }))
        return;
    const QVariant before = m_cFont ? QVariant(TPDFFont::getMappingStringWithPDFFont(*m_cFont)) : QVariant();
    m_font = platformFont(name, size);
    m_cFont = *font;
    updateAppearanceStream();
    reportChange(QStringLiteral("cFont"), before, QVariant(name));
}

void TPDFWidgetAnnotation::setFontSize(double size)
{
    std::string name;
    if (!editDefaultAppearance([&](VTQ_FREETEXT_DA& da) {
            da.fontSize = float(size);
            // The counterpart of setCFont: the name is read and only the size replaced, so
            // Helvetica 12 set to 9 becomes Helvetica 9.
            name = da.fontName;
        }))
        return;
    const double before = m_fontSize;
    m_font = platformFont(QString::fromStdString(name), size);
    m_fontSize = size;
    updateAppearanceStream();
    reportChange(QStringLiteral("fontSize"), before, m_fontSize);
}

void TPDFWidgetAnnotation::setFontColor(const std::optional<QColor>& color)
{
    if (!color)
        return;
    const QColor rgb = opaque(*color);
    if (!editDefaultAppearance([&](VTQ_FREETEXT_DA& da) {
            da.color[0] = float(rgb.redF());
            da.color[1] = float(rgb.greenF());
            da.color[2] = float(rgb.blueF());
            // The count has to go with the three values, or a colour that was grey or CMYK before
            // would be read with the wrong number of parts.
            da.colorComponents = 3;
        }))
        return;
    const QVariant before = m_fontColor ? QVariant(*m_fontColor) : QVariant();
    m_fontColor = rgb;
    reportChange(QStringLiteral("fontColor"), before, QVariant(rgb));
}

QColor TPDFWidgetAnnotation::textColor() const
{
    if (!m_fontColor)
        return QColor(Qt::black);
    QColor c = *m_fontColor;
    // The held colour is opaque, so the note's opacity is put in here: 0.5 gives half-transparent
    // text.
    c.setAlphaF(float(std::clamp(m_opacity, 0.0, 1.0)));
    return c;
}

// --- the field ---

QString TPDFWidgetAnnotation::fieldName() const
{
    std::string name;
    if (m_annotation)
        onEngine([&] { name = m_annotation->GetFieldFullName(); });
    return QString::fromStdString(name);
}

QString TPDFWidgetAnnotation::parentFieldName() const
{
    std::string name;
    if (m_annotation)
        onEngine([&] { name = m_annotation->GetFieldParentFullName(); });
    return QString::fromStdString(name);
}

void TPDFWidgetAnnotation::setFieldName(const QString& name) { writeFieldName(name, false); }

void TPDFWidgetAnnotation::renameField(const QString& name) { writeFieldName(name, true); }

// Shared by setFieldName and renameField, which differ only in the engine call used; for a radio
// button both set the group. A null name is ignored, while an empty one is passed on.
void TPDFWidgetAnnotation::writeFieldName(const QString& name, bool ofTheField)
{
    VTQPDFWidget* engine = widget();
    if (!engine || name.isNull())
        return;
    std::vector<unsigned short> units = utf16Of(name);
    const std::string utf8 = name.toStdString();
    int ok = 0;
    onEngine([&] {
        // A radio button's name is its group: the name of another radio field makes it one of
        // that field's buttons, a new name a field of its own.
        if (auto* radio = dynamic_cast<VTQPDFWidgetRadioButton*>(engine))
            ok = radio->SetGroupName(utf8.c_str());
        else if (ofTheField)
            ok = engine->RenameField(units.data(), int(units.size()));
        else
            ok = engine->SetFieldName(units.data(), int(units.size()));
    });
    if (ok)
        markDocumentChanged();
}

int TPDFWidgetAnnotation::fieldFlags() const
{
    // Stays 0 without an engine object, so a test for a single flag then answers false.
    int flags = 0;
    if (m_annotation)
        onEngine([&] { flags = m_annotation->GetFieldFlags(); });
    return flags;
}

bool TPDFWidgetAnnotation::isReadOnly() const
{
    // Answered first because the flags would be 0 here and a missing widget would seem editable.
    if (!m_annotation)
        return true;
    return (fieldFlags() & kFieldReadOnly) != 0 || TPDFAnnotation::isReadOnly();
}

void TPDFWidgetAnnotation::setReadOnly(bool readOnly)
{
    VTQPDFWidget* engine = widget();
    if (!engine)
        return;
    int ok = 0;
    // Changes the field's flag only. After setReadOnly(false), isReadOnly can still be true
    // because of the annotation's own state.
    onEngine([&] { ok = engine->SetFieldFlagOfOneBit(kFieldReadOnly, readOnly ? 1 : 0); });
    if (ok)
        markDocumentChanged();
}

int TPDFWidgetAnnotation::engineWidgetType() const
{
    int type = VTQ_WIDGET_UNKNOWN;
    if (m_annotation)
        onEngine([&] { type = m_annotation->GetWidgetType(); });
    return type;
}

QString TPDFWidgetAnnotation::widgetType() const
{
    // An unknown type, also the answer without an engine object, gives a null string.
    switch (engineWidgetType()) {
    case VTQ_WIDGET_PUSHBUTTON: return QStringLiteral("PushButton");
    case VTQ_WIDGET_CHECKBOX: return QStringLiteral("CheckBox");
    case VTQ_WIDGET_RADIOBUTTON: return QStringLiteral("RadioButton");
    case VTQ_WIDGET_TEXTFIELD: return QStringLiteral("TextField");
    case VTQ_WIDGET_COMBOBOX: return QStringLiteral("ComboBox");
    case VTQ_WIDGET_LISTBOX: return QStringLiteral("ListBox");
    case VTQ_WIDGET_SIGNATURE: return QStringLiteral("SignatureFields");
    default: return {};
    }
}

// The second bit of the field flags: flags of 3 mean read-only and required together.
bool TPDFWidgetAnnotation::requiredFlag() const { return (fieldFlags() & 2) != 0; }

void TPDFWidgetAnnotation::setRequiredFlag(bool required)
{
    VTQPDFWidget* engine = widget();
    if (!engine)
        return;
    int ok = 0;
    onEngine([&] { ok = engine->SetRequiredFlag(required ? 1 : 0); });
    if (ok)
        markDocumentChanged();
}

QString TPDFWidgetAnnotation::toolTips() const
{
    VTQPDFWidget* engine = widget();
    if (!engine)
        return {};
    const QString tip = readEngineText([engine](unsigned short* b, int n) { return engine->GetToolTips(b, n); });
    // A widget without a tip gives an empty, non-null string; null is returned only when there is
    // no widget.
    return tip.isNull() ? QString(QLatin1String("")) : tip;
}

void TPDFWidgetAnnotation::setToolTips(const QString& text)
{
    VTQPDFWidget* engine = widget();
    if (!engine)
        return;
    std::vector<unsigned short> units = utf16Of(text);
    onEngine([&] { engine->SetToolTips(units.data(), int(units.size())); });
    markDocumentChanged();
}

int64_t TPDFWidgetAnnotation::widgetHopNumber() const
{
    VTQPDFWidget* engine = widget();
    if (!engine)
        return -1;
    // Stays -1 unless the engine answers, the same value as for a missing widget.
    int index = -1;
    onEngine([&] { index = engine->GetTabIndex(); });
    return index;
}

bool TPDFWidgetAnnotation::addToAcroFormFields()
{
    VTQPDFWidget* engine = widget();
    if (!engine)
        return false;
    int ok = 0;
    // Lists the engine object bound at this moment, so a subclass calls it after binding its typed
    // widget.
    onEngine([&] { ok = engine->AddToAcroFormFields(); });
    return ok != 0;
}

int64_t TPDFWidgetAnnotation::alignment() const
{
    int q = 0;
    if (m_annotation)
        onEngine([&] { q = m_annotation->GetAlignment(); });
    return alignmentFromQuadding(q);
}

void TPDFWidgetAnnotation::updateAppearanceStream() { TPDFAnnotation::updateAppearanceStream(); }

bool TPDFWidgetAnnotation::restoreEditState(const std::shared_ptr<const VTQPDFFieldState>& state)
{
    const bool ok = TPDFAnnotation::restoreEditState(state);
    // Runs even when the restore failed, so that the members match whatever the engine object now
    // holds.
    readWidgetStyle();
    return ok;
}

// --- drawing ---

bool TPDFWidgetAnnotation::beginWidgetDrawing(int64_t box, QPainter* context, bool ellipse, QRectF& inner,
                                              DrawingFacts& facts)
{
    // The base draws the stored appearance in full, so false tells the caller to add nothing.
    // False comes with no saved painter state; true comes with one that the caller must restore.
    if (m_isDrawAppearanceStream) {
        TPDFAnnotation::drawWithBox(box, context);
        return false;
    }
    // drawingFacts stands last, so it is asked only for a widget that will be drawn, and `facts`
    // is of use only after true.
    if (!m_annotation || !context || m_isAnnotationHidden || isHidden() || !drawingFacts(facts))
        return false;
    context->save();
    context->setRenderHint(QPainter::Antialiasing);
    const QRectF outer = facts.bounds;
    const double w = m_borderWidth;
    if (m_borderColor) {
        QColor stroke = *m_borderColor;
        stroke.setAlphaF(float(std::clamp(m_opacity, 0.0, 1.0)));
        // The pen runs along the middle of the bounds' edge, so half of its width falls inside and
        // half outside.
        context->setPen(TPDFAnnotationPainting::strokePen(stroke, w));
        context->setBrush(Qt::NoBrush);
        if (ellipse)
            context->drawEllipse(outer);
        else
            context->drawRect(outer);
    }
    // Moves each side in by the inner half of the border. Bounds of 100 by 20 with a border of 2
    // give 98 by 18, starting 1 further in. This happens even when no border colour is set.
    inner = outer.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    if (m_backgroundColor) {
        QColor fill = *m_backgroundColor;
        // The background has its own opacity, apart from m_opacity, which the border and text use.
        fill.setAlphaF(float(std::clamp(m_backgroundOpacity, 0.0, 1.0)));
        context->setPen(Qt::NoPen);
        context->setBrush(fill);
        if (ellipse)
            context->drawEllipse(inner);
        else
            context->fillRect(inner, fill);
        // Keeps shapes the caller draws next from being filled. The pen is still NoPen here, so a
        // caller that strokes must set its own.
        context->setBrush(Qt::NoBrush);
    }
    return true;
}
