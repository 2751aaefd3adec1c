#pragma once

#include "bookmarks/ZQBookmark.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

// The application's tree of file bookmarks, read once from the bookmark domain of the settings
// store and written back as a whole on request. Its recent-document records are carried from
// load to save unchanged.
class ZQBookmarkManager {
public:
    // Made, and loaded, on first use.
    static ZQBookmarkManager& shared();
    // The domain's name: the app identifier followed by ".bookmarks".
    static const QString& domainName();

    explicit ZQBookmarkManager(QString domain = domainName());

    void loadBookmarks();
    void saveBookmarks();

    const std::shared_ptr<ZQRootBookmark>& rootBookmark() const { return m_rootBookmark; }
    const QList<QVariantMap>& recentDocuments() const { return m_recentDocuments; }

private:
    QString m_domain;
    QList<QVariantMap> m_recentDocuments;
    std::shared_ptr<ZQRootBookmark> m_rootBookmark = ZQRootBookmark::make();
};
