#include "support/TestNetworkState.h"

#include <QNetworkInformation>
#include <QtNetwork/private/qnetworkinformation_p.h>
#include <QtPlugin>

namespace {

const QString kBackendName = QStringLiteral("orlotest");

class TestNetworkBackend : public QNetworkInformationBackend {
    Q_OBJECT
public:
    QString name() const override { return kBackendName; }
    QNetworkInformation::Features featuresSupported() const override
    {
        return QNetworkInformation::Feature::Reachability;
    }
    void set(QNetworkInformation::Reachability reachability) { setReachability(reachability); }
};

// Owned by QNetworkInformation, which keeps it until the program ends.
TestNetworkBackend* g_backend = nullptr;

}  // namespace

class OrloTestNetworkBackendFactory : public QNetworkInformationBackendFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QNetworkInformationBackendFactory_iid)
    Q_INTERFACES(QNetworkInformationBackendFactory)
public:
    QString name() const override { return kBackendName; }
    QNetworkInformationBackend* create(QNetworkInformation::Features requiredFeatures) const override
    {
        if ((requiredFeatures & featuresSupported()) != requiredFeatures)
            return nullptr;
        g_backend = new TestNetworkBackend;
        return g_backend;
    }
    QNetworkInformation::Features featuresSupported() const override
    {
        return QNetworkInformation::Feature::Reachability;
    }
};

// Linked in with the function below, so that every program that sets the state has the backend.
Q_IMPORT_PLUGIN(OrloTestNetworkBackendFactory)

namespace orlo::test {

bool setNetworkReachability(std::optional<bool> online)
{
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadBackendByName(kBackendName))
        return false;
    if (!g_backend || QNetworkInformation::instance()->backendName() != kBackendName)
        return false;
    using R = QNetworkInformation::Reachability;
    g_backend->set(!online ? R::Unknown : *online ? R::Online : R::Disconnected);
    return true;
}

}  // namespace orlo::test

#include "TestNetworkState.moc"
