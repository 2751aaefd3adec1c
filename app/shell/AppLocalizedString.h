#pragma once

#include <QString>

#include <optional>

// The text of the key in the language chosen in the app (shell/ZQOCLanguage.h): the number under
// "settingsLanguageTypeKey" picks its table, 0 and numbers outside 1 to 14 follow the system,
// and a key the table lacks (or a language without a table) gives its English text, the key
// itself only when the English table has none. Every call
// looks again, so a new language shows at the next call. The comment only documents the key.
QString appLocalizedString(const QString& key, const QString& comment = QString());

// The same in a named table of the language's folder ("MemberCenterLocalizable" for the account
// screens); no name, or an empty one, is the default table "Localizable". A language whose
// folder the app lacks follows the system, as 0 does.
QString appLocalizedString(const QString& key, const std::optional<QString>& tableName, const QString& comment);
