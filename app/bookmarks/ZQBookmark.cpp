/*
 * Builds bookmark trees from stored maps, writes them back, opens what they point to and draws
 * their icons. Reading goes from bookmark(properties) through readChildren and back again for
 * nested folders, and setDocumentSetup then lays the stored entry over each node. properties()
 * walks the same tree the other way. open() finds a path and passes it with the page index to an
 * installed opener, else to the app's document controller. The opener and the page target are
 * single, process-wide settings shared by all nodes.
 */
#include "bookmarks/ZQBookmark.h"

#include "shell/SKAlias.h"
#include "bookmarks/ZQBookmarkWindowParts.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDocumentController.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRandomGenerator>
#include <QStyle>
#include <QtDebug>

namespace {

using namespace ZQBookmarkKeys;

// A stored page index: a whole number that is not negative.
std::optional<uint64_t> unsignedNumber(const QVariant& value)
{
    // The stored type decides, not what the value could be converted to: 7 is accepted, while -1,
    // 7.0 and the text "7" give none.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        if (value.toLongLong() >= 0)
            return uint64_t(value.toLongLong());
        return std::nullopt;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return uint64_t(value.toULongLong());
    default:
        return std::nullopt;
    }
}

bool isText(const QVariant& value) { return value.typeId() == QMetaType::QString; }
bool isData(const QVariant& value) { return value.typeId() == QMetaType::QByteArray; }

// Returned by reference so that setDocumentOpener can replace it. Being local to the function, it
// is built at first use and does not depend on the order in which globals are set up.
ZQBookmark::DocumentOpener& installedOpener()
{
    static ZQBookmark::DocumentOpener opener;
    return opener;
}

std::shared_ptr<ZQBookmark::PageTarget>& installedPageTarget()
{
    static std::shared_ptr<ZQBookmark::PageTarget> target;
    return target;
}

void showPage(const std::shared_ptr<orlo::Document>& opened, uint64_t pageIndex)
{
    // Index 0 is the page a document opens on; every later page is gone to.
    if (pageIndex < 1 || !opened)
        return;
    // The local shared pointer keeps the target alive through the call, even if another one is
    // installed meanwhile.
    if (const std::shared_ptr<ZQBookmark::PageTarget> target = installedPageTarget())
        target->showPage(opened, pageIndex);
}

// Without an app controller nothing happens. The page has to be remembered before the open starts,
// because laying out the document reads it. The completion holds its own copy of the page index,
// as it may run after this returns, and showPage ignores the null document of a failed open.
void openWithApp(const QString& path, uint64_t pageIndex)
{
    ZQDocumentController* controller = ZQDocumentController::shared();
    if (!controller)
        return;
    // An open file's tab comes forward, and it goes to the page too.
    if (const std::shared_ptr<orlo::Document> open = controller->documentForURL(path)) {
        controller->selectOpenDocumentTab(path);
        showPage(open, pageIndex);
        return;
    }
    // A document opening goes to where its file was last read once its pages are laid out:
    // that is the bookmarked page now.
    if (pageIndex >= 1)
        if (const std::shared_ptr<ZQBookmark::PageTarget> target = installedPageTarget())
            target->rememberPage(path, pageIndex);
    // A file that cannot be opened is reported in an alert by the checked path.
    controller->openDocumentChecked(path, true, true,
                                    [pageIndex](std::shared_ptr<orlo::Document> document, bool,
                                                std::optional<orlo::DocumentError>) { showPage(document, pageIndex); });
}

QPixmap squarePixmap()
{
    // A new pixmap has undefined contents, so it is cleared before anything is drawn over it.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon standardIcon(QStyle::StandardPixmap which)
{
    return QApplication::style() ? QApplication::style()->standardIcon(which) : QIcon();
}

}  // namespace

// --- construction ---

