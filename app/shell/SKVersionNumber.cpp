/*
 * Turns a version string into a list of signed 64-bit components and orders such lists. create()
 * drives a Scanner over the text, storing plain numbers as they are and a release word as its
 * negative type, and builds a normalised string along the way. compare() walks two lists with
 * separate indexes, reading zeros past the end of the shorter one. Equality rests on compare(),
 * and qHash() follows the same rule about zeros, so the two must be changed together.
 */
#include "shell/SKVersionNumber.h"

#include <QHash>

#include <limits>

namespace {

// Reads like a character scanner: white space before every item is skipped, word matches ignore
// case, and "at the end" means nothing but white space is left.
class Scanner {
public:
    explicit Scanner(const QString& text) : m_text(text) {}

    bool isAtEnd()
    {
        skipSpace();
        return m_pos >= m_text.size();
    }

    // Moves past the word only on a match; after a miss just the leading white space is gone, so
    // the caller can try the next word at the same place. The word need not end there: "v" also
    // matches the start of "version", which is why longer words are tried first.
    bool scanString(QLatin1StringView word)
    {
        skipSpace();
        if (m_text.size() - m_pos < word.size())
            return false;
        if (QStringView(m_text).mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        m_pos += word.size();
        return true;
    }

    // An optional sign and at least one digit; a value too large for 64 bits saturates.
    bool scanInteger(int64_t* value)
    {
        skipSpace();
        // Works on a copy of the position, so a sign without digits leaves the scanner in front of
        // the sign.
        qsizetype pos = m_pos;
        bool negative = false;
        if (pos < m_text.size() && (m_text[pos] == u'-' || m_text[pos] == u'+')) {
            negative = m_text[pos] == u'-';
            ++pos;
        }
        const qsizetype digitsStart = pos;
        uint64_t magnitude = 0;
        bool overflow = false;
        while (pos < m_text.size() && m_text[pos] >= u'0' && m_text[pos] <= u'9') {
            const uint64_t digit = m_text[pos].unicode() - u'0';
            // Tests before multiplying, since unsigned arithmetic would wrap silently. With
            // 1844674407370955161 read so far, a further 5 still fits 64 bits and a 6 does not.
            // The remaining digits are consumed either way, so they are not taken for the next
            // component.
            if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10)
                overflow = true;
            else
                magnitude = magnitude * 10 + digit;
            ++pos;
        }
        if (pos == digitsStart)
            return false;
        m_pos = pos;
        constexpr uint64_t maxPositive = std::numeric_limits<int64_t>::max();
        // A magnitude above the largest int64_t never reaches the negation, so the cast and the
        // minus sign cannot overflow.
        if (negative)
            *value = (overflow || magnitude > maxPositive) ? std::numeric_limits<int64_t>::min()
                                                           : -static_cast<int64_t>(magnitude);
        else
            *value = (overflow || magnitude > maxPositive) ? std::numeric_limits<int64_t>::max()
                                                           : static_cast<int64_t>(magnitude);
        return true;
    }

private:
    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // A reference, not a copy: the scanned string must outlive the scanner.
    const QString& m_text;
    qsizetype m_pos = 0;
};

// One spelling of a release word, the negative component it becomes, and the form it takes in the
// clean string.
struct ReleaseWord {
    QLatin1StringView word;
    int64_t type;
    QLatin1StringView shortForm;
};

// In the order they are tried: each long word before its abbreviation.
constexpr ReleaseWord kReleaseWords[] = {
    {QLatin1StringView("alpha"), SKVersionNumber::ReleaseTypeAlpha, QLatin1StringView("a")},
    {QLatin1StringView("a"), SKVersionNumber::ReleaseTypeAlpha, QLatin1StringView("a")},
    {QLatin1StringView("beta"), SKVersionNumber::ReleaseTypeBeta, QLatin1StringView("b")},
    {QLatin1StringView("b"), SKVersionNumber::ReleaseTypeBeta, QLatin1StringView("b")},
    {QLatin1StringView("development"), SKVersionNumber::ReleaseTypeDevelopment, QLatin1StringView("d")},
    {QLatin1StringView("d"), SKVersionNumber::ReleaseTypeDevelopment, QLatin1StringView("d")},
    {QLatin1StringView("final"), SKVersionNumber::ReleaseTypeFinal, QLatin1StringView("f")},
    {QLatin1StringView("f"), SKVersionNumber::ReleaseTypeFinal, QLatin1StringView("f")},
    {QLatin1StringView("release candidate"), SKVersionNumber::ReleaseTypeCandidate, QLatin1StringView("rc")},
    {QLatin1StringView("rc"), SKVersionNumber::ReleaseTypeCandidate, QLatin1StringView("rc")},
};

}  // namespace

