/*
 * Builds the sorted family list from two sets of records: the engine's system fonts and the
 * imported ones. The constructor fetches both in one task on the engine queue, filters the system
 * records and converts the rest to Qt strings. Since it runs on the first call of sharedInstance,
 * importFontDir and any font registration must come earlier to affect the list.
 */
#include "fonts/TPDFFontManage.h"

#include "fonts/TPDFFontService.h"
#include "queues/CTaskQueueManager.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>

#include <algorithm>

namespace {

QString decoded(const std::string& text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }

TPDFFontFamily entryOf(const VTQFontName& record)
{
    TPDFFontFamily family{decoded(record.familyName), {}, {}};
    for (const auto& style : record.styleNames)
        family.fontNames.append(decoded(style));
    for (const auto& ps : record.postScriptNames)
        family.mVTQNames.append(decoded(ps));
    return family;
}

}  // namespace

TPDFFontManage::TPDFFontManage()
{
    std::vector<VTQFontName> system, outside;
    // The task is waited for, so both vectors are filled before they are read below. InitFont goes
    // first because GetFontName only copies what it has loaded.
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        TPDFFontService::shared().InitFont();
        system = TPDFFontService::shared().GetFontName();
        outside = TPDFFontService::shared().GetOutFontName();
    });
    if (s_includeSystemFonts) {
        const QStringList known = QFontDatabase::families();
        for (const auto& record : system) {
            const QString name = decoded(record.familyName);
            // Nameless families and those whose name starts with a dot are left out of the list.
            if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
                continue;
            // The standard families are the engine's own and drawn without an installed file.
            const bool standard = name == QLatin1String("Helvetica") || name == QLatin1String("Times") ||
                                  name == QLatin1String("Courier");
            // Other families must also be known to Qt, otherwise a user could pick one that Qt
            // cannot show.
            if (!standard && !known.contains(name))
                continue;
            m_myArray.push_back(entryOf(record));
        }
    }
    for (const auto& record : outside)
        m_myArray.push_back(entryOf(record));
    // A stable sort keeps a system family ahead of an outside one of the same name, and a search
    // by name takes the first. Names compare by character code, so "Zapf" comes before "arial".
    std::stable_sort(m_myArray.begin(), m_myArray.end(),
                     [](const TPDFFontFamily& a, const TPDFFontFamily& b) { return a.name < b.name; });
}

TPDFFontManage& TPDFFontManage::sharedInstance()
{
    // Created on first use and never deleted, so it stays valid for code that runs while the
    // process shuts down.
    static TPDFFontManage* manager = new TPDFFontManage;
    return *manager;
}

void TPDFFontManage::importFontDir(const QString& path, bool isContainSysFont)
{
    QDir folder(path);
    if (!folder.exists() || !folder.isReadable())
        qWarning().noquote() << QStringLiteral("Error reading directory contents: %1").arg(path);
    else
        folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Set even when the folder could not be read; the listing above has no influence on it.
    s_includeSystemFonts = isContainSysFont;
}

QString TPDFFontManage::callbackDownPath()
{
    static const QString path = QString::fromStdString(VTQPDFFont::GetInstalledFontPath("DroidSansFallback"));
    return path;
}

QStringList TPDFFontManage::familyNames() const
{
    QStringList names;
    for (const auto& family : m_myArray)
        names.append(family.name);
    return names;
}
