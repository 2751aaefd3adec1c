/*
 * Turns brush structures into the little-endian byte stream of a brush file and back, and saves
 * such bytes to disk. encodeBrushFile appends everything to one growing array. decodeBrushFile
 * walks the bytes with a Cursor whose position readRecord and readOptionalText share, so the order
 * of their calls is the file layout itself. A read that does not fit returns false, which
 * decodeBrushFile turns into nullopt.
 */
#include "brush/BrushFile.h"

#include <QSaveFile>
#include <QtEndian>

#include <cstring>

namespace zqdraw {

namespace {

void putInt32(QByteArray& out, int32_t value)
{
    char bytes[4];
    qToLittleEndian<int32_t>(value, bytes);
    out.append(bytes, 4);
}

void putText(QByteArray& out, const QByteArray& text)
{
    putInt32(out, int32_t(text.size()));
    out.append(text);
}

class Cursor {
public:
    explicit Cursor(const QByteArray& bytes) : m_bytes(bytes) {}
    qsizetype left() const { return m_bytes.size() - m_at; }
    bool atEnd() const { return left() == 0; }
    bool int32(int32_t& value)
    {
        if (left() < 4)
            return false;
        // Advances only after a successful read, so a failed call leaves the position where it
        // was.
        value = qFromLittleEndian<int32_t>(m_bytes.constData() + m_at);
        m_at += 4;
        return true;
    }
    bool take(qsizetype count, QByteArray& out)
    {
        // Comparing with left() instead of adding count to m_at cannot overflow. Negative lengths
        // are refused here, which lets text() pass on a length from the file unchecked.
        if (count < 0 || count > left())
            return false;
        out = m_bytes.mid(m_at, count);
        m_at += count;
        return true;
    }
    bool take(qsizetype count, char* out)
    {
        if (count < 0 || count > left())
            return false;
        std::memcpy(out, m_bytes.constData() + m_at, size_t(count));
        m_at += count;
        return true;
    }
    bool text(QByteArray& out)
    {
        int32_t length = 0;
        return int32(length) && take(length, out);
    }

private:
    // Only a reference is kept, so the byte array must outlive the cursor.
    const QByteArray& m_bytes;
    qsizetype m_at = 0;
};

bool readRecord(Cursor& in, BrushRecord& record)
{
    int32_t nameLength = 0;
    if (!in.int32(record.id) || !in.int32(nameLength))
        return false;
    if (nameLength < 0 || nameLength > kBrushRecordNameMax || !in.take(nameLength, record.name))
        return false;
    if (!in.int32(record.type) || !in.take(16, record.value.data()))
        return false;
    // A raster carries no length of its own; its size is the product of three numbers in the value
    // bytes. For 4 x 2 x 3 with 24 bytes left, 2 <= 24 / 4 and 3 <= 24 / 8 pass; with 23 bytes
    // left, 23 / 8 is 2 and the depth 3 is refused.
    if (record.type == kBrushTypeRaster) {
        const int64_t width = qFromLittleEndian<int32_t>(record.value.data());
        const int64_t height = qFromLittleEndian<int32_t>(record.value.data() + 4);
        const int64_t depth = qFromLittleEndian<int32_t>(record.value.data() + 8);
        if (width < 0 || height < 0 || depth < 0)
            return false;
        // Each factor is below 2^31, so the check against the bytes left cannot overflow.
        if (width != 0 && height != 0 && depth != 0
            && (height > in.left() / width || depth > in.left() / (width * height)))
            return false;
        return in.take(width * height * depth, record.payload);
    }
    if (record.type == kBrushTypeText)
        return in.text(record.payload);
    return true;
}

// A name, creator name or creation time after a terminator: absent at the end of the file.
bool readOptionalText(Cursor& in, std::optional<QByteArray>& out)
{
    if (in.atEnd())
        return true;
    QByteArray text;
    if (!in.text(text))
        return false;
    // An empty text counts as absent, so the optional stays unset.
    if (!text.isEmpty())
        out = text;
    return true;
}

}  // namespace

QByteArray encodeBrushFile(int32_t version, const std::vector<BrushFileBrush>& brushes)
{
    QByteArray out;
    putInt32(out, version);
    putInt32(out, kBrushFileFormat);
    putInt32(out, int32_t(brushes.size()));
    for (const BrushFileBrush& brush : brushes) {
        putText(out, brush.name);
        for (const BrushRecord& record : brush.records) {
            putInt32(out, record.id);
            // The name is cut before putText measures it, so the stored length matches the cut
            // name and stays within what readRecord accepts.
            putText(out, record.name.left(kBrushRecordNameMax));
            putInt32(out, record.type);
            out.append(record.value.data(), 16);
            // Text gets a length prefix, raster bytes do not. The payload size of a raster must
            // therefore equal width * height * depth in its value bytes.
            if (record.type == kBrushTypeText)
                putText(out, record.payload);
            else if (record.type == kBrushTypeRaster)
                out.append(record.payload);
        }
        // Read as a record, the 28 zeros are ID 0, name length 0, type 0 and 16 value bytes: 4 + 4
        // + 4 + 16. ID 0 ends the list, so no real parameter may use it.
        out.append(QByteArray(28, '\0'));
        if (brush.creatorName)
            putText(out, *brush.creatorName);
        if (brush.creatTime)
            putText(out, *brush.creatTime);
    }
    return out;
}

std::optional<BrushFileContent> decodeBrushFile(const QByteArray& bytes, int32_t* version)
{
    Cursor in(bytes);
    BrushFileContent content;
    int32_t format = 0;
    int32_t count = 0;
    if (!in.int32(content.version) || !in.int32(format) || !in.int32(count))
        return std::nullopt;
    // Set before the brushes are read, so the caller learns the version even when a later brush is
    // damaged.
    if (version)
        *version = content.version;
    for (int32_t i = 0; i < count && !in.atEnd(); ++i) {
        BrushFileBrush brush;
        if (!in.text(brush.name))
            return std::nullopt;
        for (;;) {
            BrushRecord record;
            if (!readRecord(in, record))
                return std::nullopt;
            if (record.id == 0)
                break;
            brush.records.push_back(std::move(record));
        }
        if (!readOptionalText(in, brush.creatorName) || !readOptionalText(in, brush.creatTime))
            return std::nullopt;
        content.brushes.push_back(std::move(brush));
    }
    return content;
}

bool writeBrushFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A write cut short by a full disk can still count as written; the error state tells.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace zqdraw
