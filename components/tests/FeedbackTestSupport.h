#pragma once

#include "ComponentTestSupport.h"

#include <QElapsedTimer>
#include <QImage>

#include <functional>

// Token files of the feedback components: every colour opaque and distinct, so that a drawn
// pixel names the token it came from.
namespace feedback {

inline const QColor kTrack(0, 160, 0);          // colorBorder/3-default
inline const QColor kLineTrack(0, 200, 200);    // colorFill/3-default
inline const QColor kTip(0, 0, 255);            // colorPrimary/base
inline const QColor kErrorTip(255, 0, 0);       // colorError/base
inline const QColor kSuccessTip(0, 255, 0);     // colorSuccess/base
inline const QColor kBigTrack(200, 200, 0);     // colorPrimary/bg-opacity-dark
inline const QColor kBigError(200, 0, 200);     // colorError/bg-opacity-dark
inline const QColor kText1(20, 20, 20);         // colorText/1
inline const QColor kWhite1(250, 250, 250);     // colorText/white1
inline const QColor kDark(40, 40, 48);          // colorFill/dark
inline const QColor kPopup(255, 255, 254);      // colorBg/popup

inline QJsonArray colours()
{
    using namespace theme;
    auto c = [](const char* name, const QColor& v) { return color(name, rgba(v.red(), v.green(), v.blue(), 1)); };
    return {c("colorBorder/3-default", kTrack), c("colorFill/3-default", kLineTrack), c("colorPrimary/base", kTip),
            c("colorError/base", kErrorTip), c("colorSuccess/base", kSuccessTip),
            c("colorPrimary/bg-opacity-dark", kBigTrack), c("colorError/bg-opacity-dark", kBigError),
            c("colorText/1", kText1), c("colorText/2", QColor(60, 60, 60)), c("colorText/white1", kWhite1),
            c("colorFill/dark", kDark), c("colorBg/popup", kPopup),
            c("colorAlert/bg-info", QColor(1, 1, 1)), c("colorPrimary/border1", QColor(1, 1, 2)),
            c("colorPrimary/border2", QColor(1, 1, 3)), c("colorAlert/bg-success", QColor(2, 2, 1)),
            c("colorSuccess/border1", QColor(2, 2, 2)), c("colorSuccess/border2", QColor(2, 2, 3)),
            c("colorAlert/bg-warning", QColor(3, 3, 1)), c("colorWarning/border1", QColor(3, 3, 2)),
            c("colorWarning/border2", QColor(3, 3, 3)), c("colorAlert/bg-error", QColor(4, 4, 1)),
            c("colorError/border1", QColor(4, 4, 2)), c("colorError/border2", QColor(4, 4, 3))};
}

inline QJsonArray sizes()
{
    using namespace theme;
    return {value("radius/xs", 4), value("radius/s", 6), value("radius/m", 8), value("spacing/s-1", 8),
            value("spacing/s-3", 16), value("comp-button/sizeM", 32), value("comp-button/sizeS", 28),
            value("comp-button/size2XS", 20), value("comp-button/sizeM-spacing", 16),
            value("comp-button/sizeS-spacing", 12), value("comp-button/size2XS-spacing", 8)};
}

inline QJsonArray fonts()
{
    using namespace theme;
    return {value("mac/body-s-regular", font(12, "Inter", "Regular"), "typography"),
            value("mac/body-s-medium", font(12, "Inter", "Medium"), "typography"),
            value("mac/body-m-medium", font(14, "Inter", "Medium"), "typography")};
}

// The full theme, or one built from the given parts.
inline QJsonObject themeOf(const QJsonArray& colourTokens, const QJsonArray& sizeTokens, const QJsonArray& fontTokens)
{
    using namespace theme;
    return app({lightDark("1. Global Colors", colourTokens, {}), single("2. Global Size", sizeTokens),
                single("Typography", fontTokens)});
}

inline QJsonObject fullTheme() { return themeOf(colours(), sizes(), fonts()); }

inline QFont tokenFont(const char* key) { return *ComponentLibrary::shared()->getValidFontFromKey(key); }

inline QSizeF measured(const QString& text, const char* fontKey, qreal width)
{
    return ComponentLibrary::sizeOfString(text, tokenFont(fontKey), width, 0, 0);
}

// The array without the tokens of the given names.
inline QJsonArray without(const QJsonArray& tokens, const QStringList& names)
{
    QJsonArray kept;
    for (const QJsonValue& v : tokens)
        if (!names.contains(v.toObject().value("name").toString()))
            kept.append(v);
    return kept;
}

inline bool waitUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(5);
    }
    return true;
}

inline void runFor(int milliseconds)
{
    waitUntil([] { return false; }, milliseconds);
}

// Which of the expected colours a pixel is closest to, by index; -1 for a pixel that is
// mostly transparent.
inline int nearest(const QImage& image, QPointF at, const std::vector<QColor>& candidates)
{
    const QColor pixel = image.pixelColor(at.toPoint());
    if (pixel.alpha() < 100)
        return -1;
    int best = -1;
    double bestDistance = 1e9;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const QColor& c = candidates[i];
        const double d = std::pow(pixel.red() - c.red(), 2) + std::pow(pixel.green() - c.green(), 2)
                         + std::pow(pixel.blue() - c.blue(), 2);
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// The widget drawn on a transparent image at one pixel a point.
inline QImage rendered(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace feedback
