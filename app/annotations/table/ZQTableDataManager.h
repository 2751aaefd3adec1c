#pragma once

#include "annotations/table/ZQTableCellData.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

// The cell list of a table as a whole: what the table hands the writer and the reader gives back.
struct ZQTableCellDictionary {
    ZQTableRows cellList;
    // "0" or "1".
    QString isAlternating = QStringLiteral("0");
    QColor alternatingColor = QColor::fromRgbF(0.5, 0.5, 0.5, 1);
    // Set when the text did not parse to its end: what was read before stays in the lists.
    std::optional<QString> error;
};

// The cell list of a table kept in its annotation's contents as a small XML document: each
// cell's text and background, and the row alternation. A manager is made for one write or read.
class ZQTableDataManager {
public:
    // The text as the format lays it out, tab-indented, colours as "%f,%f,%f,%f" in RGB whatever
    // the locale. Characters XML 1.0 does not allow are left out, so that every copy parses.
    QString writeFormDataToString(const ZQTableCellDictionary& dictionary) const;
    // Reads with an XML reader that resolves no external entity: rows closed before an error
    // are kept, the row open at it is lost, and the error says where it was.
    ZQTableCellDictionary readCellData(const QString& text);

    // A colour from its text: the leading numbers of the comma-separated parts, 0 where a part
    // has none; missing components read 0, a missing alpha 1.
    static QColor colorFromString(const QString& text);
    static QString stringFromColor(const QColor& color);
    // The leading number of the text after white space (0 without one), in any locale.
    static double leadingNumber(const QString& text);
    // Y, T or a digit 1-9 after white space, a sign and zeros reads true.
    static bool leadingTruth(const QString& text);

    // Rows or cells beyond these counts are not read: a table in a file is a few rows.
    static constexpr int kMaxCells = 100000;

private:
    bool m_isAlternating = false;
    ZQTableRows m_cellList;
    ZQTableRow m_rowList;
    ZQTableCellData m_cellData;
    QString m_currentString;
    QColor m_alternatingColor = QColor::fromRgbF(0.5, 0.5, 0.5, 1);
};