ZQBookmark::Ptr ZQBookmark::bookmark(const QString& url, uint64_t pageIndex, const QString& label)
{
    // No alias is made at this point; properties() makes one from the path when the node is
    // written.
    Ptr node = make();
    node->m_fileURL = url;
    node->m_pageIndex = pageIndex;
    node->m_label = label;
    return node;
}

std::shared_ptr<ZQSessionBookmark> ZQBookmark::bookmark(const QVariantList& setups, const QString& label)
{
    // Each setup map becomes one child in the given order, with type, page and label taken from
    // the map. Elements that are not maps are skipped.
    auto session = ZQSessionBookmark::make();
    for (const QVariant& element : setups) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        Ptr child = make();
        child->setDocumentSetup(element.toMap());
        session->appendChild(child);
    }
    session->setLabel(label);
    return session;
}

QList<ZQBookmark::Ptr> ZQBookmark::bookmarks(const QStringList& urls)
{
    QList<Ptr> nodes;
    for (const QString& url : urls) {
        Ptr node = make();
        node->m_fileURL = url;
        nodes.append(node);
    }
    return nodes;
}

namespace {
// The child entries of a folder entry, read as the root reads its top level; the unreadable
// ones are logged and left out.
QList<ZQBookmark::Ptr> readChildren(const QVariantList& entries, bool log)
{
    QList<ZQBookmark::Ptr> children;
    for (const QVariant& element : entries) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap entry = element.toMap();
        // The node is made first and given the whole entry afterwards, so keys this code does not
        // know are still there when it is written again. The second step also reads page, alias
        // and label anew.
        if (ZQBookmark::Ptr node = ZQBookmark::bookmark(entry)) {
            node->setDocumentSetup(entry);
            children.append(node);
        } else if (log) {
            qWarning().noquote() << "Failed to read child bookmark:" << QVariant(entry);
        }
    }
    return children;
}
}  // namespace

// Null means the entry cannot be read: its type is missing or unknown, or a part its type requires
// is absent. Callers have to check for it.
ZQBookmark::Ptr ZQBookmark::bookmark(const QVariantMap& properties)
{
    const QVariant typeValue = properties.value(kType);
    if (!isText(typeValue))
        return nullptr;
    const std::optional<ZQBookmarkType> type = kBookmarkType.fromText(typeValue.toString());
    if (!type)
        return nullptr;
    switch (*type) {
    case ZQBookmarkType::separator:
        return ZQSeparatorBookmark::make();
    case ZQBookmarkType::folder:
    case ZQBookmarkType::session: {
        const QVariant children = properties.value(kChildren);
        const QVariant label = properties.value(kLabel);
        if (children.typeId() != QMetaType::QVariantList || !isText(label))
            return nullptr;
        // One child that is not a map rejects the whole folder, while a map that cannot be read
        // loses just that child. So [entry, 5] gives null, but [entry, map of unknown type] gives
        // a folder with one child.
        for (const QVariant& child : children.toList())
            if (child.typeId() != QMetaType::QVariantMap)
                return nullptr;
        std::shared_ptr<ZQFolderBookmark> folder;
        if (*type == ZQBookmarkType::folder)
            folder = ZQFolderBookmark::make();
        else
            folder = ZQSessionBookmark::make();
        // Children are read with logging on at this level, although the root reads its own entries
        // silently.
        folder->adoptChildren(readChildren(children.toList(), true));
        folder->setLabel(label.toString());
        return folder;
    }
    default:
        break;
    }
    // An entry with a window frame holds a window's setup. It is stricter than a simple bookmark:
    // both a text label and alias data are required, or the result is null.
    if (properties.contains(kWindowFrame)) {
        const QVariant label = properties.value(kLabel);
        if (!isText(label))
            return nullptr;
        std::shared_ptr<ZQFileBookmark> file = ZQFileBookmark::bookmarkWithSetup(properties);
        if (file)
            file->setLabel(label.toString());
        return file;
    }
    // A missing or unusable page index becomes 0, the first page.
    const uint64_t pageIndex = unsignedNumber(properties.value(kPageIndex)).value_or(0);
    const QVariant label = properties.value(kLabel);
    const QVariant alias = properties.value(kAlias);
    if (isData(alias)) {
        std::shared_ptr<ZQFileBookmark> file = ZQFileBookmark::bookmarkWithAliasData(alias.toByteArray());
        file->setPageIndex(pageIndex);
        file->setLabel(isText(label) ? label.toString() : QString());
        return file;
    }
    // Without alias data the node comes back blank; page and label reach it when readChildren
    // applies the same entry through setDocumentSetup, which also keeps any file name for open()
    // to use.
    return make();
}

