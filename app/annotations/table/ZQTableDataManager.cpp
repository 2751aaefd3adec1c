/*
 * Turns a table's cells into XML text and back. Writing is one pass over the rows that keeps no
 * state. Reading is a token loop that gathers character data in one string, moves it into the
 * current cell when a text element closes, the cell into the current row when a column closes, and
 * the row into the list when the row closes. Those half-built pieces are members, and the
 * alternation flag and colour start from the members' initial values, so a manager serves one
 * read. Colours, numbers and flags go through the static helpers in both directions.
 */
#include "annotations/table/ZQTableDataManager.h"

#include <QFontDatabase>
#include <QStringList>
#include <QXmlStreamReader>

QFont ZQTableCellData::defaultFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(10);
    return font;
}

namespace {

// Whether XML 1.0 allows the character in a document.
bool isXmlCharacter(char32_t c)
{
    // The gaps shut out the other control characters, the surrogates D800 to DFFF, and FFFE and
    // FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Character data with the three markup characters escaped; a carriage return as a reference,
// which a reader would otherwise turn into a line feed.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Going by code points joins a surrogate pair into one character, so an emoji passes the test
    // above; its two halves taken singly would both be dropped.
    for (char32_t c : text.toUcs4()) {
        if (!isXmlCharacter(c))
            continue;
        switch (c) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        // XML forbids the sequence "]]>" in character data, so the closing bracket is escaped too.
        case '>': out += QLatin1String("&gt;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        default: out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

}  // namespace

QString ZQTableDataManager::stringFromColor(const QColor& color)
{
    float r = 0, g = 0, b = 0, a = 0;
    // A colour held in another model, such as HSV, is converted first. Opaque red gives
    // "1.000000,0.000000,0.000000,1.000000".
    color.toRgb().getRgbF(&r, &g, &b, &a);
    const auto number = [](float v) { return QString::fromLatin1(QByteArray::number(double(v), 'f', 6)); };
    return number(r) + QLatin1Char(',') + number(g) + QLatin1Char(',') + number(b) + QLatin1Char(',') + number(a);
}

// Finds the longest prefix that is a number and converts only that, so trailing text does no harm:
// " 0.5abc" gives 0.5.
double ZQTableDataManager::leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool digits = false;
    // isDigit also accepts the digits of other scripts, which the Latin-1 conversion below could
    // not carry; the limit of 128 keeps to 0-9.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // The exponent counts only if a digit follows it. "2e3x" reads 2000, while for "2e+" the end
    // stays before the "e" and the result is 2.
    qsizetype end = i;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        const qsizetype exponent = j;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        if (j > exponent)
            end = j;
    }
    // QByteArray reads numbers in the C locale, whatever LC_NUMERIC says.
    bool ok = false;
    const double value = text.mid(start, end - start).toLatin1().toDouble(&ok);
    // A number too large for a double, such as "1e999", fails to convert and reads 0.
    return ok ? value : 0;
}

// The first character after the zeros decides: "007" is true by its 7, but "0.5" is false because
// the point stops the scan.
bool ZQTableDataManager::leadingTruth(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    while (i < text.size() && text[i] == QLatin1Char('0'))
        ++i;
    if (i >= text.size())
        return false;
    const char c = text[i].toLatin1();
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

QColor ZQTableDataManager::colorFromString(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    double components[4] = {0, 0, 0, 1};
    // Parts after the fourth are ignored. "1,0.5" gives red 1, green 0.5, blue 0 and alpha 1, but
    // "1,0,0," has an empty fourth part, which reads as alpha 0.
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        components[i] = leadingNumber(parts[i]);
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(unit(components[0])), float(unit(components[1])), float(unit(components[2])),
                            float(unit(components[3])));
}

QString ZQTableDataManager::writeFormDataToString(const ZQTableCellDictionary& dictionary) const
{
    QString out;
    out += QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
    out += QLatin1String("<celllist version=\"2.0\">\n");
    // The flag is reduced to 1 or 0 whatever true or false text the dictionary holds. The tab
    // before the closing tag becomes part of the element's text; the reader copes because it looks
    // only at the leading characters.
    out += QLatin1String("\t<isAlternating>") + QString::number(leadingTruth(dictionary.isAlternating) ? 1 : 0) +
           QLatin1String("\t</isAlternating>\n");
    out += QLatin1String("\t<alternatingColor>") + stringFromColor(dictionary.alternatingColor) +
           QLatin1String("\t</alternatingColor>\n");
    for (const ZQTableRow& row : dictionary.cellList) {
        out += QLatin1String("\t<row>\n");
        for (const auto& cell : row) {
            out += QLatin1String("\t\t<column>\n");
            // A null cell is written as an empty one, so the cells after it keep their columns.
            out += QLatin1String("\t\t\t<string>") + escaped(cell ? cell->string : QString()) +
                   QLatin1String("</string>\n");
            if (cell && cell->backgroundColor)
                out += QLatin1String("\t\t\t<backgroundColor>") + stringFromColor(*cell->backgroundColor) +
                       QLatin1String("</backgroundColor>\n");
            out += QLatin1String("\t\t</column>\n");
        }
        out += QLatin1String("\t</row>\n");
    }
    out += QLatin1String("</celllist>");
    return out;
}

ZQTableCellDictionary ZQTableDataManager::readCellData(const QString& text)
{
    // The start of one of these elements clears the gathered text. The font, text colour and
    // alignment elements are in the list for that alone: nothing is stored when they close.
    static const QStringList textElements = {"string",        "fontName",      "fontSize",        "textColor",
                                             "textAlignment", "isAlternating", "alternatingColor", "backgroundColor"};
    ZQTableCellDictionary result;
    m_cellList.clear();
    QXmlStreamReader reader(text.toUtf8());
    reader.setNamespaceProcessing(false);
    int cells = 0;
    // Tokens are handled as they come, with no check of nesting.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = reader.name();
            if (name == QLatin1String("celllist"))
                m_cellList.clear();
            else if (name == QLatin1String("row"))
                m_rowList.clear();
            else if (name == QLatin1String("column"))
                m_cellData = ZQTableCellData();
            else if (textElements.contains(name))
                m_currentString.clear();
        } else if (token == QXmlStreamReader::Characters) {
            // Appended, not assigned, since a comment or a CDATA section splits one element's text
            // into several tokens. The indentation between elements lands here too and is cleared
            // when the next text element starts.
            m_currentString += reader.text();
        } else if (token == QXmlStreamReader::EndElement) {
            const QStringView name = reader.name();
            if (name == QLatin1String("row")) {
                m_cellList.push_back(m_rowList);
                m_rowList.clear();
            } else if (name == QLatin1String("column")) {
                // The cell numbered 100001 ends the whole loop. Its row is not yet closed, so that
                // row is dropped and the rows before it are returned with the error.
                if (++cells > kMaxCells) {
                    result.error = QStringLiteral("The table has more than %1 cells").arg(kMaxCells);
                    break;
                }
                // Each cell gets an object of its own, because m_cellData is reset for the next
                // column. Only the text and background are copied; the rest keeps its defaults.
                auto cell = std::make_shared<ZQTableCellData>();
                cell->string = m_cellData.string;
                cell->backgroundColor = m_cellData.backgroundColor;
                m_rowList.push_back(cell);
            } else if (name == QLatin1String("string")) {
                m_cellData.string = m_currentString;
            } else if (name == QLatin1String("isAlternating")) {
                m_isAlternating = leadingTruth(m_currentString);
            } else if (name == QLatin1String("alternatingColor")) {
                m_alternatingColor = colorFromString(m_currentString);
            } else if (name == QLatin1String("backgroundColor")) {
                m_cellData.backgroundColor = colorFromString(m_currentString);
            }
        }
    }
    // Text that ends before the root element closes counts as an error too, and the rows gathered
    // so far are still returned below.
    if (reader.hasError())
        result.error = QStringLiteral("The table's cell list is damaged at line %1, column %2: %3")
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber())
                           .arg(reader.errorString());
    result.cellList = m_cellList;
    result.isAlternating = m_isAlternating ? QStringLiteral("1") : QStringLiteral("0");
    result.alternatingColor = m_alternatingColor;
    return result;
}
