#include "pages/ZQBatesManager.h"

#include "platform/SettingsStore.h"
#include "shell/PropertyList.h"
#include "preferences/UserDefaults.h"
#include "tools/ZQColorText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

ZQBatesModel::ZQBatesModel() : tag(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))) {}

ZQBatesManager& ZQBatesManager::manager()
{
    static ZQBatesManager* store = [] {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        return new ZQBatesManager(data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("bates")));
    }();  // lives as long as the process
    return *store;
}

ZQBatesManager::ZQBatesManager(const QString& folderPath)
{
    if (!folderPath.isEmpty()) {
        m_folderPath = QDir::cleanPath(folderPath);
        m_plistPath = QDir(m_folderPath).filePath(QStringLiteral("bates.plist"));
    }
    load();
}

void ZQBatesManager::load()
{
    // The parents too: on a fresh install the app's data folder does not exist yet.
    if (!m_folderPath.isEmpty() && !QFileInfo::exists(m_folderPath))
        QDir().mkpath(m_folderPath);

    // The flag goes first, so that the migration runs at most once.
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    const QString key = QString::fromLatin1(kMigrationKey);
    if (!userDefaultsString(key)) {
        settings.setValue(key, QStringLiteral("done"));
        settings.synchronize();
        migrateOldTemplates();
    }

    if (m_plistPath.isEmpty() || !QFileInfo::exists(m_plistPath)) {
        defaultModel.name = nextTemplateName();
        return;
    }
    QFile file(m_plistPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto root = readPropertyList(file.readAll());
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap entries = root->toMap();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        auto model = parseModel(it.value().toMap());
        if (it.value().typeId() != QMetaType::QVariantMap || !model)
            continue;
        model->tag = it.key();
        datas.push_back(std::move(*model));
    }
    std::stable_sort(datas.begin(), datas.end(), [](const ZQBatesModel& a, const ZQBatesModel& b) { return a.tag > b.tag; });
    defaultModel.name = nextTemplateName();
}

namespace {

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }
bool isInteger(const QVariant& v) { return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int; }
bool isNumber(const QVariant& v) { return isInteger(v) || v.typeId() == QMetaType::Double; }

}  // namespace

std::optional<ZQBatesModel> ZQBatesManager::parseModel(const QVariantMap& dict)
{
    ZQBatesModel model;
    const auto text = [&](const char* key, QString& field) {
        const QVariant v = dict.value(QString::fromLatin1(key));
        if (!isText(v))
            return false;
        field = v.toString();
        return true;
    };
    const auto integer = [&](const char* key, int64_t& field) {
        const QVariant v = dict.value(QString::fromLatin1(key));
        if (!isInteger(v))
            return false;
        field = v.toLongLong();
        return true;
    };
    const QVariant size = dict.value(QStringLiteral("fontsize"));
    if (!isNumber(size))
        return std::nullopt;
    model.fontsize = size.toDouble();
    const bool complete = text("fontName", model.fontName) && integer("leftMargin", model.leftMargin) &&
                          integer("rightMargin", model.rightMargin) && integer("bottomMargin", model.bottomMargin) &&
                          integer("topMargin", model.topMargin) && integer("digits", model.digits) &&
                          text("topLeftString", model.topLeftString) && text("topCenterString", model.topCenterString) &&
                          text("topRightString", model.topRightString) &&
                          text("bottomLeftString", model.bottomLeftString) &&
                          text("bottomCenterString", model.bottomCenterString) &&
                          text("bottomRightString", model.bottomRightString) && text("prefixString", model.prefixString) &&
                          text("suffixString", model.suffixString) && text("startString", model.startString);
    if (!complete)
        return std::nullopt;
    const QVariant color = dict.value(QStringLiteral("color"));
    if (isText(color))
        model.color = ZQColorText::zq_color(color.toString(), 1);
    text("tag", model.tag);
    text("name", model.name);
    return model;
}

QString ZQBatesManager::nextTemplateName() const
{
    const QString prefix = QStringLiteral("Bates-");
    qint64 next = 1;
    for (const ZQBatesModel& model : datas) {
        if (!model.name.startsWith(prefix))
            continue;
        bool ok = false;
        const qint64 n = model.name.mid(prefix.size()).toLongLong(&ok);
        if (ok && n < std::numeric_limits<qint64>::max())
            next = std::max(next, n + 1);
    }
    return prefix + QString::number(next);
}
