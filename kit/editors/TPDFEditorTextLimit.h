#pragma once

// Private to the in-place editors: a text field's /MaxLen kept as the user types or pastes.

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace tpdf_editors {

// The characters the field takes are counted as the engine counts /MaxLen: in code points.
qsizetype characterCount(const QString& text);

// Of an edit that turned `before` into `after`, the span [from, to) of `after` to take out so
// that it holds no more than `maxLength` characters: the end of what the edit put in, cut where
// a whole character ends (never inside a surrogate pair or a combining sequence). What was there
// before is never cut, so a value already too long can still be shortened. from == to when the
// edit fits, or when `maxLength` is 0 (no limit).
struct TextOverflow {
    qsizetype from = 0;
    qsizetype to = 0;
    bool isEmpty() const { return from == to; }
};
TextOverflow overflowOfEdit(const QString& before, const QString& after, int maxLength);

// The editor refuses, as it is typed or pasted, what goes past `maxLength` characters; 0 sets
// no limit. Called once the editor holds its first text.
void limitLength(QLineEdit* editor, int maxLength);
void limitLength(QPlainTextEdit* editor, int maxLength);

}  // namespace tpdf_editors
