/*
 * Streams one file into a tar archive and compresses it on the way, so the whole file is not held
 * in memory. writeTgzArchive builds the 512-byte header, then sends header, contents and closing
 * zeros through one GzipStream, which writes its deflate output to the save file. The header
 * states the size up front, so exactly that many bytes must follow. finish comes last, before the
 * commit, because it writes out what zlib still holds.
 */
#include "document/ZQArchiveWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

#include <cstring>

namespace {
constexpr int kBlock = 512;
constexpr qint64 kChunk = 1 << 20;
// The largest size an ustar header's eleven octal digits hold.
constexpr qint64 kMaxTarSize = (qint64(1) << 33) - 1;

// Fills the field with width - 1 zero-padded octal digits and a NUL: 0644 in a width of 8 becomes
// 0000644.
void putOctal(char* field, int width, qint64 value)
{
    std::snprintf(field, size_t(width), "%0*llo", width - 1, static_cast<unsigned long long>(value));
}

class GzipStream {
public:
    explicit GzipStream(QSaveFile& out) : m_out(out)
    {
        std::memset(&m_z, 0, sizeof m_z);
        // 31: a gzip header and trailer around the deflate stream.
        m_ok = deflateInit2(&m_z, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~GzipStream() { deflateEnd(&m_z); }

    bool write(const char* data, qint64 size) { return pump(data, size, Z_NO_FLUSH); }
    bool finish() { return pump(nullptr, 0, Z_FINISH); }

private:
    bool pump(const char* data, qint64 size, int flush)
    {
        if (!m_ok)
            return false;
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        m_z.avail_in = uInt(size);
        char buffer[64 * 1024];
        int status = Z_OK;
        // A full output buffer means deflate may hold more, so it is called again; finishing goes
        // on until the stream end is reported. Z_BUF_ERROR only says that no progress was
        // possible, as with zero bytes of padding, and does not count as failure.
        do {
            m_z.next_out = reinterpret_cast<Bytef*>(buffer);
            m_z.avail_out = sizeof buffer;
            status = deflate(&m_z, flush);
            if (status == Z_STREAM_ERROR)
                return m_ok = false;
            const qint64 produced = qint64(sizeof buffer - m_z.avail_out);
            if (produced > 0 && m_out.write(buffer, produced) != produced)
                return m_ok = false;
        } while (m_z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        return true;
    }

    QSaveFile& m_out;
    z_stream m_z;
    bool m_ok = false;
};
}  // namespace

bool writeTgzArchive(const QString& sourceFile, const QString& target, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly))
        return fail(source.errorString());
    const QByteArray name = QFileInfo(sourceFile).fileName().toUtf8();
    // Counted in UTF-8 bytes, not characters; 99 leaves room for a NUL in the 100-byte name field.
    if (name.isEmpty() || name.size() > 99)
        return fail(QStringLiteral("The file name is too long for the archive."));
    const qint64 size = source.size();
    if (size < 0 || size > kMaxTarSize)
        return fail(QStringLiteral("The file is too large for the archive."));

    char header[kBlock] = {};
    std::memcpy(header, name.constData(), size_t(name.size()));
    putOctal(header + 100, 8, 0644);
    putOctal(header + 108, 8, 0);
    putOctal(header + 116, 8, 0);
    putOctal(header + 124, 12, size);
    putOctal(header + 136, 12, QFileInfo(sourceFile).lastModified().toSecsSinceEpoch());
    header[156] = '0';
    std::memcpy(header + 257, "ustar", 6);
    std::memcpy(header + 263, "00", 2);
    // The checksum is summed with its own field taken as eight spaces.
    std::memset(header + 148, ' ', 8);
    unsigned checksum = 0;
    for (unsigned char c : header)
        checksum += c;
    std::snprintf(header + 148, 8, "%06o", checksum);

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    GzipStream gzip(out);
    bool ok = gzip.write(header, kBlock);
    qint64 copied = 0;
    while (ok && copied < size) {
        const QByteArray chunk = source.read(std::min(kChunk, size - copied));
        // The file shrank or the read failed, so the size already in the header cannot be met.
        if (chunk.isEmpty())
            ok = false;
        else
            ok = gzip.write(chunk.constData(), chunk.size());
        copied += chunk.size();
    }
    // The data padded to whole blocks, then the two empty blocks that end an archive.
    const char zeros[kBlock * 2] = {};
    // A size of 1000 fills 488 bytes of its last block, so 24 are added; for 1024 the outer
    // remainder turns 512 into 0.
    const qint64 padding = (kBlock - size % kBlock) % kBlock;
    ok = ok && gzip.write(zeros, padding) && gzip.write(zeros, kBlock * 2) && gzip.finish();
    if (!ok || !out.commit())
        return fail(QStringLiteral("The archive could not be written."));
    return true;
}
