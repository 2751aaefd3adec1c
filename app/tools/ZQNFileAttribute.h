#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class TPDFDocument;

// One file of the page tools and the pages chosen of it: all, odd, even, or those a page-range
// text names.
class ZQNFileAttribute {
public:
    enum PagesType : int64_t { allPages = 0, oddPages = 1, evenPages = 2, typedPages = 3 };

    std::shared_ptr<TPDFDocument> pdfDocument;
    std::optional<QString> password;
    bool bAllPage = false;
    int64_t pagesType = allPages;
    QString pagesString;
    QList<int64_t> selectPages;

    // Unlocks a locked document with the password, then rebuilds `selectPages` (one-based) from
    // the choice; empty without a document.
    QList<int64_t> fetchSelectPages();
};
