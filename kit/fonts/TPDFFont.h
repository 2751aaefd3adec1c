#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// A font as a user picks it, by family and style, and the translation between that pair and the
// PostScript names that PDF files use.
class TPDFFont {
public:
    TPDFFont() = default;
    TPDFFont(const std::optional<QString>& familyName, const std::optional<QString>& styleName)
        : m_familyName(familyName), m_styleName(styleName)
    {
    }

    // The sorted family list, built once per process.
    static QStringList familyNames();
    // The style names of the first family of that name; empty for an unknown family.
    static QStringList fontNamesForFamilyName(const QString& familyName);
    // The PostScript name of the font's family and style; "Helvetica" when there is none.
    static QString getMappingStringWithPDFFont(const TPDFFont& font);
    static QString convertAppleFont(const TPDFFont& font) { return getMappingStringWithPDFFont(font); }
    // The family and style of a PostScript name; an unknown name is its own family.
    static TPDFFont mappingFontWithFontString(const std::optional<QString>& fontString);
    // Registers the TrueType files of the folder tree. False, with nothing done, for a path that
    // is not a folder. With `isContainSysFont` NO before the family list is first built, the list
    // holds only fonts handed in this way.
    static bool setImportFontDir(const QString& path, bool isContainSysFont);
    // Every ".ttf" file (that extension exactly) of the folder and the folders below, hidden
    // files skipped.
    static void loadFontsFromFolder(const QString& path);
    // Registers one font file for this process; its faces join the outside fonts.
    static void registerFontFromURL(const QString& path);

    std::optional<QString> familyName() const { return m_familyName; }
    void setFamilyName(const std::optional<QString>& name) { m_familyName = name; }
    std::optional<QString> styleName() const { return m_styleName; }
    void setStyleName(const std::optional<QString>& name) { m_styleName = name; }
    QStringList fontNames() const { return m_fontNames; }
    void setFontNames(const QStringList& names) { m_fontNames = names; }

private:
    std::optional<QString> m_familyName = QStringLiteral("Helvetica");
    std::optional<QString> m_styleName;
    QStringList m_fontNames;
};
Q_DECLARE_METATYPE(TPDFFont)
