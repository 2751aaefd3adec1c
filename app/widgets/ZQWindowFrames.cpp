#include "widgets/ZQWindowFrames.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

QString ZQWindowFrames::stringFromRect(const QRectF& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(rect.x(), 0, 'g', 17)
        .arg(rect.y(), 0, 'g', 17)
        .arg(rect.width(), 0, 'g', 17)
        .arg(rect.height(), 0, 'g', 17);
}

std::optional<QRectF> ZQWindowFrames::rectFromString(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*\{\s*\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\s*,\s*\{\s*([-+0-9.eE]+)\s*,\s*([-+0-9.eE]+)\s*\}\s*\}\s*$)"));
    if (text.size() > 200)
        return std::nullopt;
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = match.captured(i + 1).toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return QRectF(v[0], v[1], v[2], v[3]);
}

bool ZQWindowFrames::isUsableFrame(const QRectF& rect)
{
    const bool finite = std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
                        && std::isfinite(rect.height());
    return finite && rect.width() > 0 && rect.height() > 0;
}

std::optional<QRectF> ZQWindowFrames::lastCloseFrame(const QString& stored, const std::optional<QRectF>& visible)
{
    const std::optional<QRectF> read = rectFromString(stored);
    if (!read || !isUsableFrame(*read))
        return std::nullopt;
    QRectF frame = *read;
    if (!visible || visible->contains(frame))
        return frame;
    // Fitted into the visible frame: the width first, then the height, each side kept inside.
    const QRectF& v = *visible;
    frame.setWidth(std::min(frame.width(), v.width()));
    if (frame.right() > v.right())
        frame.moveLeft(v.right() - frame.width());
    if (frame.left() < v.left())
        frame.moveLeft(v.left());
    if (v.height() < frame.height())
        frame.setHeight(v.height());
    if (frame.bottom() > v.bottom())
        frame.moveTop(v.bottom() - frame.height());
    if (frame.top() < v.top())
        frame.moveTop(v.top());
    return isUsableFrame(frame) ? std::optional<QRectF>(frame) : std::nullopt;
}
