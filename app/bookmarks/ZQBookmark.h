#pragma once

#include "tools/ZQTextEnumerations.h"

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ZQSessionBookmark;
namespace orlo {
class Document;
}

// The keys of a stored bookmark entry and of a document setup.
namespace ZQBookmarkKeys {
inline const QString kType = QStringLiteral("type");
inline const QString kAlias = QStringLiteral("_BDAlias");
inline const QString kPageIndex = QStringLiteral("pageIndex");
inline const QString kLabel = QStringLiteral("label");
inline const QString kChildren = QStringLiteral("children");
inline const QString kFileName = QStringLiteral("fileName");
inline const QString kWindowFrame = QStringLiteral("windowFrame");
}  // namespace ZQBookmarkKeys

// A node of the user's tree of file bookmarks: a bookmark of a file (at a page), a folder, the
// root, a session of documents open together, or a separator. A node is known by its address.
// Every child of a node has that node as its parent; the node owns its children.
class ZQBookmark : public std::enable_shared_from_this<ZQBookmark> {
public:
    using Ptr = std::shared_ptr<ZQBookmark>;

    ZQBookmark() = default;
    virtual ~ZQBookmark() = default;
    ZQBookmark(const ZQBookmark&) = delete;
    ZQBookmark& operator=(const ZQBookmark&) = delete;

    static Ptr make() { return std::make_shared<ZQBookmark>(); }
    // A bookmark of the file at the page, with the label.
    static Ptr bookmark(const QString& url, uint64_t pageIndex, const QString& label);
    // A session with one bookmark per document setup (elements that are no dictionary are skipped).
    static std::shared_ptr<ZQSessionBookmark> bookmark(const QVariantList& setups, const QString& label);
    // One bookmark per file, with only its file set.
    static QList<Ptr> bookmarks(const QStringList& urls);
    // The node of one stored entry; none when the entry cannot be read.
    static Ptr bookmark(const QVariantMap& properties);

    // The stored form.
    virtual QVariantMap properties() const;
    virtual ZQBookmarkType bookmarkType() const { return m_bookmarkType; }
    virtual void setBookmarkType(ZQBookmarkType type) { m_bookmarkType = type; }
    virtual QIcon alternateIcon() const { return m_alternateIcon; }
    virtual QIcon icon() const;
    bool isDescendant(const Ptr& of) const;
    // Opens the document (a folder: each child from the last to the first); asynchronous.
    virtual void open();

    const QString& label() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }
    void setAlternateIcon(const QIcon& icon) { m_alternateIcon = icon; }
    const std::optional<QString>& fileURL() const { return m_fileURL; }
    void setFileURL(const std::optional<QString>& url) { m_fileURL = url; }
    uint64_t pageIndex() const { return m_pageIndex; }
    void setPageIndex(uint64_t index) { m_pageIndex = index; }
    const QVariantMap& documentSetup() const { return m_documentSetup; }
    // Stores the setup and takes its "type", "pageIndex", "_BDAlias" and "label".
    void setDocumentSetup(const QVariantMap& setup);
    const std::optional<QByteArray>& aliasData() const { return m_aliasData; }
    void setAliasData(const std::optional<QByteArray>& data) { m_aliasData = data; }

    Ptr parent() const { return m_parent.lock(); }
    void setParent(const Ptr& parent) { m_parent = parent; }
    const QList<Ptr>& children() const { return m_children; }
    // These keep the parent of the child in step.
    void insertChild(qsizetype index, const Ptr& child);
    void appendChild(const Ptr& child) { insertChild(m_children.size(), child); }
    // False when the child is none of this node's.
    bool removeChild(const Ptr& child);
    qsizetype indexOfChild(const Ptr& child) const { return m_children.indexOf(child); }

    // Where opening a file bookmark ends: the file and the zero-based page. The app's own opens
    // the document through the checked path; tests record. None restores the app's own.
    using DocumentOpener = std::function<void(const QString& path, uint64_t pageIndex)>;
    static void setDocumentOpener(DocumentOpener opener);

    // How the app's own opener goes to a bookmarked page: in a document that is open, and in a
    // file about to open, where it is remembered as the page to open on. The document window
    // supplies it; without it the app's own opener opens the file on its remembered page.
    class PageTarget {
    public:
        virtual ~PageTarget() = default;
        virtual void showPage(const std::shared_ptr<orlo::Document>& document, uint64_t pageIndex) = 0;
        virtual void rememberPage(const QString& path, uint64_t pageIndex) = 0;
    };
    static void setPageTarget(std::shared_ptr<PageTarget> target);

