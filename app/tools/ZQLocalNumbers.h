#pragma once

#include <QString>

#include <clocale>
#include <optional>

// Numbers shown to people follow the user's locale (QLocale(), "12,5" under German) and are read
// back through it; numbers written into files never do (QString::number / toDouble there).

// The C locale as a locale_t of its own, for the C library's *_l calls and uselocale: the same
// answer whatever the process set.
locale_t cNumericLocale();
// "%.Nf" as the C library writes it in the C locale: halves to even at the last digit, "." always.
QString cNumberText(double value, int decimals);
// The value cNumberText writes, read back.
double cRounded(double value, int decimals);

// The value with `decimals` digits in the user's locale, without group separators; the digits
// are those QString::asprintf("%.Nf") writes.
QString localNumberText(double value, int decimals);
// As localNumberText with at most `decimals` digits: trailing zeros and a bare point left out.
QString localNumberTextTrimmed(double value, int decimals);
// A typed number in the user's locale, else in the C form ("12.5" where the locale writes
// "12,5"); blanks around it are ignored. None for an empty text, infinities, NaN and anything
// that is no number.
std::optional<double> localNumberFromText(const QString& text);
// The characters a typed positive number may hold: the digits, the locale's decimal point and ".".
QString localNumberCharacters();
