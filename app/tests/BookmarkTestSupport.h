#pragma once

#include "shell/SKAlias.h"
#include "bookmarks/ZQBookmark.h"
#include "bookmarks/ZQBookmarkManager.h"
#include "bookmarks/ZQPersistentDomain.h"
#include "support/WarningCapture.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace bookmarktest {

using LogCapture = orlo::test::WarningCapture;

// Records what opening bookmarks asks for, in order, while it lives.
class OpenRecorder {
public:
    struct Open {
        QString path;
        uint64_t pageIndex;
    };
    OpenRecorder()
    {
        ZQBookmark::setDocumentOpener([this](const QString& path, uint64_t page) { opened.append({path, page}); });
    }
    ~OpenRecorder() { ZQBookmark::setDocumentOpener({}); }
    QList<Open> opened;
    QStringList paths() const
    {
        QStringList result;
        for (const Open& open : opened)
            result.append(open.path);
        return result;
    }
};

inline QByteArray aliasOf(const QString& path)
{
    const auto alias = SKAlias::aliasWithURL(path);
    return alias ? alias->data() : QByteArray();
}

inline void touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The shared tree emptied and saved, so that each test starts from an empty store.
inline void emptySharedTree()
{
    ZQBookmarkManager& manager = ZQBookmarkManager::shared();
    while (!manager.rootBookmark()->children().isEmpty())
        manager.rootBookmark()->removeChild(manager.rootBookmark()->children().last());
    manager.saveBookmarks();
}

// The top-level entries the store holds now.
inline QVariantList storedBookmarks()
{
    return ZQPersistentDomain::read(ZQBookmarkManager::domainName()).value(QStringLiteral("bookmarks")).toList();
}

}  // namespace bookmarktest
