/*
 * Translates between family and style pairs and PostScript names, and brings in font files from
 * outside. The lookups run as tasks on the engine queue against TPDFFontService, while the family
 * and style lists come from TPDFFontManage. An imported file is registered twice: with Qt, and
 * with the font service that answers the lookups. Import has to come before the first request for
 * the family list, which is not rebuilt afterwards.
 */
#include "fonts/TPDFFont.h"

#include "fonts/TPDFFontManage.h"
#include "fonts/TPDFFontService.h"
#include "queues/CTaskQueueManager.h"

#include <QDebug>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>

namespace {
// Waits for the task to end, which is why the callers can capture local variables by reference and
// read the results right after.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }
const QString kFallback = QStringLiteral("Helvetica");
}  // namespace

QStringList TPDFFont::familyNames() { return TPDFFontManage::sharedInstance().familyNames(); }

QStringList TPDFFont::fontNamesForFamilyName(const QString& familyName)
{
    for (const auto& family : TPDFFontManage::sharedInstance().myArray())
        if (family.name == familyName)
            return family.fontNames;
    return {};
}

QString TPDFFont::getMappingStringWithPDFFont(const TPDFFont& font)
{
    if (!font.familyName())
        return kFallback;
    // The family list decodes names from the local 8-bit encoding. Encoding them the same way
    // gives the lookup the bytes it compares.
    const std::string family = font.familyName()->toLocal8Bit().toStdString();
    const std::string style = font.styleName().value_or(QString()).toLocal8Bit().toStdString();
    std::string name;
    bool found = false;
    onEngine([&] {
        TPDFFontService::shared().InitFont();
        found = TPDFFontService::shared().GetPostScriptName(family, style, &name);
    });
    if (!found || name.empty())
        return kFallback;
    return QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
}

TPDFFont TPDFFont::mappingFontWithFontString(const std::optional<QString>& fontString)
{
    if (!fontString)
        return TPDFFont(kFallback, QString(""));
    // This is already the answer for an unknown name: the whole string as family, with an empty
    // style. A successful lookup replaces both parts.
    TPDFFont font(*fontString, QString(""));
    const std::string ps = fontString->toUtf8().toStdString();
    std::string family, style;
    bool found = false;
    onEngine([&] {
        TPDFFontService::shared().InitFont();
        found = TPDFFontService::shared().GetFamilyStyleName(ps, &family, &style);
    });
    if (found) {
        font.setFamilyName(QString::fromStdString(family));
        // A family found without a style gets no style at all, unlike the empty one of an unknown
        // name.
        font.setStyleName(style.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(style)));
    }
    return font;
}

bool TPDFFont::setImportFontDir(const QString& path, bool isContainSysFont)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isDir()) {
        qWarning() << "Directory does not exist or is not a directory";
        return false;
    }
    // Sets the choice about installed fonts without building the family list, so the files loaded
    // next can still get into it.
    TPDFFontManage::importFontDir(path, isContainSysFont);
    loadFontsFromFolder(path);
    return true;
}

void TPDFFont::loadFontsFromFolder(const QString& path)
{
    QDirIterator it(path, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir() || info.isHidden() || info.suffix() != QLatin1String("ttf"))
            continue;
        registerFontFromURL(info.absoluteFilePath());
    }
}

void TPDFFont::registerFontFromURL(const QString& path)
{
    const bool registered = QFontDatabase::addApplicationFont(path) >= 0;
    // Reading is tried only after Qt has accepted the file, so the warning can tell the two
    // failures apart. A file that fails here stays registered with Qt.
    const bool read = registered && TPDFFontService::shared().AddOutFontFile(QFile::encodeName(path).toStdString());
    if (!registered || !read)
        qWarning().noquote() << QStringLiteral("Font failed to load: %1 → %2")
                                    .arg(QFileInfo(path).fileName(),
                                         registered ? QStringLiteral("its names cannot be read")
                                                    : QStringLiteral("not a font the platform can register"));
}
