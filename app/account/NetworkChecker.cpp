#include "account/NetworkChecker.h"

#include "platform/MainQueue.h"
#include "shell/ZQLaunchIdle.h"

#include <QCoreApplication>
#include <QNetworkInformation>

std::optional<bool> NetworkChecker::reachability()
{
    if (!orlo::MainQueue::isMainThread())
        return std::nullopt;
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return std::nullopt;
    switch (QNetworkInformation::instance()->reachability()) {
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Site:
        return true;
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
        return false;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return std::nullopt;
}

void NetworkChecker::isNetworkAvailable(std::function<void(bool available)> completion)
{
    // The first check loads the network-state backend, a plugin that asks the system bus: some
    // milliseconds of the GUI thread that a launch's first page would wait for.
    ZQLaunchIdle::run(QCoreApplication::instance(), [completion = std::move(completion)]() mutable {
        orlo::MainQueue::async([completion = std::move(completion)] {
            const std::optional<bool> state = reachability();
            if (completion)
                completion(state.value_or(true));
        });
    });
}
