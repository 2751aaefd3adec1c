#pragma once

#include <QRectF>
#include <QString>

#include <optional>

// Window frames as the settings keep them.
namespace ZQWindowFrames {
// The platform's text form of a rectangle, "{{x, y}, {w, h}}", and back; none when the text is
// not one.
QString stringFromRect(const QRectF& rect);
std::optional<QRectF> rectFromString(const QString& text);
// Not empty, finite and of non-zero size.
bool isUsableFrame(const QRectF& rect);
// The stored frame, fitted into the screen's visible frame (none: no screen); none when what is
// stored is not a usable frame.
std::optional<QRectF> lastCloseFrame(const QString& stored, const std::optional<QRectF>& visible);
}  // namespace ZQWindowFrames