protected:
    // Builds the children list in place (used by the readers).
    void adoptChildren(const QList<Ptr>& children);

private:
    ZQBookmarkType m_bookmarkType = ZQBookmarkType::bookmark;
    QString m_label;
    QIcon m_alternateIcon;
    std::optional<QString> m_fileURL;
    uint64_t m_pageIndex = 0;
    QVariantMap m_documentSetup;
    std::weak_ptr<ZQBookmark> m_parent;
    QList<Ptr> m_children;
    std::optional<QByteArray> m_aliasData;
};

class ZQFolderBookmark : public ZQBookmark {
public:
    static std::shared_ptr<ZQFolderBookmark> make() { return std::make_shared<ZQFolderBookmark>(); }
    ZQBookmarkType bookmarkType() const override { return ZQBookmarkType::folder; }
    void setBookmarkType(ZQBookmarkType) override {}
    QIcon alternateIcon() const override;
    QIcon icon() const override;
    void open() override;
};

class ZQRootBookmark : public ZQFolderBookmark {
public:
    static std::shared_ptr<ZQRootBookmark> make() { return std::make_shared<ZQRootBookmark>(); }
    // A root holding the nodes of the top-level stored entries that can be read, labelled
    // "Bookmarks Menu".
    static std::shared_ptr<ZQRootBookmark> root(const QVariantList& properties);
    QIcon icon() const override;
};

class ZQSessionBookmark : public ZQFolderBookmark {
public:
    static std::shared_ptr<ZQSessionBookmark> make() { return std::make_shared<ZQSessionBookmark>(); }
    ZQBookmarkType bookmarkType() const override { return ZQBookmarkType::session; }
    QIcon icon() const override;
    // A session's documents come back as tabs in the order they had, first to last.
    void open() override;
};

class ZQSeparatorBookmark : public ZQBookmark {
public:
    static std::shared_ptr<ZQSeparatorBookmark> make() { return std::make_shared<ZQSeparatorBookmark>(); }
    ZQBookmarkType bookmarkType() const override { return ZQBookmarkType::separator; }
    void setBookmarkType(ZQBookmarkType) override {}
};

class ZQFileBookmark : public ZQBookmark {
public:
    static std::shared_ptr<ZQFileBookmark> make() { return std::make_shared<ZQFileBookmark>(); }
    // Its file is the alias resolved (none when the data is no alias or it finds no file).
    static std::shared_ptr<ZQFileBookmark> bookmarkWithAliasData(const QByteArray& aliasData);
    // From a stored setup's "_BDAlias" and "pageIndex"; none without alias data.
    static std::shared_ptr<ZQFileBookmark> bookmarkWithSetup(const QVariantMap& setup);
    ZQBookmarkType bookmarkType() const override { return ZQBookmarkType::file; }
    void setBookmarkType(ZQBookmarkType) override {}
};

// The images the bookmark screens share, 16 by 16 points.
namespace ZQBookmarkImages {
QIcon missingFileImage();
QIcon rootBookmarkImage();
QIcon folderImage();
QIcon multipleDocumentsImage();
QIcon fileImage(const QString& path);
}  // namespace ZQBookmarkImages

// The document setups of the last run ("SKLastOpenFileNames"), front window first; the
// elements that are no dictionary are left in for the readers to skip.
QVariantList ZQLastOpenDocumentSetups();
