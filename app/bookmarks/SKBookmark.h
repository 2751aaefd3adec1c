#pragma once

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

class SKAlias;

// The node family of the classic bookmarks window. It reads and writes exactly the entries of
// the bookmark store that the app's own bookmark screens use. The constructors answer the node
// of the right kind, or none when a file bookmark's record cannot be made.
class SKBookmark : public std::enable_shared_from_this<SKBookmark> {
public:
    using Ptr = std::shared_ptr<SKBookmark>;
    static constexpr uint64_t NSNotFound = uint64_t(std::numeric_limits<int64_t>::max());
    enum Kind { FileKind = 0, FolderKind = 1, SessionKind = 2, SeparatorKind = 3 };

    virtual ~SKBookmark() = default;

    static Ptr bookmarkWithURL(const QString& url, uint64_t pageIndex, const QString& label);
    static Ptr bookmarkWithAliasData(const QByteArray& data, uint64_t pageIndex, const QString& label);
    static Ptr bookmarkWithSetup(const QVariantMap& setup, const QString& label);
    static Ptr bookmarkFolderWithLabel(const QString& label);
    static Ptr bookmarkFolderWithChildren(const QList<Ptr>& children, const QString& label);
    static Ptr bookmarkSessionWithSetups(const QVariantList& setups, const QString& label);
    static Ptr bookmarkSeparator();
    static Ptr rootWithChildrenProperties(const QVariantList& properties);
    static Ptr bookmarkWithProperties(const QVariantMap& properties);
    // Bookmarks of the files (page 0) and folders (of their visible contents) a document class
    // reads; other files add nothing.
    static QList<Ptr> bookmarksForURLs(const QStringList& urls);
    // A deep copy, made from the stored form.
    Ptr copy() const { return bookmarkWithProperties(properties()); }

    virtual QVariantMap properties() const { return {}; }
    virtual int bookmarkType() const { return SeparatorKind; }
    virtual QIcon icon() const { return {}; }
    virtual QIcon alternateIcon() const { return {}; }
    virtual std::optional<QString> label() const { return std::nullopt; }
    virtual void setLabel(const QString&) {}
    virtual std::optional<QString> fileURL() const { return std::nullopt; }
    virtual uint64_t pageIndex() const { return NSNotFound; }
    // The page number is the index + 1; none without a page. Setting 0 is ignored.
    std::optional<uint64_t> pageNumber() const;
    virtual void setPageNumber(uint64_t) {}
    virtual QList<Ptr> children() const { return {}; }
    qsizetype countOfChildren() const { return children().size(); }
    Ptr objectInChildrenAtIndex(qsizetype index) const;
    virtual void insertObjectInChildrenAtIndex(const Ptr&, qsizetype) {}
    virtual void removeObjectFromChildrenAtIndex(qsizetype) {}
    virtual void open() {}
    std::optional<QString> previewItemURL() const { return fileURL(); }
    std::optional<QString> previewItemTitle() const { return label(); }

    bool isDescendantOf(const Ptr& bookmark) const;
    bool isDescendantOfArray(const QList<Ptr>& bookmarks) const;

    Ptr parent() const { return m_parent.lock(); }
    void setParent(const Ptr& parent) { m_parent = parent; }

private:
    std::weak_ptr<SKBookmark> m_parent;
};

class SKFileBookmark : public SKBookmark {
public:
    SKFileBookmark(std::shared_ptr<SKAlias> alias, QByteArray aliasData, QString label, uint64_t pageIndex)
        : m_alias(std::move(alias)), m_aliasData(std::move(aliasData)), m_label(std::move(label)), m_pageIndex(pageIndex)
    {
    }
    QVariantMap properties() const override;
    int bookmarkType() const override { return FileKind; }
    QIcon icon() const override;
    QIcon alternateIcon() const override { return icon(); }
    std::optional<QString> label() const override;
    void setLabel(const QString& label) override { m_label = label; }
    std::optional<QString> fileURL() const override;
    uint64_t pageIndex() const override { return m_pageIndex; }
    void setPageNumber(uint64_t number) override;
    void open() override;
    // The record made now while the file is found (it follows a rename), else the stored one.
    QByteArray aliasData() const;
    const std::optional<QVariantMap>& setup() const { return m_setup; }
    void setSetup(const QVariantMap& setup) { m_setup = setup; }

private:
    std::shared_ptr<SKAlias> m_alias;
    QByteArray m_aliasData;
    QString m_label;
    uint64_t m_pageIndex;
    std::optional<QVariantMap> m_setup;
};

class SKFolderBookmark : public SKBookmark {
public:
    QVariantMap properties() const override;
    int bookmarkType() const override { return FolderKind; }
    QIcon icon() const override;
    QIcon alternateIcon() const override;
    std::optional<QString> label() const override { return m_label; }
    void setLabel(const QString& label) override { m_label = label; }
    QList<Ptr> children() const override { return m_children; }
    void insertObjectInChildrenAtIndex(const Ptr& child, qsizetype index) override;
    void removeObjectFromChildrenAtIndex(qsizetype index) override;
    void open() override;
    // Sets the list and every child's parent.
    void adoptChildren(const QList<Ptr>& children);

protected:
    virtual const char* typeName() const { return "folder"; }

private:
    QString m_label;
    QList<Ptr> m_children;
};

class SKRootBookmark : public SKFolderBookmark {
public:
    QIcon icon() const override;
};

// Its list of documents cannot be edited.
class SKSessionBookmark : public SKFolderBookmark {
public:
    int bookmarkType() const override { return SessionKind; }
    QIcon icon() const override;
    QIcon alternateIcon() const override;
    void insertObjectInChildrenAtIndex(const Ptr&, qsizetype) override {}
    void removeObjectFromChildrenAtIndex(qsizetype) override {}

protected:
    const char* typeName() const override { return "session"; }
};

class SKSeparatorBookmark : public SKBookmark {
public:
    QVariantMap properties() const override { return {{QStringLiteral("type"), QStringLiteral("separator")}}; }
};

Q_DECLARE_METATYPE(std::shared_ptr<SKBookmark>)
