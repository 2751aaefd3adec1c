#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

// The settings of one Bates numbering template.
struct ZQBatesModel {
    // The default settings; the tag is the local time of creation, "yyyyMMddHHmmss".
    ZQBatesModel();

    QString tag;
    QString name = QStringLiteral("Bates Number");
    QString fontName = QStringLiteral("Helvetica");
    double fontsize = 12;
    QColor color = Qt::black;
    int64_t leftMargin = 30, rightMargin = 30, bottomMargin = 30, topMargin = 30;
    int64_t digits = 1;
    QString topLeftString, topCenterString, topRightString;
    QString bottomLeftString, bottomCenterString, bottomRightString;
    QString prefixString, suffixString;
    QString startString = QStringLiteral("1");
    int64_t pageRangeType = 1;
};

// Posted with no object whenever the template list changes (by saving, updating or deleting).
inline const QString ZQBatesDatasUpdateNotiName = QStringLiteral("ZQBatesDatasUpdateNotiName");

// The user's Bates numbering templates, kept in "bates.plist" in the app's data folder under
// "bates", newest first.
class ZQBatesManager {
public:
    static inline const char* kMigrationKey = "ZQBatesDataMigrationKey";

    // The store of the running program, built on first use.
    static ZQBatesManager& manager();

    // A store over the given template folder (the shared one uses the app's data folder); an
    // empty path leaves it without folder and file.
    explicit ZQBatesManager(const QString& folderPath);

    const QString& kBatesFolderPath() const { return m_folderPath; }
    const QString& kBatesPlistPath() const { return m_plistPath; }

    std::vector<ZQBatesModel> datas;
    ZQBatesModel defaultModel;

    // One template of "bates.plist"; none when a key it needs is missing or of another kind.
    static std::optional<ZQBatesModel> parseModel(const QVariantMap& dict);
    // "Bates-" and one more than the largest N of the templates named "Bates-N" (at least 1).
    QString nextTemplateName() const;
    // Copies an older version's templates in. This platform has had no older version, so there
    // is nothing to copy.
    void migrateOldTemplates() {}

private:
    void load();

    QString m_folderPath;
    QString m_plistPath;
};
