#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

// One entry of the family list: the family and, at the same positions, its style names and
// their PostScript names.
struct TPDFFontFamily {
    QString name;
    QStringList fontNames;
    QStringList mVTQNames;
};

// The process's family list, built once from the font records when first asked for.
class TPDFFontManage {
public:
    static TPDFFontManage& sharedInstance();
    // Lists the folder (logging when it cannot be read) and sets whether a list not yet built
    // takes the installed fonts.
    static void importFontDir(const QString& path, bool isContainSysFont);
    static bool includesSystemFonts() { return s_includeSystemFonts; }
    // The fallback font the kit hands out for text no other font covers: the installed
    // "DroidSansFallback" TrueType file (Debian's fonts-droid-fallback); empty when it is not
    // installed. Looked up once per process.
    static QString callbackDownPath();

    const std::vector<TPDFFontFamily>& myArray() const { return m_myArray; }
    void setMyArray(std::vector<TPDFFontFamily> families) { m_myArray = std::move(families); }
    QStringList familyNames() const;

private:
    TPDFFontManage();
    static inline std::atomic<bool> s_includeSystemFonts{true};
    std::vector<TPDFFontFamily> m_myArray;
};
