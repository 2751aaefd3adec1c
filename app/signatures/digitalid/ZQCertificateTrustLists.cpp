/*
 * Connects the settings pane's trust-list interface to a certificate manager of its own. An update
 * runs in two steps, a request for the newest entry and then a download if that entry differs from
 * the installed one. Both steps check a generation number, which a new update or a cancel moves
 * on, so that only the latest update answers.
 */
#include "signatures/digitalid/ZQCertificateTrustLists.h"

#include "shell/ZQServerConfig.h"

ZQCertificateTrustLists::ZQCertificateTrustLists() : m_manager(std::make_unique<ZQCertificateManager>()) {}

ZQCertificateTrustLists::~ZQCertificateTrustLists()
{
    m_manager->cancelDownload();
}

void ZQCertificateTrustLists::install()
{
    SettingsCertificateView::setTrustListsFactory(
        [] { return std::unique_ptr<SettingsTrustLists>(std::make_unique<ZQCertificateTrustLists>()); });
}

void ZQCertificateTrustLists::reloadCertificateInfo()
{
    m_manager->reloadCertificates();
}

void ZQCertificateTrustLists::applyTrustSettings()
{
    m_manager->applyTrustedFolders();
}

void ZQCertificateTrustLists::update(Kind kind, std::function<void(double)> progress, std::function<void(Answer)> answer)
{
    const ZQCertificateType type = kind == Kind::EUTL ? ZQCertificateType::EUTL : ZQCertificateType::OATL;
    const int generation = ++m_generation;
    ZQCertificateManager* manager = m_manager.get();
    QPointer<ZQCertificateManager> alive(manager);
    // The manager's pointer is tested first: it is null once this object has destroyed its
    // manager, and m_generation is then not read. An update started at generation 5 falls silent
    // when cancel() makes it 6.
    const auto current = [this, alive, generation] { return alive && m_generation == generation; };
    manager->requestLatestCertificate(type, [=](bool success, const std::optional<QJsonObject>&) {
        if (!current())
            return;
        if (!success) {
            answer(Answer{false, false, false,
                          ZQServerConfig::consoleBaseURL() ? QStringLiteral("The server did not give the newest list.")
                                                           : QStringLiteral("No address of the trust-list server is set.")});
            return;
        }
        // The raw manager pointer is used only after current() has found the manager alive.
        const ZQCertificateManager::Needs needs = manager->needsUpdate();
        if (!(type == ZQCertificateType::EUTL ? needs.eutl : needs.oatl)) {
            answer(Answer{false, true, false, {}});
            return;
        }
        const std::optional<ZQCertificateModel> latest =
            type == ZQCertificateType::EUTL ? manager->serverEUTLModel : manager->serverOATLModel;
        manager->download(latest, progress, [=](const std::optional<QString>&, const std::optional<ZQRequestError>& error) {
            if (!current())
                return;
            // A cancelled download's answer was dropped above: the pane's Cancel moved the generation on.
            if (error)
                answer(Answer{false, false, false,
                              error->message.isEmpty() ? QStringLiteral("The list could not be downloaded.") : error->message});
            else
                answer(Answer{true, false, false, {}});
        });
    });
}

void ZQCertificateTrustLists::cancel()
{
    // The generation moves before the transfer is stopped, because the stopped download may answer
    // during the call and must already count as outdated.
    ++m_generation;
    m_manager->cancelDownload();
}
