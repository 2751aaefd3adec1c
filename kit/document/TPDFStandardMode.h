#pragma once

#include <QString>

#include <cstdint>

// The standard a converted copy meets, or one a document claims: format 0 none, 1 PDF/A,
// 2 PDF/X, 3 PDF/E, 4 PDF/UA; the part (the number after the dash); the conformance level
// 0 none, 1 A, 2 B, 3 U.
class TPDFStandardMode {
public:
    int64_t format() const { return m_format; }
    void setFormat(int64_t format) { m_format = format; }
    int64_t typenum() const { return m_typenum; }
    void setTypenum(int64_t typenum) { m_typenum = typenum; }
    int64_t partType() const { return m_partType; }
    void setPartType(int64_t partType) { m_partType = partType; }

    // The mode of a PDF/A type number: 0 none, 1 PDF/A-1a, 2 -1b, 3 -2a, 4 -2u, 5 -2b, 6 -3a,
    // 7 -3u, 8 -3b; above 8, PDF/A with part and level 0.
    static TPDFStandardMode forPDFAType(int64_t type);
    // The PDF/A type number of the mode; 0 for anything but a PDF/A part and level in that list.
    int64_t pdfaType() const;

private:
    int64_t m_format = 0;
    int64_t m_typenum = 1;
    int64_t m_partType = 0;
};

// The title and language a PDF/UA copy is written with. The language is a number 1 to 25
// ("cs-CZ" … "zh-MO", as StringifyLanguage lists them); any other number means none.
class TPDFUAConfig {
public:
    int64_t lauguage() const { return m_lauguage; }
    void setLauguage(int64_t lauguage) { m_lauguage = lauguage; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

private:
    int64_t m_lauguage = 4;
    QString m_title;
};
