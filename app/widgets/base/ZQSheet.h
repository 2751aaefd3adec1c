#pragma once

#include <QWidget>

#include <functional>
#include <optional>

// Window-modal sheets: a window shown over its parent window, which takes no input meanwhile.
// The parent is marked in the document layer's sheet list while the sheet is up.
namespace ZQSheet {

// Responses a sheet ends with.
inline constexpr int kModalResponseOK = 1;
inline constexpr int kModalResponseCancel = 0;
// What a sheet ended without a code (or closed by the user) answers.
inline constexpr int kModalResponseStop = -1000;

using Ended = std::function<void(int response)>;

// Shows `sheet` as a sheet of `parent`; `ended` runs once, when it ends by any road (endSheet,
// the user closing it, the sheet or the parent going away). False, and nothing shown, without a
// parent or a sheet, or when the sheet is already up.
bool beginSheet(QWidget* parent, QWidget* sheet, Ended ended);
// Ends the sheet of `parent` that is `sheet`, with the code or kModalResponseStop. Nothing for a
// window that is no sheet of that parent.
void endSheet(QWidget* parent, QWidget* sheet, std::optional<int> returnCode = std::nullopt);
// The window a sheet is up on; none when it is no sheet.
QWidget* sheetParent(const QWidget* sheet);
// The sheet up on a window, if any.
QWidget* attachedSheet(const QWidget* parent);
// What takes `sheet` away, run as often as asked: ends it as a sheet of `parent` when it is one,
// then closes it; nothing once it is gone.
std::function<void()> closer(QWidget* parent, QWidget* sheet);

}  // namespace ZQSheet