std::shared_ptr<ZQRootBookmark> ZQRootBookmark::root(const QVariantList& properties)
{
    auto root = make();
    root->adoptChildren(readChildren(properties, false));
    root->setLabel(appLocalizedString(QStringLiteral("Bookmarks Menu")));
    return root;
}

std::shared_ptr<ZQFileBookmark> ZQFileBookmark::bookmarkWithAliasData(const QByteArray& aliasData)
{
    // The data is stored even when no alias can be made from it, so that writing the bookmark
    // again does not lose it.
    auto file = make();
    file->setAliasData(aliasData);
    if (const std::shared_ptr<SKAlias> alias = SKAlias::aliasWithData(aliasData))
        file->setFileURL(alias->fileURL());
    return file;
}

std::shared_ptr<ZQFileBookmark> ZQFileBookmark::bookmarkWithSetup(const QVariantMap& setup)
{
    const QVariant alias = setup.value(kAlias);
    if (!isData(alias))
        return nullptr;
    std::shared_ptr<ZQFileBookmark> file = bookmarkWithAliasData(alias.toByteArray());
    file->setPageIndex(unsignedNumber(setup.value(kPageIndex)).value_or(0));
    return file;
}

// --- the node ---

void ZQBookmark::setDocumentSetup(const QVariantMap& setup)
{
    // The whole map is kept as the base that properties() writes over. Child entries in it are not
    // turned into nodes here.
    m_documentSetup = setup;
    const QVariant type = setup.value(kType);
    // Unknown type text falls back to a plain bookmark, while a map without a type leaves the
    // node's type as it was.
    if (isText(type))
        setBookmarkType(kBookmarkType.fromText(type.toString()).value_or(ZQBookmarkType::bookmark));
    // Page and alias are reset when the map lacks them, but the label below keeps its old value.
    m_pageIndex = unsignedNumber(setup.value(kPageIndex)).value_or(0);
    const QVariant alias = setup.value(kAlias);
    m_aliasData = isData(alias) ? std::optional<QByteArray>(alias.toByteArray()) : std::nullopt;
    const QVariant label = setup.value(kLabel);
    if (isText(label))
        m_label = label.toString();
}

QVariantMap ZQBookmark::properties() const
{
    // Starting from the kept setup carries unknown keys through; the inserts below replace the
    // ones this node manages.
    QVariantMap entry = m_documentSetup;
    entry.insert(kType, kBookmarkType.text(bookmarkType()));
    QByteArray alias;
    // Stored alias data wins over the path, so an entry that was read goes back with the same
    // bytes. A fresh alias is made from the path when there is no stored data, and with neither
    // the value is empty.
    if (m_aliasData) {
        alias = *m_aliasData;
    } else if (m_fileURL) {
        if (const std::shared_ptr<SKAlias> made = SKAlias::aliasWithURL(*m_fileURL))
            alias = made->data();
    }
    entry.insert(kAlias, alias);
    // Written as an unsigned 64-bit value, one of the types unsignedNumber accepts on reading.
    entry.insert(kPageIndex, QVariant::fromValue<qulonglong>(m_pageIndex));
    entry.insert(kLabel, m_label);
    const ZQBookmarkType type = bookmarkType();
    if (type == ZQBookmarkType::folder || type == ZQBookmarkType::session) {
        QVariantList children;
        for (const Ptr& child : m_children)
            children.append(child->properties());
        entry.insert(kChildren, children);
    }
    return entry;
}

