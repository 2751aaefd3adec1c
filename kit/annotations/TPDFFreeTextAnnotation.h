#pragma once

#include "annotations/TPDFAnnotation.h"
#include "fonts/TPDFFont.h"

#include <QFont>

// A text box drawn on the page. Its font, size, text colour and alignment are held by the object
// and written together with the text, as one rich text of one span, whenever any of them
// changes; the border colour lives in the default appearance's colour.
class TPDFFreeTextAnnotation : public TPDFAnnotation {
public:
    // A new text box with the kit's typewriter font, size, colour and opacity, no border.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;

    // --- what the engine annotation holds, read anew on each call ---
    // The first span's (else the rich text's, else the default appearance's) size; 0 for none.
    double zcFontSize() const;
    std::optional<TPDFFont> zcFont() const;
    std::optional<QFont> cAnfont() const;
    std::optional<QColor> cAnFontColor() const;
    // The default appearance's colour as RGB, whatever its kind; black without one.
    QColor cAnBorderColor() const;
    int64_t cANAlignment() const;
    std::optional<QString> anContents() const;

    // Writes the rich text (one paragraph, one span), the default appearance's font and size, /Q
    // for alignments 0 to 2, and the plain contents, in that order. True when every step was
    // written; a failing step leaves those before it written.
    bool setFreeTextWithFontName(const QString& fontName, double fontSize, const std::optional<QColor>& fontColor,
                                 int64_t alignment, const QString& content);

    // Each writes through setFreeTextWithFontName and changes what is held only when that wrote.
    // setContents and setFont hand over the platform font's face name, the others the kit font's
    // mapped name.
    void setContents(const QString& contents) override;
    void setFont(const std::optional<QFont>& font);
    void setCFont(const std::optional<TPDFFont>& font);
    void setFontSize(double size);
    void setFontColor(const std::optional<QColor>& color);
    // The kit's alignment: 0 left, 1 right, 2 centre; 3 justified and 4 natural are held and
    // shown, and written as left without /Q.
    void setAlignment(int64_t alignment);
    // Writes only the default appearance's colour; below 1% alpha the border colour becomes none
    // and nothing is written.
    void setBorderColor(const std::optional<QColor>& color);

    // The held font; without one the system font at 12 points, as the text is drawn.
    QFont font() const;
    bool hasFont() const { return m_font.has_value(); }
    std::optional<TPDFFont> cFont() const { return m_cFont; }
    double fontSize() const { return m_fontSize; }
    std::optional<QColor> fontColor() const { return m_fontColor; }
    int64_t alignment() const { return m_alignment; }
    std::optional<QColor> borderColor() const { return m_borderColor; }

    // Keys beside the base's: "font", "cFont", "fontSize", "fontColor", "alignment",
    // "borderColor".
    QVariant value(const QString& key) const override;
    bool setValue(const QString& key, const QVariant& value) override;

    // The box drawn by the kit when it is not drawn from its appearance: fill, border, and the
    // text wrapped at any character, turned with the page and, for a box that keeps upright, its
    // appearance.
    void drawWithBox(int64_t box, QPainter* context) override;

private:
    QString mappedName() const;
    void reportFontChanges(const QVariant& font, const QVariant& cFont, double size);

    std::optional<QFont> m_font;
    std::optional<TPDFFont> m_cFont;
    double m_fontSize = 0;
    std::optional<QColor> m_fontColor;
    int64_t m_alignment = 0;
    std::optional<QColor> m_borderColor;
};
