/*
 * Builds the tree of bookmark nodes from stored entries, window setups or file paths, and writes
 * it back as the same kind of entries. The static constructors make a node first and hand it its
 * children afterwards, because linking a child to its parent needs a node that a shared pointer
 * already owns. Parents hold their children strongly and children hold their parent weakly, so
 * dropping a folder frees what is below it. A file node looks its file up through its alias
 * whenever its path, icon or fallback name is asked for, and keeps the stored record for when the
 * file is not found.
 */
#include "bookmarks/SKBookmark.h"

#include "shell/SKAlias.h"
#include "bookmarks/SKDocumentController.h"
#include "bookmarks/ZQBookmark.h"
#include "bookmarks/ZQBookmarkWindowParts.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace {

using namespace ZQBookmarkKeys;

// A missing or non-numeric index becomes NSNotFound rather than 0, since 0 is a real index, the
// first page.
uint64_t storedPageIndex(const QVariantMap& entry)
{
    const QVariant value = entry.value(kPageIndex);
    bool ok = false;
    const qulonglong index = value.toULongLong(&ok);
    return value.isValid() && ok ? uint64_t(index) : SKBookmark::NSNotFound;
}

QString displayName(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

// --- construction ---

SKBookmark::Ptr SKBookmark::bookmarkWithURL(const QString& url, uint64_t pageIndex, const QString& label)
{
    std::shared_ptr<SKAlias> alias = SKAlias::aliasWithURL(url);
    if (!alias)
        return nullptr;
    // Read while the alias is still held here; the next statement moves it into the node.
    const QByteArray data = alias->data();
    return std::make_shared<SKFileBookmark>(std::move(alias), data, label, pageIndex);
}

SKBookmark::Ptr SKBookmark::bookmarkWithAliasData(const QByteArray& data, uint64_t pageIndex, const QString& label)
{
    std::shared_ptr<SKAlias> alias = SKAlias::aliasWithData(data);
    if (!alias)
        return nullptr;
    return std::make_shared<SKFileBookmark>(std::move(alias), data, label, pageIndex);
}

SKBookmark::Ptr SKBookmark::bookmarkWithSetup(const QVariantMap& setup, const QString& label)
{
    // The page comes from the setup but the label from the caller. The whole setup is then kept on
    // the node, so that properties() can write back the keys this class does not know.
    Ptr made = bookmarkWithAliasData(setup.value(kAlias).toByteArray(), storedPageIndex(setup), label);
    if (auto* file = dynamic_cast<SKFileBookmark*>(made.get()))
        file->setSetup(setup);
    return made;
}

SKBookmark::Ptr SKBookmark::bookmarkFolderWithLabel(const QString& label) { return bookmarkFolderWithChildren({}, label); }

SKBookmark::Ptr SKBookmark::bookmarkFolderWithChildren(const QList<Ptr>& children, const QString& label)
{
    auto folder = std::make_shared<SKFolderBookmark>();
    folder->adoptChildren(children);
    folder->setLabel(label);
    return folder;
}

SKBookmark::Ptr SKBookmark::bookmarkSessionWithSetups(const QVariantList& setups, const QString& label)
{
    QList<Ptr> children;
    // Setups whose alias cannot be made are left out. The empty label makes each document show its
    // current file name, see SKFileBookmark::label().
    for (const QVariant& setup : setups)
        if (Ptr child = bookmarkWithSetup(setup.toMap(), QString()))
            children.append(child);
    auto session = std::make_shared<SKSessionBookmark>();
    // adoptChildren is the one way to fill a session: its insertObjectInChildrenAtIndex does
    // nothing.
    session->adoptChildren(children);
    session->setLabel(label);
    return session;
}

SKBookmark::Ptr SKBookmark::bookmarkSeparator() { return std::make_shared<SKSeparatorBookmark>(); }

SKBookmark::Ptr SKBookmark::rootWithChildrenProperties(const QVariantList& properties)
{
    QList<Ptr> children;
    for (const QVariant& entry : properties)
        if (Ptr child = bookmarkWithProperties(entry.toMap()))
            children.append(child);
    auto root = std::make_shared<SKRootBookmark>();
    root->adoptChildren(children);
    root->setLabel(appLocalizedString(QStringLiteral("Bookmarks Menu")));
    return root;
}

// Reads one stored entry, and for folders and sessions the entries below it by recursion. An entry
// of another or no type is taken for a file bookmark, so it yields null when its alias data makes
// no alias.
SKBookmark::Ptr SKBookmark::bookmarkWithProperties(const QVariantMap& properties)
{
    const QString type = properties.value(kType).toString();
    if (type == QLatin1String("separator"))
        return bookmarkSeparator();
    if (type == QLatin1String("folder") || type == QLatin1String("session")) {
        QList<Ptr> children;
        for (const QVariant& element : properties.value(kChildren).toList()) {
            if (Ptr child = bookmarkWithProperties(element.toMap()))
                children.append(child);
            else
                qWarning().noquote() << "Failed to read child bookmark:" << element;
        }
        std::shared_ptr<SKFolderBookmark> folder;
        if (type == QLatin1String("folder"))
            folder = std::make_shared<SKFolderBookmark>();
        else
            folder = std::make_shared<SKSessionBookmark>();
        folder->adoptChildren(children);
        folder->setLabel(properties.value(kLabel).toString());
        return folder;
    }
    // A window frame marks an entry stored with a full window setup. It has to go through
    // bookmarkWithSetup, or its extra keys would be lost at the next save.
    if (properties.contains(kWindowFrame))
        return bookmarkWithSetup(properties, properties.value(kLabel).toString());
    return bookmarkWithAliasData(properties.value(kAlias).toByteArray(), storedPageIndex(properties),
                                 properties.value(kLabel).toString());
}

QList<SKBookmark::Ptr> SKBookmark::bookmarksForURLs(const QStringList& urls)
{
    QList<Ptr> bookmarks;
    for (const QString& url : urls) {
        const QFileInfo info(url);
        // Folders are asked about before document classes, so a folder is entered and never taken
        // for a document itself. Its entries come sorted by name, without hidden ones.
        if (info.isDir()) {
            QStringList contents;
            for (const QFileInfo& entry : QDir(url).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name))
                contents.append(entry.absoluteFilePath());
            const QList<Ptr> children = bookmarksForURLs(contents);
            // A folder in which nothing readable was found is dropped, and so is a folder holding
            // just such folders.
            if (!children.isEmpty())
                bookmarks.append(bookmarkFolderWithChildren(children, displayName(url)));
        } else if (SKDocumentController::documentClassForContentsOfURL(url)) {
            if (Ptr file = bookmarkWithURL(url, 0, displayName(url)))
                bookmarks.append(file);
        }
    }
    return bookmarks;
}