QIcon ZQBookmark::icon() const
{
    return m_fileURL ? ZQBookmarkImages::fileImage(*m_fileURL) : ZQBookmarkImages::missingFileImage();
}

bool ZQBookmark::isDescendant(const Ptr& of) const { return ZQBookmarkWindowParts::isDescendant(this, of); }

void ZQBookmark::open()
{
    // The node's own path comes first, then the alias in the kept setup, then its file name. If
    // none gives a path, the call ends quietly.
    std::optional<QString> url = m_fileURL;
    if (!url && isData(m_documentSetup.value(kAlias)))
        if (const std::shared_ptr<SKAlias> alias = SKAlias::aliasWithData(m_documentSetup.value(kAlias).toByteArray()))
            url = alias->fileURL();
    if (!url && isText(m_documentSetup.value(kFileName)))
        url = m_documentSetup.value(kFileName).toString();
    if (!url || url->isEmpty())
        return;
    // An installed opener replaces the app's route entirely, including the handling of pages and
    // open tabs.
    if (installedOpener())
        installedOpener()(*url, m_pageIndex);
    else
        openWithApp(*url, m_pageIndex);
}

// An empty opener brings back the route through the app's controller.
void ZQBookmark::setDocumentOpener(DocumentOpener opener) { installedOpener() = std::move(opener); }

void ZQBookmark::setPageTarget(std::shared_ptr<PageTarget> target) { installedPageTarget() = std::move(target); }

void ZQBookmark::insertChild(qsizetype index, const Ptr& child)
{
    if (!child)
        return;
    // The link to the parent is weak because the parent owns the child; two strong links would
    // keep both alive for good. When a node moves, remove it from its old parent first:
    // removeChild clears this link, whichever parent it names.
    child->m_parent = weak_from_this();
    // The index is limited to the list: with two children, 9 inserts at 2 and -1 inserts at 0.
    m_children.insert(std::clamp<qsizetype>(index, 0, m_children.size()), child);
}

bool ZQBookmark::removeChild(const Ptr& child)
{
    // Direct children are searched, and compared by pointer. The parent link is cleared before the
    // list entry goes, since the argument may refer to that very entry.
    const qsizetype index = m_children.indexOf(child);
    if (index < 0)
        return false;
    child->m_parent.reset();
    m_children.removeAt(index);
    return true;
}

void ZQBookmark::adoptChildren(const QList<Ptr>& children)
{
    m_children.clear();
    // Goes through appendChild rather than copying the list, so that each child gets its parent
    // link.
    for (const Ptr& child : children)
        appendChild(child);
}

QIcon ZQFolderBookmark::icon() const { return ZQBookmarkImages::folderImage(); }
QIcon ZQFolderBookmark::alternateIcon() const { return ZQBookmarkImages::multipleDocumentsImage(); }

void ZQFolderBookmark::open()
{
    // Works on a copy that holds the children while they open, even if the tree changes. They are
    // opened from last to first, so the first child is the last one asked.
    const QList<Ptr> children = this->children();
    for (qsizetype i = children.size() - 1; i >= 0; --i)
        children.at(i)->open();
}

QIcon ZQRootBookmark::icon() const { return ZQBookmarkImages::rootBookmarkImage(); }
QIcon ZQSessionBookmark::icon() const { return ZQBookmarkImages::multipleDocumentsImage(); }

void ZQSessionBookmark::open()
{
    // A session opens its children in stored order, the reverse of a plain folder.
    for (const Ptr& child : children())
        child->open();
}

// --- images ---