// Reads number, separator and optional release word in turn until something does not fit. "Version
// 2.0 beta 3" gives the components 2, 0, -2, 3 and the clean string "2.0b3".
std::optional<SKVersionNumber> SKVersionNumber::create(const QString& versionString)
{
    SKVersionNumber version;
    version.m_originalVersionString = versionString;

    Scanner scanner(versionString);
    QString clean;
    // Holds what goes before the next number: a dot, nothing at the start or after a release word,
    // or no value when the reading must stop.
    std::optional<QString> separator = QString();

    if (scanner.scanString(QLatin1StringView("version")) || scanner.scanString(QLatin1StringView("v")))
        scanner.scanString(QLatin1StringView("-"));

    while (!scanner.isAtEnd()) {
        int64_t number = 0;
        // A negative number ends the reading, because negative components are reserved for release
        // words: "1.-2" yields just 1.
        if (!scanner.scanInteger(&number) || number < 0)
            break;
        clean += *separator + QString::number(number);
        version.m_components.push_back(number);
        if (scanner.isAtEnd())
            break;

        if (scanner.scanString(QLatin1StringView(".")) || scanner.scanString(QLatin1StringView("-")) ||
            scanner.scanString(QLatin1StringView("version")) || scanner.scanString(QLatin1StringView("v")))
            separator = QStringLiteral(".");
        else
            separator.reset();

        // Only the first release word counts. In "1.0b2rc1" the reading stops after the 2, as no
        // separator follows it and "rc" is no longer tried.
        if (version.m_releaseType == ReleaseTypePlain) {
            for (const ReleaseWord& release : kReleaseWords) {
                if (!scanner.scanString(release.word))
                    continue;
                version.m_releaseType = release.type;
                clean += release.shortForm;
                version.m_components.push_back(release.type);
                if (!scanner.scanString(QLatin1StringView(".")))
                    scanner.scanString(QLatin1StringView("-"));
                // Drops a separator read before the word, so "1.0-rc2" becomes "1.0rc2".
                separator = QString();
                break;
            }
        }
        // Neither a separator nor a release word followed the number, so the rest is ignored: "1.2
        // (7)" yields 1 and 2.
        if (!separator)
            break;
    }

    if (version.m_components.empty())
        return std::nullopt;
    version.m_cleanVersionString = clean == versionString ? versionString : clean;
    return version;
}

SKVersionNumber::Ordering SKVersionNumber::compareVersionString(const QString& first, const QString& second)
{
    const std::optional<SKVersionNumber> a = create(first);
    if (!a)
        return OrderedSame;
    return a->compare(create(second));
}

int64_t SKVersionNumber::componentAtIndex(uint64_t index) const
{
    return index < m_components.size() ? m_components[index] : 0;
}

// Each index moves alone when a zero has to be skipped on one side, which lines up release words
// that stand at different depths.
SKVersionNumber::Ordering SKVersionNumber::compare(const std::optional<SKVersionNumber>& other) const
{
    if (!other)
        return OrderedAscending;
    const uint64_t countA = componentCount();
    const uint64_t countB = other->componentCount();
    uint64_t i = 0;
    uint64_t j = 0;
    // A release word is weighed against the zeros read past the end of the shorter number, so
    // 1.0b2 < 1.0 = 1.0.0 < 1.0.1.
    while (i < countA || j < countB) {
        const int64_t a = componentAtIndex(i);
        const int64_t b = other->componentAtIndex(j);
        // Skips a written zero facing a release word: for 2b against 2.0b, -2 meets 0, j moves on,
        // and -2 then meets -2. Without the test on j, the zeros read past the end would be
        // skipped forever.
        if (a < 0 && b >= 0 && j < countB) {
            if (b > 0)
                return OrderedAscending;
            ++j;
            continue;
        }
        // The same step with the sides exchanged; both must stay mirror images, or swapping the
        // operands would not reverse the result.
        if (a >= 0 && b < 0 && i < countA) {
            if (a > 0)
                return OrderedDescending;
            ++i;
            continue;
        }
        if (a < b)
            return OrderedAscending;
        if (a > b)
            return OrderedDescending;
        ++i;
        ++j;
    }
    return OrderedSame;
}

QString SKVersionNumber::description() const
{
    return QStringLiteral("<SKVersionNumber: %1>").arg(m_originalVersionString);
}

size_t qHash(const SKVersionNumber& version, size_t seed)
{
    // Equal numbers must hash alike, and 2, 2.0.0 and 2b/2.0b compare the same: the comparison
    // only ever steps over zeros, so the non-zero components decide.
    QtPrivate::QHashCombine combine;
    // 1.0 and 1.0.0 both hash the 1 alone. 1.1 and 1.0.1 also share a hash though they differ,
    // which a hash table settles with ==.
    for (uint64_t i = 0; i < version.componentCount(); ++i) {
        if (const int64_t component = version.componentAtIndex(i))
            seed = combine(seed, component);
    }
    return seed;
}
