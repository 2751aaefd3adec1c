#include "shell/ZQLoginItemManager.h"

#include "platform/SettingsStore.h"

namespace {
const QString kLoginItemKey = QStringLiteral("ZQAppServiceLoginItemKey");
}

std::shared_ptr<ZQLoginItemManager> ZQLoginItemManager::shared()
{
    static const std::shared_ptr<ZQLoginItemManager> manager = std::make_shared<ZQLoginItemManager>();
    return manager;
}

bool ZQLoginItemManager::isEnabled() const
{
    return orlo::SettingsStore::standard().boolForKey(kLoginItemKey);
}

bool ZQLoginItemManager::setEnabled(bool enabled)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(kLoginItemKey, enabled);
    store.synchronize();
    return true;
}
