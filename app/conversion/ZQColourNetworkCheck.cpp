/*
 * Keeps yes-or-no answers in memory by package path. A question travels from ask through the wait
 * for the shipped package to a worker that runs the query, then back to the main queue, where the
 * answer is stored and announced. Both hops compare m_generation with the value taken at the
 * start.
 */
#include "conversion/ZQColourNetworkCheck.h"

#include "conversion/ZQResourceDownloadManager.h"
#include "platform/MainQueue.h"

#include <QPointer>

ZQColourNetworkCheck& ZQColourNetworkCheck::shared()
{
    static ZQColourNetworkCheck check;
    return check;
}

QString ZQColourNetworkCheck::installedPackagePath()
{
    return ZQResourceDownloadManager::modelPath(ZQResourceDownloadManager::pagemindBundlePath());
}

std::optional<bool> ZQColourNetworkCheck::answer(const QString& packagePath) const
{
    const auto found = m_answers.constFind(packagePath);
    return found == m_answers.constEnd() ? std::nullopt : std::optional<bool>(*found);
}

void ZQColourNetworkCheck::ask(const QString& packagePath, Query query)
{
    if (m_answers.contains(packagePath) || m_asking.contains(packagePath))
        return;
    m_asking.insert(packagePath);
    const QPointer<ZQColourNetworkCheck> self(this);
    const int generation = m_generation;
    // The shipped package may still be on its way into the component's folder.
    ZQResourceDownloadManager::whenShippedModelPackageInstalled([self, generation, packagePath, query] {
        if (!self || self->m_generation != generation)
            return;
        orlo::GlobalQueue::async([self, generation, packagePath, query] {
            const bool has = query && query(packagePath);
            orlo::MainQueue::async([self, generation, packagePath, has] {
                // Tested again because the object may have gone, or forgetAll may have run, while
                // the query was working.
                if (!self || self->m_generation != generation)
                    return;
                self->m_asking.remove(packagePath);
                self->m_answers.insert(packagePath, has);
                emit self->changed();
            });
        });
    });
}

void ZQColourNetworkCheck::forgetAll()
{
    ++m_generation;
    m_answers.clear();
    // Emptying this set lets a path be asked again at once; the older run ends at its generation
    // test and cannot remove the new entry.
    m_asking.clear();
    emit changed();
}
