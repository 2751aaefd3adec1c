/*
 * Reads and writes a bookmark's title, date and page through a private copy of its engine handle.
 * Each access runs as an engine queue task, and no value is cached here. The setters also mark the
 * document as changed if it is still alive, while pageIndex cannot answer without it. Dates pass
 * through a fixed 17-character text that dateText writes and parseDateText checks strictly before
 * use.
 */
#include "navigation/TPDFBookmark.h"

#include "document/TPDFDocument.h"
#include "queues/CTaskQueueManager.h"

#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQPDFBookmark.h"

#include <QTimeZone>

#include <cstdio>
#include <vector>

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// Reads count decimal digits starting at from. The caller must have checked the length, as the
// bounds are not tested here; value is written only on success.
bool digits(const QByteArray& text, qsizetype from, qsizetype count, int* value)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text.at(i);
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

}  // namespace

TPDFBookmark::TPDFBookmark(const VTQPDFBookmark& bookmark)
{
    onEngine([&] { m_bookmark = std::make_unique<VTQPDFBookmark>(bookmark); });
}

TPDFBookmark::~TPDFBookmark()
{
    if (m_bookmark)
        onEngine([this] { m_bookmark.reset(); });
}

// The engine needs the document to resolve the page, so a bookmark whose document is gone or was
// never set gives -1.
int64_t TPDFBookmark::pageIndex() const
{
    auto document = m_document.lock();
    if (!document || !document->document() || !m_bookmark)
        return -1;
    int index = -1;
    onEngine([&] { index = m_bookmark->GetPageIndex(document->document()); });
    return index;
}

std::optional<QString> TPDFBookmark::label() const
{
    if (!m_bookmark)
        return std::nullopt;
    std::optional<QString> title;
    onEngine([&] {
        // The first call only asks for the size, in bytes of UTF-16 including the terminator.
        // "Abc" gives 8: the buffer gets 5 units and 8 / 2 - 1 = 3 of them form the title. A size
        // of 0 means no title, while 2 is an empty one.
        const unsigned long length = m_bookmark->GetTitle(nullptr, 0);
        if (length == 0)
            return;
        std::vector<char16_t> buffer(length / 2 + 1, 0);
        m_bookmark->GetTitle(buffer.data(), static_cast<unsigned long>(buffer.size() * 2));
        const qsizetype units = static_cast<qsizetype>(length / 2) - 1;
        title = units > 0 ? QString(reinterpret_cast<const QChar*>(buffer.data()), units) : QStringLiteral("");
    });
    return title;
}

void TPDFBookmark::setLabel(const std::optional<QString>& label)
{
    if (!m_bookmark)
        return;
    // A local copy, because the engine call takes a non-const pointer; the length passed is in
    // UTF-16 units, not characters.
    QString text = label.value_or(QString());
    onEngine([&] {
        m_bookmark->SetTitle(reinterpret_cast<unsigned short*>(text.data()), static_cast<int>(text.size()));
    });
    if (auto document = m_document.lock())
        document->setIsNewModified(true);
}

QByteArray TPDFBookmark::dateText(const QDateTime& date)
{
    const QDateTime local = date.toTimeZone(QTimeZone::systemTimeZone());
    // Whole minutes, split by magnitude so that the sign appears once: -210 is written as "-0330".
    const int offset = local.offsetFromUtc() / 60;
    const int magnitude = offset < 0 ? -offset : offset;
    const QDate day = local.date();
    const QTime time = local.time();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%c%02d%02d", day.year(), day.month(), day.day(),
                  time.hour(), time.minute(), offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return QByteArray(text);
}

std::optional<QDateTime> TPDFBookmark::parseDateText(const QByteArray& text)
{
    int year, month, day, hour, minute, offsetHours, offsetMinutes;
    // The length is tested first, which keeps the fixed positions below in bounds: 12 date digits,
    // the sign at 12, then four offset digits.
    if (text.size() != 17 || (text.at(12) != '+' && text.at(12) != '-') || !digits(text, 0, 4, &year) ||
        !digits(text, 4, 2, &month) || !digits(text, 6, 2, &day) || !digits(text, 8, 2, &hour) ||
        !digits(text, 10, 2, &minute) || !digits(text, 13, 2, &offsetHours) || !digits(text, 15, 2, &offsetMinutes))
        return std::nullopt;
    const QDate d(year, month, day);
    const QTime t(hour, minute);
    if (!d.isValid() || !t.isValid() || offsetMinutes > 59 || offsetHours > 18)
        return std::nullopt;
    // In seconds, as QTimeZone expects: "+0530" gives (5 * 60 + 30) * 60 = 19800.
    const int offset = (offsetHours * 60 + offsetMinutes) * 60 * (text.at(12) == '-' ? -1 : 1);
    return QDateTime(d, t, QTimeZone(offset)).toTimeZone(QTimeZone::systemTimeZone());
}

std::optional<QDateTime> TPDFBookmark::date() const
{
    if (!m_bookmark)
        return std::nullopt;
    std::optional<std::string> stored;
    onEngine([&] { stored = m_bookmark->GetDate(); });
    if (!stored || stored->empty())
        return std::nullopt;
    return parseDateText(QByteArray::fromStdString(*stored));
}

void TPDFBookmark::setDate(const QDateTime& date)
{
    if (!m_bookmark || !date.isValid())
        return;
    // The text must outlive the task, which passes only a pointer to its characters.
    const QByteArray text = dateText(date);
    onEngine([&] { m_bookmark->SetDate(text.constData()); });
    if (auto document = m_document.lock())
        document->setIsNewModified(true);
}
