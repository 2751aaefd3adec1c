#include "document/TPDFKit.h"

#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "platform/pdf/PDFDocument.h"
#include "queues/CTaskQueueManager.h"

TPDFKit& TPDFKit::sharedInstance()
{
    // Never destroyed: engine tasks may still run while the process exits.
    static TPDFKit* kit = new TPDFKit;
    return *kit;
}

TPDFKit::TPDFKit()
{
    // The engine's main MuPDF context belongs to the engine queue's thread.
    CTaskQueueManager::sharedManager()->submitSyncTask([] {
        if (!VTQLibrary::IsInitialized())
            VTQLibrary::VTQInitialize();
    });
}

QString TPDFKit::versionNumber() const { return QStringLiteral("2.4.5"); }

uint64_t TPDFKit::buildNumber() const { return 2405; }

QString TPDFKit::versionString() const
{
    return QStringLiteral("NimbraKit %1 for Linux (%2)").arg(versionNumber()).arg(buildNumber());
}

void TPDFKit::convertFilePath(const QString&, const QString&, const std::function<void(bool)>& completion) const
{
    if (completion)
        completion(false);
}

uint64_t TPDFKit::documentOpenCount()
{
    return VTQPDFDocument::OpenCount() + orlo::PDFDocument::openCount();
}