// --- every node ---

std::optional<uint64_t> SKBookmark::pageNumber() const
{
    const uint64_t index = pageIndex();
    // Index 0 gives page 1. NSNotFound must be caught before the addition, or a node without a
    // page would show a huge number.
    return index == NSNotFound ? std::nullopt : std::optional<uint64_t>(index + 1);
}

SKBookmark::Ptr SKBookmark::objectInChildrenAtIndex(qsizetype index) const
{
    const QList<Ptr> list = children();
    // An index of -1, as from a failed search, or one equal to the child count gives null.
    return index >= 0 && index < list.size() ? list.at(index) : nullptr;
}

bool SKBookmark::isDescendantOf(const Ptr& bookmark) const { return ZQBookmarkWindowParts::isDescendant(this, bookmark); }

bool SKBookmark::isDescendantOfArray(const QList<Ptr>& bookmarks) const
{
    return std::any_of(bookmarks.begin(), bookmarks.end(), [this](const Ptr& bookmark) { return isDescendantOf(bookmark); });
}

// --- file bookmarks ---

std::optional<QString> SKFileBookmark::fileURL() const { return m_alias ? m_alias->fileURLNoUI() : std::nullopt; }

QByteArray SKFileBookmark::aliasData() const
{
    // Either step can fail, the lookup of the file or the making of a new record; both end at the
    // stored bytes, so a bookmark to an absent file survives saving.
    if (const std::optional<QString> url = fileURL())
        if (const std::shared_ptr<SKAlias> fresh = SKAlias::aliasWithURL(*url))
            return fresh->data();
    return m_aliasData;
}

