#pragma once

#include <QString>

// The text of the key in the language chosen in the app (shell/ZQOCLanguage.h): the number under
// "settingsLanguageTypeKey" picks its table, 0 and numbers outside 1 to 14 follow the system,
// and a key the table lacks (or a language without a table) gives the key itself. Every call
// looks again, so a new language shows at the next call. The comment only documents the key.
QString appLocalizedString(const QString& key, const QString& comment = QString());
