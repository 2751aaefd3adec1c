/*
 * Loads the bookmark tree and the recent-document records from one settings domain and writes both
 * back together. Loading tolerates values of the wrong type by skipping them, and the shared
 * instance loads before it is first handed out.
 */
#include "bookmarks/ZQBookmarkManager.h"

#include "bookmarks/ZQPersistentDomain.h"
#include "shell/ZQDataManager.h"

ZQBookmarkManager& ZQBookmarkManager::shared()
{
    static ZQBookmarkManager manager = [] {
        ZQBookmarkManager made;
        made.loadBookmarks();
        return made;
    }();
    return manager;
}

const QString& ZQBookmarkManager::domainName()
{
    static const QString name = ZQDataManager::appIdentifier() + QStringLiteral(".bookmarks");
    return name;
}

ZQBookmarkManager::ZQBookmarkManager(QString domain) : m_domain(std::move(domain)) {}

void ZQBookmarkManager::loadBookmarks()
{
    const QVariantMap domain = ZQPersistentDomain::read(m_domain);
    const QVariant records = domain.value(QStringLiteral("recentDocuments"));
    // A value that is not a list counts as empty, and an entry that is not a map is skipped.
    for (const QVariant& record : records.typeId() == QMetaType::QVariantList ? records.toList() : QVariantList())
        if (record.typeId() == QMetaType::QVariantMap)
            m_recentDocuments.append(record.toMap());
    const QVariant bookmarks = domain.value(QStringLiteral("bookmarks"));
    m_rootBookmark = ZQRootBookmark::root(bookmarks.typeId() == QMetaType::QVariantList ? bookmarks.toList() : QVariantList());
}

void ZQBookmarkManager::saveBookmarks()
{
    QVariantList bookmarks;
    // Only the root's children are stored; the root itself is made anew at each load.
    for (const ZQBookmark::Ptr& child : m_rootBookmark->children())
        bookmarks.append(child->properties());
    QVariantList records;
    for (const QVariantMap& record : m_recentDocuments)
        records.append(record);
    // The whole domain is replaced, so the records have to be written along with the bookmarks or
    // they would be lost.
    ZQPersistentDomain::replace(m_domain, {{QStringLiteral("bookmarks"), bookmarks}, {QStringLiteral("recentDocuments"), records}});
}