QIcon ZQBookmarkImages::missingFileImage()
{
    QPixmap pixmap = squarePixmap();
    QPainter painter(&pixmap);
    painter.setOpacity(0.7);
    // Source mode writes the faded file icon straight into the pixmap instead of blending it. The
    // switch back to SourceOver matters for the question mark, whose transparent parts would
    // otherwise punch holes in the file.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(QRect(0, 0, 16, 16), standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(QRect(3, 4, 10, 10), standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(10, 10));
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

QIcon ZQBookmarkImages::rootBookmarkImage()
{
    // Drawn in points with y up, as the image is described: a book of lines under a ribbon.
    QPixmap pixmap = squarePixmap();
    QPainter painter(&pixmap);
    // Moves the origin to the bottom left and flips the axis: y = 15 lands 1 pixel below the top
    // edge, since 16 - 15 = 1.
    painter.translate(0, 16);
    painter.scale(1, -1);
    painter.fillRect(QRectF(1, 1, 14, 13), QColor::fromRgbF(0, 0, 0, 0.2));
    QPainterPath outline;
    outline.moveTo(2, 2);
    outline.lineTo(2, 15);
    outline.lineTo(7, 15);
    outline.lineTo(7, 13);
    outline.lineTo(14, 13);
    outline.lineTo(14, 2);
    outline.closeSubpath();
    painter.save();
    // With y up, a shift of -1 moves the shadow down. It is filled first so that the white page
    // covers all but its lower edge.
    painter.fillPath(outline.translated(0, -1), QColor::fromRgbF(0, 0, 0, 0.33333));
    painter.fillPath(outline, Qt::white);
    painter.restore();
    painter.fillRect(QRectF(2, 13, 5, 2), QColor::fromRgbF(0.162, 0.304, 0.755));
    for (const int y : {4, 7, 10}) {
        painter.fillRect(QRectF(3, y, 1, 1), QColor::fromRgbF(0.894, 0.396, 0.202));
        painter.fillRect(QRectF(5, y, 1, 1), QColor::fromRgbF(0.6, 0.6, 0.6));
        for (int x = 6; x <= 12; ++x) {
            // Each pixel gets its own grey from 0.45 up to just under 0.55, which makes the lines
            // look like text. Two calls therefore do not give identical images.
            const double white = 0.45 + 0.1 * QRandomGenerator::global()->generateDouble();
            painter.fillRect(QRectF(x, y, 1, 1), QColor::fromRgbF(white, white, white));
        }
    }
    // Shades the page from 10 percent black at its foot to nothing at y = 13, over the lines
    // already drawn.
    QLinearGradient gradient(QPointF(0, 2), QPointF(0, 13));
    gradient.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0.1));
    gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    painter.fillRect(QRectF(2, 2, 12, 11), gradient);
    painter.end();
    return QIcon(pixmap);
}

QIcon ZQBookmarkImages::folderImage() { return standardIcon(QStyle::SP_DirIcon); }

QIcon ZQBookmarkImages::multipleDocumentsImage()
{
    QPixmap pixmap = squarePixmap();
    QPainter painter(&pixmap);
    const QPixmap document = standardIcon(QStyle::SP_FileIcon).pixmap(12, 12);
    painter.drawPixmap(QRect(4, 0, 12, 12), document);
    // Drawn second, so the lower left document lies in front of the upper right one.
    painter.drawPixmap(QRect(0, 4, 12, 12), document);
    painter.end();
    return QIcon(pixmap);
}

QIcon ZQBookmarkImages::fileImage(const QString& path)
{
    // One provider is kept for all calls instead of being built for each icon.
    static QFileIconProvider provider;
    return provider.icon(QFileInfo(path));
}

QVariantList ZQLastOpenDocumentSetups()
{
    // A setting that is absent or cannot be read as a list gives an empty list.
    return orlo::SettingsStore::standard().value(QStringLiteral("SKLastOpenFileNames")).toList();
}
