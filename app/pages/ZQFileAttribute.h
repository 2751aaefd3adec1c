#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFDocument;
namespace orlo {
class PDFDocument;
}

// One input file of the merge list and the other multi-file tools: its path and password, the
// pages the user chose and what its list row shows. Page numbers are 1-based throughout.
class ZQFileAttribute {
public:
    // The page-selection kinds of pagesType(); any other value reads the typed range.
    static constexpr int64_t AllPages = 0;
    static constexpr int64_t OddPages = 1;
    static constexpr int64_t EvenPages = 2;
    static constexpr int64_t CustomPages = 3;

    ZQFileAttribute();
    ~ZQFileAttribute();

    QString filePath() const { return m_filePath; }
    // Stores the path and reloads the entry.
    void setFilePath(const QString& path);
    std::optional<QString> oriFilePath() const { return m_oriFilePath; }
    void setOriFilePath(const std::optional<QString>& path) { m_oriFilePath = path; }
    std::shared_ptr<orlo::PDFDocument> myPDFDocument() const { return m_myPDFDocument; }
    void setMyPDFDocument(std::shared_ptr<orlo::PDFDocument> document) { m_myPDFDocument = std::move(document); }
    std::shared_ptr<TPDFDocument> pdfDocument() const { return m_pdfDocument; }
    void setPdfDocument(std::shared_ptr<TPDFDocument> document) { m_pdfDocument = std::move(document); }
    bool bAllPage() const { return m_bAllPage; }
    void setBAllPage(bool all) { m_bAllPage = all; }
    QString pagesString() const { return m_pagesString; }
    void setPagesString(const QString& text) { m_pagesString = text; }
    bool isLocked() const { return m_isLocked; }
    void setIsLocked(bool locked) { m_isLocked = locked; }
    QString password() const { return m_password; }
    // Stores the password and reloads the entry.
    void setPassword(const QString& password);
    int64_t pagesType() const { return m_pagesType; }
    void setPagesType(int64_t type) { m_pagesType = type; }
    int64_t row() const { return m_row; }
    void setRow(int64_t row) { m_row = row; }
    bool select() const { return m_select; }
    void setSelect(bool select) { m_select = select; }
    bool hover() const { return m_hover; }
    void setHover(bool hover) { m_hover = hover; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }
    QString fileSizeString() const { return m_fileSizeString; }
    void setFileSizeString(const QString& text) { m_fileSizeString = text; }
    double fileSize() const { return m_fileSize; }
    void setFileSize(double bytes) { m_fileSize = bytes; }
    QImage fileImage() const { return m_fileImage; }
    void setFileImage(const QImage& image) { m_fileImage = image; }

    // Reads the file again: size, kit document, lock state, name, size text and thumbnail.
    void reloadData();
    // True when `text` is NOT an acceptable page range for this entry; rewrites the chosen pages.
    bool isInvalidString(const QString& text);
    // The chosen pages from pagesType() (and the range text for a custom choice); empty when
    // nothing is chosen or the range is bad.
    std::vector<int64_t> fetchSelectPages();
    const std::vector<int64_t>& selectPages() const { return m_selectPages; }

    // "1.5 K", "4.8 M", "2.0 G": one decimal, worked out in single precision.
    static QString fileSizeString(float bytes);

private:
    int64_t rangePageCount() const;

    QString m_filePath;
    std::optional<QString> m_oriFilePath;
    std::shared_ptr<orlo::PDFDocument> m_myPDFDocument;
    std::shared_ptr<TPDFDocument> m_pdfDocument;
    bool m_bAllPage = false;
    std::vector<int64_t> m_selectPages;
    QString m_pagesString;
    bool m_isLocked = false;
    QString m_password;
    int64_t m_pagesType = AllPages;
    int64_t m_row = 1;
    bool m_select = false;
    bool m_hover = false;
    QString m_fileName;
    QString m_fileSizeString;
    double m_fileSize = 0;
    QImage m_fileImage;
};
