#pragma once

#include "preferences/SettingsPanes.h"
#include "signatures/digitalid/ZQCertificateManager.h"

#include <memory>

// The certificate pane's lists: an instance of the certificate manager of the pane's own, which
// updates a list on request and trusts the lists whose switch is on.
class ZQCertificateTrustLists : public SettingsTrustLists {
public:
    ZQCertificateTrustLists();
    ~ZQCertificateTrustLists() override;

    // Makes the certificate pane use these lists.
    static void install();

    void reloadCertificateInfo() override;
    void applyTrustSettings() override;
    void update(Kind kind, std::function<void(double)> progress, std::function<void(Answer)> answer) override;
    void cancel() override;

    ZQCertificateManager& manager() { return *m_manager; }

private:
    std::unique_ptr<ZQCertificateManager> m_manager;
    int m_generation = 0;  // an answer of an update cancelled meanwhile is dropped
};
