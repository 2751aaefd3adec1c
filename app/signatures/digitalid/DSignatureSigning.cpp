#include "signatures/digitalid/DSignatureSigning.h"

#include "signatures/digitalid/DSignatureConstants.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDataManager.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>

namespace DSignatureSigning {

namespace {
// The size the previews are drawn at, in points.
constexpr double kPreviewWidth = 584;
constexpr double kPreviewHeight = 178;

// Keeps the scratch document alive beside its field.
struct PreviewField : TPDFSignatureWidgetAnnotation {
    std::shared_ptr<TPDFDocument> scratch;
};
}  // namespace

std::shared_ptr<TPDFSignatureWidgetAnnotation> makePreviewWidget()
{
    auto scratch = TPDFDocument::create();
    if (!scratch->insertPage(QSizeF(kPreviewWidth, kPreviewHeight), 0))
        return nullptr;
    auto field = std::make_shared<PreviewField>();
    field->scratch = scratch;
    if (!field->initWithDocument(scratch))
        return nullptr;
    field->setBounds(QRectF(0, 0, kPreviewWidth, kPreviewHeight));
    if (auto page = scratch->pageAtIndex(0))
        page->addAnnotation(field);
    return field;
}

ReasonAndLocation takeReasonAndLocation(TPDFSignatureConfig& config)
{
    const QString none = appLocalizedString(QStringLiteral("none"));
    ReasonAndLocation taken{none, QString()};
    for (auto& item : config.contents) {
        if (item.key == DSignatureConstants::REASON_KEY()) {
            if (item.value.trimmed().isEmpty())
                item.value = QLatin1Char(' ') + none;
            taken.reason = item.value;
        } else if (item.key == DSignatureConstants::LOCATION_KEY()) {
            if (item.value.trimmed().isEmpty())
                item.value = QLatin1Char(' ') + none;
            taken.location = item.value;
        }
    }
    return taken;
}

bool signWidgetToFile(const std::shared_ptr<TPDFDocument>& document,
                      const std::shared_ptr<TPDFSignatureWidgetAnnotation>& widget, const QString& pkcs12Path,
                      const QString& password, TPDFSignatureConfig config, const QString& target)
{
    if (!document || !widget || pkcs12Path.isEmpty() || target.isEmpty())
        return false;
    const ReasonAndLocation taken = takeReasonAndLocation(config);
    // One moment for the appearance's date line and the signature's time: what the page shows
    // is what the signature says, however long ago the preview was drawn.
    const QDateTime signedAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    for (auto& item : config.contents)
        if (item.key == DSignatureConstants::DATE_KEY())
            item.value = signedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The tab's document is signed into the new file only: it stays as edited as it was.
    const bool wasModified = document->isModified();
    widget->signAppearanceConfig(config);
    // An approval signature: the wizard offers no certifying (its lock box stays hidden).
    const bool signedOk = document->writeSignatureToURL(target, widget, pkcs12Path, password, taken.location,
                                                        taken.reason, 0, signedAt);
    widget->reset();
    document->setIsNewModified(wasModified);
    return signedOk;
}

QString TransientPKCS12::folder()
{
    return ZQDataManager::tempFolderURL(true).toLocalFile();
}

QString TransientPKCS12::namePattern()
{
    return QStringLiteral("CDSignatures-*.p12");
}

TransientPKCS12::TransientPKCS12(const QByteArray& data)
    : m_file(std::make_unique<QTemporaryFile>(folder() + QStringLiteral("/CDSignatures-XXXXXXXX.p12")))
{
    // QTemporaryFile makes the file with O_EXCL and mode 0600.
    if (!m_file->open() || m_file->write(data) != data.size() || !m_file->flush()) {
        m_file.reset();
        return;
    }
    m_file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TransientPKCS12::~TransientPKCS12()
{
    if (m_file)
        m_file->remove();
}

QString TransientPKCS12::path() const
{
    return m_file ? m_file->fileName() : QString();
}

void TransientPKCS12::removeLeftovers()
{
    const QDir dir(folder());
    for (const QString& name : dir.entryList({namePattern()}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
}

QString TransientPKCS12::oneTimePassword()
{
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64());
}

}  // namespace DSignatureSigning
