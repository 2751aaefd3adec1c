/*
 * Checks number text while it is typed, first against the whole pattern and then, with controlSize
 * on, against the range; validate answers Acceptable or Invalid, never Intermediate.
 */
#include "ComponentNumberFormatter.h"

#include <QRegularExpression>

bool ComponentNumberFormatter::isPartialStringValid(const QString& partialString) const
{
    if (partialString.isEmpty())
        return true;
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(regexString));
    if (!pattern.isValid() || !pattern.match(partialString).hasMatch())
        return false;
    if (controlSize) {
        // A positive value below the minimum may still grow into a valid number.
        bool ok = false;
        const qlonglong wide = partialString.toLongLong(&ok);
        const int value = ok ? int(qBound<qlonglong>(qlonglong(INT_MIN), wide, qlonglong(INT_MAX))) : 0;
        // With minSize 10, "5" passes since it may become "50", while "0" and "-3" are refused.
        if ((value <= 0 && value < minSize) || value > maxSize)
            return false;
    }
    return true;
}

QValidator::State ComponentNumberFormatter::validate(QString& input, int&) const
{
    return isPartialStringValid(input) ? Acceptable : Invalid;
}
