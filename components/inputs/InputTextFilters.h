#pragma once

#include <QString>

#include <functional>

// Text rules shared by the library's text inputs. Characters are what the user perceives as
// one character (grapheme clusters): a flag, an emoji with a skin tone or a letter with a
// combining accent counts once.
namespace InputText {

int characterCount(const QString& text);
// The first `count` characters of the text (all of it when it has fewer).
QString firstCharacters(const QString& text, int count);

// A text with a position in it (the caret, or the ends of an insertion) that follows the
// characters around it when a rule removes some of them.
struct Edited {
    QString text;
    int caret = 0;
    int insertionStart = 0;
};

// Keeps only the Unicode scalars that occur in `allowed`.
Edited keepScalars(const Edited& in, const QString& allowed);
// Removes every Unicode scalar that occurs in `forbidden`.
Edited removeScalars(const Edited& in, const QString& forbidden);
// Drops each character whose first scalar has the Unicode Emoji property, except the keycap
// bases "#", "*" and the digits.
Edited removeEmojis(const Edited& in);
// Whether any scalar of the text occurs in `set`.
bool containsAnyScalar(const QString& text, const QString& set);

// The character limit for a change that inserted text[insertionStart, caret): when the text
// now has more than `maxCount` characters, only the inserted part is shortened, as far as
// needed; what was there before stays, even when it alone is over the limit.
Edited limitInsertion(const Edited& in, int maxCount);

// The system alert sound; tests replace it to count the beeps.
void beep();
void setBeepHook(std::function<void()> hook);

}  // namespace InputText
