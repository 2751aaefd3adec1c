#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFDocument;
class VTQPDFBookmark;

// A user's marker on a page: a title, the page and the time it was made, kept in the document's
// outline below the hidden "Bookmarks" item. Title and date are read from the document on every
// call, so every object over the same bookmark sees a change at once.
class TPDFBookmark {
public:
    explicit TPDFBookmark(const VTQPDFBookmark& bookmark);
    ~TPDFBookmark();
    TPDFBookmark(const TPDFBookmark&) = delete;
    TPDFBookmark& operator=(const TPDFBookmark&) = delete;

    // -1 without document, engine bookmark or a destination that names a page.
    int64_t pageIndex() const;
    std::optional<QString> label() const;
    // None writes the empty title. Marks the document changed.
    void setLabel(const std::optional<QString>& label);
    // Minute precision; none without a stored date or when it does not read as one.
    std::optional<QDateTime> date() const;
    // Ignored for an invalid date. Marks the document changed.
    void setDate(const QDateTime& date);

    // The stored text of a date: "yyyyMMddHHmm" and the offset from UTC as a sign and four
    // digits, in the system time zone, always with ASCII digits whatever the user's locale.
    static QByteArray dateText(const QDateTime& date);
    static std::optional<QDateTime> parseDateText(const QByteArray& text);

    std::shared_ptr<TPDFDocument> document() const { return m_document.lock(); }
    void setDocument(const std::shared_ptr<TPDFDocument>& document) { m_document = document; }
    // The engine bookmark; use it only on the engine queue.
    VTQPDFBookmark* bookmark() const { return m_bookmark.get(); }

private:
    std::unique_ptr<VTQPDFBookmark> m_bookmark;
    std::weak_ptr<TPDFDocument> m_document;
};

// Bookmarks a removal of pages drops (lost) and the list that held them (order), for putting
// them back where they were: see TPDFDocument::bookmarkPlacesOfPages.
struct TPDFBookmarkPlaces {
    std::vector<std::shared_ptr<TPDFBookmark>> order;
    std::vector<std::shared_ptr<TPDFBookmark>> lost;
};
