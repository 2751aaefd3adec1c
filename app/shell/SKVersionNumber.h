#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A version string (1.2.3, "Version 2.0 beta 3", 4.1rc2) read as numbers, so that 1.10 is newer
// than 1.9 and a pre-release sorts before its release.
class SKVersionNumber {
public:
    enum Ordering : int { OrderedAscending = -1, OrderedSame = 0, OrderedDescending = 1 };

    // Release words are stored as negative components so that they sort before the plain
    // release with the same leading numbers.
    enum ReleaseType : int64_t {
        ReleaseTypeAlpha = -4,
        ReleaseTypeDevelopment = -3,
        ReleaseTypeBeta = -2,
        ReleaseTypeCandidate = -1,
        ReleaseTypeFinal = -1,
        ReleaseTypePlain = 0,
    };

    // None when the string yields no number at all.
    static std::optional<SKVersionNumber> create(const QString& versionString);

    // Ascending when the first is older. A first string that is no version compares the same,
    // a second that is none makes the first the older.
    static Ordering compareVersionString(const QString& first, const QString& second);

    Ordering compare(const std::optional<SKVersionNumber>& other) const;
    bool operator==(const SKVersionNumber& other) const { return compare(other) == OrderedSame; }

    const QString& originalVersionString() const { return m_originalVersionString; }
    const QString& cleanVersionString() const { return m_cleanVersionString; }
    uint64_t componentCount() const { return m_components.size(); }
    // 0 past the last component, as the comparison reads it.
    int64_t componentAtIndex(uint64_t index) const;
    int64_t releaseType() const { return m_releaseType; }
    QString description() const;

private:
    SKVersionNumber() = default;

    QString m_originalVersionString;
    QString m_cleanVersionString;
    std::vector<int64_t> m_components;
    int64_t m_releaseType = ReleaseTypePlain;
};

// Consistent with ==, unlike a hash of the clean string (2 and 2.0.0 are equal).
size_t qHash(const SKVersionNumber& version, size_t seed = 0);
