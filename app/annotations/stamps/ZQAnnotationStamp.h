#pragma once

#include "annotations/TPDFStampAnnotation.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QPainter;
class TPDFDocument;

// The app's own custom stamps: a text stamp laid out here (an upper-cased main line and an
// optional date line in one of fifteen colour-and-shape styles), an image stamp whose bounds
// follow the picture's proportions, and the two pictures the stamp windows show of them. The
// kit's initialisers are passed on unchanged for standard, kit text and kit image stamps.
//
// Drawing contexts are painters whose frame grows upwards (y up); text is drawn upright in them.
class ZQAnnotationStamp : public TPDFStampAnnotation {
public:
    // Colour-and-shape styles 0 to 14 (ZQAnnotationStampColorType).
    static constexpr int64_t kColorTypeCount = 15;
    // Drawn marks in place of the colour border (ZQAnnotationStampType 20 to 27).
    enum MarkType : int64_t {
        kArrowYellow = 20, kArrowPurple = 21, kArrowRed = 22, kBlackCircle = 23,
        kTickBorder = 24, kCrossBorder = 25, kBlackTick = 26, kBlackCross = 27,
    };
    using RGB = std::array<double, 3>;

    // A new stamp on a scratch document of its own, at the bounds, black, opaque.
    static std::shared_ptr<ZQAnnotationStamp> initWithBounds(const QRectF& bounds);

    static int64_t stampStyleWithStampColor(int64_t color);
    static int64_t stampShapeWithStampColor(int64_t color);
    double stampStringDefaultFontSize() const { return m_needExchangeFontSize ? 26 : 36; }
    double stampDateStringDefaultFontSize() const { return m_needExchangeFontSize ? 36 : 26; }
    // The size of one line in "Helvetica" at the size, centred, without bounds.
    static QSizeF sizeOfStringWithString(const QString& text, double fontSize);

    // Makes this a custom text stamp of the two lines and fits the bounds to them.
    void setCustomStampString(const QString& content, const QString& date);
    // Null when the bounds give no bitmap.
    QImage stampPreviewImage();
    QImage getBtnStampImage();
    void drawPreviewTextWithContextRef(QPainter* context);
    void drawTextWithContextRefWithContext(QPainter* context);

    // --- borders and marks (ZQAnnotationStampBorders.cpp) ---
    void drawBorderWithContextWithContext(QPainter* context);
    void drawCommonBorderWithContext(QPainter* context, const QRectF& bounds);
    void drawNormalBorderWithContext(QPainter* context, const QRectF& bounds);
    void drawLeftCommonBorderWithContext(QPainter* context, const QRectF& bounds);
    void drawRightCommonBorderWithContext(QPainter* context, const QRectF& bounds);
    // The shape's outline, with the context's pen set to the outline colour; nothing painted.
    QPainterPath drawLeftBoundsWithContext(QPainter* context, const QRectF& bounds);
    QPainterPath drawRightBoundsWithContext(QPainter* context, const QRectF& bounds);
    void drawArrowsBorderWithContext(QPainter* context, const QRectF& bounds);
    void drawTickBorderWithContext(QPainter* context, const QRectF& bounds);
    void drawCrossBorderWithContext(QPainter* context, const QRectF& bounds);
    void drawBlackCrossWithContext(QPainter* context, const QRectF& bounds);
    void drawBlackChickWithContext(QPainter* context, const QRectF& bounds);
    void drawBlackCircleWithContext(QPainter* context, const QRectF& bounds);
    // The shapes' paths (x, y, w, h in a y-up frame).
    static QPainterPath commonBorderPath(const QRectF& bounds);
    static QPainterPath leftBorderPath(const QRectF& bounds);
    static QPainterPath rightBorderPath(const QRectF& bounds);
    static QPainterPath arrowBorderPath(const QRectF& bounds);
    static QPainterPath tickBorderPath(const QRectF& bounds);
    static QPainterPath crossBorderPath(const QRectF& bounds);

