#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <memory>

namespace orlo {

// A read-only view of PDF bytes for the document shell's exports and printing: page text,
// the notes of annotations, and pages drawn with their annotations. It reads the bytes it was
// given (the document as it is in memory), never the file on disk.
class PDFContentReader {
public:
    struct Note {
        int pageIndex = 0;
        QString type;      // the annotation's subtype, e.g. "Text", "Highlight"
        QString contents;  // its /Contents text
    };

    // Null when the bytes are not a PDF, or the password does not open them.
    static std::unique_ptr<PDFContentReader> open(const QByteArray& data, const QString& password = QString());
    ~PDFContentReader();
    PDFContentReader(const PDFContentReader&) = delete;
    PDFContentReader& operator=(const PDFContentReader&) = delete;

    int pageCount() const;
    // The page's text in reading order, lines ended by "\n"; empty when it cannot be read.
    QString pageText(int index) const;
    // Every page's text, pages separated by a form feed.
    QString text() const;
    QList<Note> notes() const;
    // Page size in points as displayed (rotation applied).
    QSizeF pageSize(int index) const;
    // The page as displayed, annotations included, at `dpi`; null on failure or when too large.
    QImage renderPage(int index, double dpi) const;

private:
    struct State;
    explicit PDFContentReader(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

}  // namespace orlo
