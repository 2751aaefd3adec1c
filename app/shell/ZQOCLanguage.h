#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The texts of the app in the language chosen in it: the setting "settingsLanguageTypeKey"
// (0 follows the system; 1 en, 2 zh-Hans, 3 zh-Hant, 4 nl, 5 fr, 6 es, 7 de, 8 ru, 9 it, 10 ja,
// 11 th, 12 pl, 13 pt, 14 ar) picks one of the app's string tables, whose keys are the English
// texts. The setting is read at every lookup, so a screen that re-reads its texts after a
// language change shows the new language at once. Any thread.
class ZQOCLanguage {
public:
    static inline const QString kLanguageKey = QStringLiteral("settingsLanguageTypeKey");

    static ZQOCLanguage& defaults();

    // The text of the key; an absent key gives the empty text, a key the table lacks gives the
    // key. A number outside 0 to 14 gives English. `desc` is a note for translators.
    QString localizedString(const std::optional<QString>& key, const QString& desc = QString()) const;

    // The folder of a language number ("en", "zh-Hans", ...); none for 0 and for numbers
    // outside 1 to 14.
    static std::optional<QString> folderForNumber(int64_t number);
    // The folder the system's preferred languages choose; English ("en") when the app has none
    // of them, as under the C locale.
    static std::optional<QString> systemFolder();
    // The text of the key in a folder's table ("Localizable" unless another is named, as the
    // account screens' "MemberCenterLocalizable"); where the table or the entry is missing, the
    // English table's text, and the key only when that has none either. The tables are read
    // once and kept.
    static QString lookup(const std::optional<QString>& folder, const QString& key,
                          const QString& table = QStringLiteral("Localizable"));
    // Whether the app carries a folder of texts of that name.
    static bool hasFolder(const QString& folder);
    static int64_t languageNumber();
};
