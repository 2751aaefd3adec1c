#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class TPDFDocument;

// One file of the page tools and the merge list, and the pages chosen of it: all, odd, even, or
// those a page-range text names. Page numbers are 1-based throughout.
class ZQNFileAttribute {
public:
    // The kinds of `pagesType`; any other value reads the typed range like `custom`.
    enum PageType : int64_t { allPage = 0, oddPage = 1, evenPage = 2, custom = 3 };

    QString filePath;
    std::shared_ptr<TPDFDocument> pdfDocument;
    bool bAllPage = false;
    QString pagesString;
    // The file needs a password its entry does not hold.
    bool isLocked = false;
    std::optional<QString> password;
    int64_t pagesType = allPage;
    QList<int64_t> selectPages;

    // What a merge-list row shows of the file. `oriFilePath` is the picture a converted entry was
    // made from; its name is the one shown.
    std::optional<QString> oriFilePath;
    int64_t row = 1;
    bool select = false;
    bool hover = false;
    QString fileName;
    QString fileSizeString;
    double fileSize = 0;
    QImage fileImage;

    // Store the path or the password and read the file again.
    void setFilePath(const QString& path);
    void setPassword(const QString& text);
    // Reads the file again: size, kit document, lock state, name, size text and thumbnail.
    void reloadData();

    // Unlocks a locked document with the password, then rebuilds `selectPages` from the choice;
    // empty without a document or for a bad typed range.
    QList<int64_t> fetchSelectPages();
    // True when `text` is NOT an acceptable page range for this file; `selectPages` becomes the
    // pages it names, in the order written (every page when `bAllPage` is set), or empty.
    bool isInvalidString(const QString& text);

private:
    int64_t rangePageCount() const;
};

using ZQNFileAttributePageType = ZQNFileAttribute::PageType;