    // --- fields ---
    bool isStandardStamp() const { return m_isStandardStamp; }
    void setIsStandardStamp(bool on) { m_isStandardStamp = on; }
    bool isCustomImageStamp() const { return m_isCustomImageStamp; }
    void setIsCustomImageStamp(bool on) { m_isCustomImageStamp = on; }
    bool needExchangeFontSize() const { return m_needExchangeFontSize; }
    void setNeedExchangeFontSize(bool on) { m_needExchangeFontSize = on; }
    const std::optional<RGB>& colors() const { return m_colors; }
    void setColors(const std::optional<RGB>& colors) { m_colors = colors; }
    // Start (c01, c02, c03) and end (c11, c12, c13) of the border's gradient.
    RGB gradientStart() const { return {m_c01, m_c02, m_c03}; }
    RGB gradientEnd() const { return {m_c11, m_c12, m_c13}; }
    void setGradient(const RGB& start, const RGB& end);
    float borderDefaultWidth() const { return m_borderDefaultWidth; }
    void setBorderDefaultWidth(float width) { m_borderDefaultWidth = width; }
    float borderScale() const { return m_borderScale; }
    void setBorderScale(float scale) { m_borderScale = scale; }
    const std::optional<QRectF>& borderBounds() const { return m_borderBounds; }
    void setBorderBounds(const std::optional<QRectF>& bounds) { m_borderBounds = bounds; }
    int64_t customStampType() const { return m_customStampType; }
    void setCustomStampType(int64_t type) { m_customStampType = type; }
    const QString& contentStr() const { return m_contentStr; }
    void setContentStr(const QString& text) { m_contentStr = text; }
    const QString& dateString() const { return m_dateString; }
    void setDateString(const QString& text) { m_dateString = text; }
    const std::optional<int64_t>& stampColor() const { return m_stampColor; }
    // A value outside 0 to 14 is none; a present one sets the colours of its style.
    void setStampColor(std::optional<int64_t> color);
    // The custom image; null for none. (The kit's own picture setter stays the base class's.)
    const QImage& image() const { return m_image; }
    // A different picture makes this an image stamp and fits the bounds to its proportions; the
    // picture also becomes the appearance the kit builds when the stamp is placed on a page.
    void setImage(const QImage& image);
    float imageAlpha() const { return m_imageAlpha; }
    void setImageAlpha(float alpha) { m_imageAlpha = alpha; }
    int64_t rotation() const { return m_rotation; }
    // Re-fits the bounds to the border rectangle turned about the same centre.
    void setRotation(int64_t degrees);

private:
    // The bounds at the natural proportions, the origin kept; the border rectangle follows.
    void fitBoundsToScale();
    bool isPointedStyle() const { return m_stampColor && *m_stampColor >= 8 && *m_stampColor <= 13; }
    bool isLeftStyle() const { return m_stampColor && *m_stampColor >= 8 && *m_stampColor <= 10; }
    bool isRightStyle() const { return m_stampColor && *m_stampColor >= 11 && *m_stampColor <= 13; }
    QColor outlineColor() const;
    enum class Rendering { Preview, Button };
    QImage render(Rendering rendering);
    void drawTextLines(QPainter* context, const QFont& mainFont, const QFont& dateFont, double measureInset);
    // The gradient fill of the borders, clipped to the path; the clip stays on the context.
    void fillGradient(QPainter* context, const QRectF& bounds, const QPainterPath& path, double alpha);
    void strokePath(QPainter* context, const QPainterPath& path, double width);
    void deriveGradientFromColors();

    std::shared_ptr<TPDFDocument> m_scratchDocument;
    bool m_isStandardStamp = false;
    bool m_isCustomImageStamp = false;
    bool m_needExchangeFontSize = false;
    std::optional<RGB> m_colors;
    double m_c01 = 0, m_c02 = 0, m_c03 = 0;
    double m_c11 = 0, m_c12 = 0, m_c13 = 0;
    float m_borderDefaultWidth = 0;
    float m_borderScale = 0;
    std::optional<QRectF> m_borderBounds;
    int64_t m_customStampType = 0;
    QString m_contentStr;
    QString m_dateString;
    std::optional<int64_t> m_stampColor;
    QImage m_image;
    float m_imageAlpha = 0;
    int64_t m_rotation = 0;
};

// Text in a y-up painter frame: fonts by name through fontconfig, sized in points of the frame,
// measured and drawn upright. Shared by the stamp classes.
namespace stamptext {
QFont helvetica(double size);
// The text's bounding size with the font, wrapped to `available` (unbounded with a huge size).
QSizeF measure(const QString& text, const QFont& font, const QSizeF& available, Qt::Alignment alignment);
// Draws the text from the top of the y-up rectangle, upright.
void draw(QPainter* context, const QString& text, const QRectF& rect, const QFont& font, const QColor& color,
          Qt::Alignment alignment);
}  // namespace stamptext

namespace stampgeometry {
// The border rectangle's size centred on the bounds' centre, turned a quarter for 90 and 270.
QRectF turnedBorder(const QRectF& bounds, const QSizeF& border, int64_t degrees);
}  // namespace stampgeometry
