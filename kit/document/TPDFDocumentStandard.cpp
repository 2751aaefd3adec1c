// Copies that meet a PDF standard, and the standard a document claims.
#include "document/TPDFDocument.h"

#include "document/TPDFTemporaryFolder.h"
#include "queues/CTaskQueueManager.h"

#include "core/document/VTQPDFDocument.h"
#include "standards/VTQPDFToStandardPDF.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// Writes copies converted to a PDF standard and reads back which standard the document claims. One
// table translates between a single PDF/A type number and the part and level pair, in both
// directions. writePDFAToURL turns its number into a mode and hands over to
// writeStandardPDFToFilePath, which converts a working copy with a colour profile and writes that
// to the target. In the other direction, type() takes the claim from standardType() and looks it
// up in the same table.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// Both type and the pair of typenum and partType must stay unique across the rows, or the two
// lookups stop being inverses: 4 gives 2 and 3, and 2 and 3 give 4.
struct PDFAEntry {
    int64_t type, typenum, partType;
};
// Type number → PDF/A part and conformance level.
constexpr PDFAEntry kPDFATypes[] = {
    {1, 1, 1}, {2, 1, 2}, {3, 2, 1}, {4, 2, 3}, {5, 2, 2}, {6, 3, 1}, {7, 3, 3}, {8, 3, 2},
};

}  // namespace

// An unknown type such as 9 keeps format 1 with both numbers 0, which pdfaType() turns into 0.
TPDFStandardMode TPDFStandardMode::forPDFAType(int64_t type)
{
    TPDFStandardMode mode;
    mode.setFormat(type == 0 ? 0 : 1);
    mode.setTypenum(0);
    mode.setPartType(0);
    for (const PDFAEntry& e : kPDFATypes) {
        if (e.type == type) {
            mode.setTypenum(e.typenum);
            mode.setPartType(e.partType);
        }
    }
    return mode;
}

int64_t TPDFStandardMode::pdfaType() const
{
    if (m_format != 1)
        return 0;
    for (const PDFAEntry& e : kPDFATypes) {
        if (e.typenum == m_typenum && e.partType == m_partType)
            return e.type;
    }
    return 0;
}

QString TPDFDocument::standardProfilePath(const QString& name)
{
    // The profiles lie among the app's shared files, ../share/orlopdf beside the running program,
    // in the build as in an installed prefix.
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                         : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    // A program in /opt/app/bin looks for /opt/app/bin/../share/orlopdf/profiles/sRGB2014.icc. An
    // empty result means there is no such file.
    const QString path = QDir(program).filePath(QStringLiteral("../share/orlopdf/profiles/") + name + QStringLiteral(".icc"));
    return QFileInfo(path).isFile() ? path : QString();
}

bool TPDFDocument::writeStandardPDFToFilePath(const QString& path, const TPDFStandardMode& mode,
                                              const QString& iccFilePath, const std::optional<TPDFUAConfig>& uaConfig,
                                              bool isSaveFontSubset, QMap<QString, int>* removedAnnotations)
{
    // Cleared before the first refusal, so a failed call never leaves the counts of an earlier
    // one.
    if (removedAnnotations)
        removedAnnotations->clear();
    if (path.isEmpty() || !m_document || !mayRewrite())
        return false;
    PDFStandardType type;
    // Format and level fall back to 0 outside their ranges, while the part goes through unchecked.
    type.format = mode.format() >= 1 && mode.format() <= 4 ? int32_t(mode.format()) : 0;
    type.part = int32_t(mode.typenum());
    type.level = mode.partType() >= 1 && mode.partType() <= 3 ? int32_t(mode.partType()) : 0;
    std::vector<unsigned short> title;
    int32_t language = 0;
    if (type.format == 4) {
        if (!uaConfig || uaConfig->title().isEmpty())
            return false;
        const QString text = uaConfig->title();
        // UTF-16 units without a terminator; the length goes along in SetConfig. The vector is
        // declared outside the engine task so that the pointer stays valid throughout the
        // conversion.
        title.assign(text.utf16(), text.utf16() + text.size());
        language = uaConfig->lauguage() >= 1 && uaConfig->lauguage() <= 25 ? int32_t(uaConfig->lauguage()) : 0;
    }
    QString profile = iccFilePath;
    if (profile.isEmpty())
        profile = standardProfilePath(type.format == 2 ? QStringLiteral("CoatedFOGRA39") : QStringLiteral("sRGB2014"));
    if (profile.isEmpty())
        return false;
    const QByteArray profilePath = QFile::encodeName(profile);

    // The conversion runs on a second engine document over a private, unencrypted copy, so the
    // document in memory stays as it is; the copy is removed on every path.
    const QString copyPath = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".pdf"));
    if (copyPath.isEmpty())
        return false;
    const int subset = isSaveFontSubset ? 1 : 0;
    VTQPDFDocument* document = workingCopy(copyPath, true, m_document->IsEncrypted() ? subset : 0);
    VTQPDFDocument* converted = nullptr;
    std::map<std::string, int> removed;
    onEngine([&] {
        if (!document)
            return;
        VTQPDFToStandardPDF front(document);
        if (type.format == 4)
            front.SetConfig({title.data(), int32_t(title.size()), language});
        if (!front.GenerateDocToStandardPDF(type, profilePath.toStdString())) {
            // converted stays null here, so the write below is skipped and the working document
            // has to be deleted now.
            delete document;
            return;
        }
        removed = front.RemovedAnnotations();
        converted = document;
    });
    // Nothing here deletes the converted document after this call; writeWorkingCopy receives it
    // for good. The file under it is removed only afterwards, as the engine document may still
    // read from it.
    const bool ok = converted && writeWorkingCopy(converted, path, subset);
    QFile::remove(copyPath);
    if (ok && removedAnnotations)
        for (const auto& [subtype, count] : removed)
            removedAnnotations->insert(QString::fromStdString(subtype), count);
    return ok;
}

bool TPDFDocument::writePDFAToURL(const QString& path, int64_t type, bool isSaveFontSubset)
{
    // No UA configuration is needed: forPDFAType gives format 0 or 1, and only format 4 asks for a
    // title.
    return writeStandardPDFToFilePath(path, TPDFStandardMode::forPDFAType(type),
                                      standardProfilePath(QStringLiteral("sRGB2014")), std::nullopt, isSaveFontSubset);
}

TPDFStandardMode TPDFDocument::standardType() const
{
    TPDFStandardMode mode;
    if (!m_document)
        return mode;
    PDFStandardType claimed;
    onEngine([&] { claimed = m_document->GetDocStandardType(); });
    const int32_t f = claimed.format;
    // A claimed format 3 is reported as 0, although writeStandardPDFToFilePath accepts 3 as a
    // target.
    mode.setFormat(f == 0 || f == 1 || f == 2 || f == 4 ? f : 0);
    mode.setPartType(claimed.level >= 0 && claimed.level <= 3 ? claimed.level : 0);
    mode.setTypenum(claimed.part);
    return mode;
}

int64_t TPDFDocument::type() const
{
    // A claim of format 1, part 2, level 2 gives 5; a claim of any other format gives 0.
    return m_document ? standardType().pdfaType() : 0;
}

int64_t TPDFDocument::convertLauguage() const
{
    if (!m_document)
        return 22;
    int64_t language = 0;
    onEngine([&] {
        VTQPDFToStandardPDF front(m_document);
        const VTQPDFUAConfig config = front.GetConfig();
        // The title buffer that comes with the configuration belongs to the caller, so it is freed
        // here although only the language is wanted.
        delete[] config.title;
        language = config.language;
    });
    return language;
}
