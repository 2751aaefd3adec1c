#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The older preference object: it keeps nothing of its own and reads and writes the standard
// settings store at once. Per document (the caller's key, the file's path) it remembers the
// page and zoom last shown, under the key followed by "+pageNumber" and "+pageScale"; it keeps
// the paths to reopen at launch, and answers whether documents open as tabs of one window.
class ZQPreferenceManager {
public:
    static ZQPreferenceManager& shared();

    // Stores and synchronizes.
    void setPageNumber(int64_t page, const QString& key);
    // None when absent or not a whole number.
    std::optional<int64_t> pageNumber(const QString& key) const;
    // Does not synchronize.
    void removePageNumber(const QString& key);

    void setPageScale(float scale, const QString& key);
    std::optional<float> pageScale(const QString& key) const;
    void removePageScale(const QString& key);

    // None when absent or not a list of texts.
    std::optional<QStringList> lastOpenFilepaths() const;
    // None removes the key; synchronizes.
    void setLastOpenFilepaths(const std::optional<QStringList>& paths);

    // True only when "ZQOpenDocumentInTab" holds a number whose whole value is 1.
    bool openDocumentInTab() const;

    static inline const QString kLastOpenFilepathsKey = QStringLiteral("lastOpenFilepaths");
    static inline const QString kOpenDocumentInTabKey = QStringLiteral("ZQOpenDocumentInTab");
    static QString pageNumberKey(const QString& key) { return key + QStringLiteral("+pageNumber"); }
    static QString pageScaleKey(const QString& key) { return key + QStringLiteral("+pageScale"); }
};