// The user's label comes first, then the name of the file where it is now, then an empty string.
// The file name is not copied into m_label, so an unnamed bookmark follows a rename of its file.
std::optional<QString> SKFileBookmark::label() const
{
    if (!m_label.isEmpty())
        return m_label;
    const std::optional<QString> url = fileURL();
    return url ? displayName(*url) : QString();
}

void SKFileBookmark::setPageNumber(uint64_t number)
{
    // Page 5 is stored as index 4. Without the check, 0 - 1 would wrap to the largest unsigned
    // value.
    if (number > 0)
        m_pageIndex = number - 1;
}

QVariantMap SKFileBookmark::properties() const
{
    // Starts from the setup, so its other keys survive, and then overwrites the four keys this
    // node manages; the order matters, since the setup may carry older values of them.
    QVariantMap entry = m_setup.value_or(QVariantMap());
    entry.insert(kType, QStringLiteral("bookmark"));
    entry.insert(kAlias, aliasData());
    // NSNotFound is written as a number too, 9223372036854775807, and storedPageIndex reads it
    // back as the same value, so "no page" survives a round trip.
    entry.insert(kPageIndex, QVariant::fromValue<qulonglong>(m_pageIndex));
    entry.insert(kLabel, m_label);
    return entry;
}

QIcon SKFileBookmark::icon() const
{
    const std::optional<QString> url = fileURL();
    return url ? ZQBookmarkImages::fileImage(*url) : ZQBookmarkImages::missingFileImage();
}

void SKFileBookmark::open()
{
    // Every file bookmark opens, also one made from a file, which carries no setup: its stored
    // form is a setup the opening reads.
    orlo::DocumentError ignored;
    SKDocumentController::openDocumentWithSetup(properties(), &ignored);
}

// --- folders ---

QVariantMap SKFolderBookmark::properties() const
{
    QVariantList children;
    for (const Ptr& child : m_children)
        children.append(child->properties());
    // typeName() is virtual, so a session writes "session" here and bookmarkWithProperties makes a
    // session from it again.
    return {{kType, QString::fromLatin1(typeName())}, {kChildren, children}, {kLabel, m_label}};
}

QIcon SKFolderBookmark::icon() const { return ZQBookmarkImages::folderImage(); }
QIcon SKFolderBookmark::alternateIcon() const { return ZQBookmarkImages::multipleDocumentsImage(); }

void SKFolderBookmark::insertObjectInChildrenAtIndex(const Ptr& child, qsizetype index)
{
    if (!child)
        return;
    // Replaces the child's parent but leaves the child in any earlier folder's list. A node being
    // moved must therefore be removed from its old folder first; removing it afterwards would
    // clear the new parent.
    child->setParent(shared_from_this());
    // Out-of-range positions are clamped: with three children, -1 inserts at 0 and 10 inserts at
    // 3.
    m_children.insert(std::clamp<qsizetype>(index, 0, m_children.size()), child);
}

void SKFolderBookmark::removeObjectFromChildrenAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_children.size())
        return;
    // Done before the removal, while the index still names this child and the list still keeps it
    // alive.
    m_children.at(index)->setParent(nullptr);
    m_children.removeAt(index);
}

void SKFolderBookmark::open()
{
    // Goes from the last child to the first, so the first is opened last. Folders inside open
    // their own children the same way, and separators do nothing.
    for (qsizetype i = m_children.size() - 1; i >= 0; --i)
        m_children.at(i)->open();
}

// The folder must already be owned by a shared pointer, as shared_from_this throws
// std::bad_weak_ptr otherwise. This cannot be called from a constructor.
void SKFolderBookmark::adoptChildren(const QList<Ptr>& children)
{
    m_children = children;
    for (const Ptr& child : m_children)
        child->setParent(shared_from_this());
}

QIcon SKRootBookmark::icon() const
{
    // Made at the first call and reused afterwards.
    static const QIcon image = ZQBookmarkImages::rootBookmarkImage();
    return image;
}

// A session uses the two images of a folder the other way round.
QIcon SKSessionBookmark::icon() const { return ZQBookmarkImages::multipleDocumentsImage(); }
QIcon SKSessionBookmark::alternateIcon() const { return ZQBookmarkImages::folderImage(); }
