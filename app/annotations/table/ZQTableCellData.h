#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// A cell of a table by row (0 the top row) and column (0 the left one); negative for none.
struct ZQCell {
    int64_t row = -1;
    int64_t column = -1;
    bool isNone() const { return row < 0 || column < 0; }
    bool operator==(const ZQCell&) const = default;
};

// One cell of a table: its text and how it is shown. Only the text and the background travel in
// the file; the font, the text colour and the alignment live as long as the table object.
struct ZQTableCellData {
    QString string;
    std::optional<QColor> backgroundColor;
    QFont font = defaultFont();
    QColor textColor = QColor::fromRgbF(0, 0, 0, 1);
    // The kit's alignment: 0 left, 1 right, 2 centre, 3 justified, 4 natural.
    int64_t textAlignment = 2;

    // The system font at 10 points.
    static QFont defaultFont();

    // Heights measured for the text in the font, by width: a column drag measures every cell at
    // every step, over widths it has mostly had before.
    struct Measured {
        QString string;
        QFont font;
        QHash<double, double> heights;
    };
    mutable Measured measured;
    std::shared_ptr<ZQTableCellData> copy() const { return std::make_shared<ZQTableCellData>(*this); }
};

using ZQTableRow = std::vector<std::shared_ptr<ZQTableCellData>>;
using ZQTableRows = std::vector<ZQTableRow>;
