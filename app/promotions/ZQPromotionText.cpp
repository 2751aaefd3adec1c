/*
 * Turns reply text into 64-bit integers under a strict grammar, and registers the compiled-in
 * promotion resources once per process.
 */
#include "promotions/ZQPromotionText.h"

#include <QtGlobal>
#include <QDir>

#include <charconv>

std::optional<qint64> ZQPromotionText::decimalInteger(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    if (text.size() != bytes.size() || bytes.isEmpty())
        return std::nullopt;
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (*begin == '+' || *begin == '-') {
        if (end - begin == 1)
            return std::nullopt;
        for (const char* p = begin + 1; p != end; ++p)
            if (*p < '0' || *p > '9')
                return std::nullopt;
        // std::from_chars takes a leading "-" but no "+", so "+5" is read from the "5".
        if (*begin == '+')
            ++begin;
    }
    qint64 value = 0;
    // Overflow sets error; every character must also have been used up.
    const auto [next, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || next != end)
        return std::nullopt;
    return value;
}

static void registerPromotionResources()
{
    Q_INIT_RESOURCE(promotions);
}

void initPromotionResources()
{
    static const bool registered = (registerPromotionResources(), true);
    (void)registered;
}
