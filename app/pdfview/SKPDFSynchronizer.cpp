/*
 * Answers two questions for a PDF made by TeX: which source line lies under a point, and where on
 * which page a source line was set. Each request goes to the work queue, where
 * loadSyncFileIfNeeded refreshes the tables and m_isPdfsync then picks the search, over pdfsync
 * records or through the SyncTeX parser. The tables and the parser handle have no lock and rely on
 * that queue, while the file names and the date sit behind m_stateLock. Results hop to the main
 * queue together with the shared state.
 */
#include "pdfview/SKPDFSynchronizer.h"

#include "document/TPDFDocument.h"
#include "platform/MainQueue.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include <synctex_parser.h>

namespace {

// canonicalFilePath follows symbolic links but returns an empty string for a file that does not
// exist, so such a path is only cleaned: /doc/./a/../b.tex becomes /doc/b.tex.
QString standardized(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return QDir::cleanPath(resolved.isEmpty() ? path : resolved);
}

QString key(const QString& path) { return path.toLower(); }

// A hand-written reader over one line-oriented text: no pattern matching of file text.
class Scanner {
public:
    // Only a reference to the text is kept, so the string must outlive the scanner; a temporary
    // would leave it dangling.
    explicit Scanner(const QString& text) : m_text(text) {}
    bool atEnd() const { return m_at >= m_text.size(); }
    void skipBlanks()
    {
        while (!atEnd() && (m_text[m_at] == QLatin1Char(' ') || m_text[m_at] == QLatin1Char('\t')))
            ++m_at;
    }
    void skipLineBreaks()
    {
        while (!atEnd() && (m_text[m_at] == QLatin1Char('\n') || m_text[m_at] == QLatin1Char('\r')))
            ++m_at;
    }
    // The rest of the line, the line break left in place.
    QString restOfLine()
    {
        const qsizetype start = m_at;
        while (!atEnd() && m_text[m_at] != QLatin1Char('\n') && m_text[m_at] != QLatin1Char('\r'))
            ++m_at;
        return m_text.mid(start, m_at - start);
    }
    bool atLineBreak() const { return !atEnd() && (m_text[m_at] == QLatin1Char('\n') || m_text[m_at] == QLatin1Char('\r')); }
    // The next character after blanks, taken.
    bool scanCharacter(QChar& c)
    {
        skipBlanks();
        if (atEnd())
            return false;
        c = m_text[m_at++];
        return true;
    }
    bool peekCharacter(QChar& c)
    {
        skipBlanks();
        if (atEnd())
            return false;
        c = m_text[m_at];
        return true;
    }
    bool scanWord(const QString& word)
    {
        skipBlanks();
        if (m_text.mid(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }
    // On failure only the blanks have been skipped, so the caller can still read the rest of the
    // line. At most 18 digits are taken, which fit in 64 bits; a longer run is cut there and its
    // remaining digits stay unread.
    bool scanInteger(int64_t& value)
    {
        skipBlanks();
        qsizetype end = m_at;
        if (end < m_text.size() && (m_text[end] == QLatin1Char('-') || m_text[end] == QLatin1Char('+')))
            ++end;
        const qsizetype digits = end;
        while (end < m_text.size() && m_text[end].isDigit() && end - digits < 18)
            ++end;
        if (end == digits)
            return false;
        bool ok = false;
        value = m_text.mid(m_at, end - m_at).toLongLong(&ok);
        if (!ok)
            return false;
        m_at = end;
        return true;
    }
    bool scanDouble(double& value)
    {
        skipBlanks();
        qsizetype end = m_at;
        if (end < m_text.size() && (m_text[end] == QLatin1Char('-') || m_text[end] == QLatin1Char('+')))
            ++end;
        bool digits = false;
        while (end < m_text.size() && (m_text[end].isDigit() || m_text[end] == QLatin1Char('.')) && end - m_at < 40) {
            digits = digits || m_text[end].isDigit();
            ++end;
        }
        if (!digits)
            return false;
        bool ok = false;
        value = m_text.mid(m_at, end - m_at).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return false;
        m_at = end;
        return true;
    }

private:
    const QString& m_text;
    qsizetype m_at = 0;
};

}  // namespace

const QStringList& SKPDFSynchronizer::texExtensions()
{
    static const QStringList extensions = {"tex", "ltx", "latex", "ctx", "lyx", "rnw"};
    return extensions;
}

SKPDFSynchronizer::SKPDFSynchronizer() : m_lockQueue(QStringLiteral("org.orlopdf.synchronizer.lock")) {}

// terminate comes first, so blocks still waiting see the cleared flag and return early. The work
// queue goes before the parser handle is freed, because its blocks query m_scanner.
SKPDFSynchronizer::~SKPDFSynchronizer()
{
    terminate();
    m_queue.reset();
    if (m_scanner)
        synctex_scanner_free(m_scanner);
}

orlo::DispatchQueue& SKPDFSynchronizer::queue()
{
    if (!m_queue)
        m_queue = std::make_unique<orlo::DispatchQueue>(QStringLiteral("org.orlopdf.synchronizer.queue"));
    return *m_queue;
}

QString SKPDFSynchronizer::fileName() const
{
    std::lock_guard lock(m_stateLock);
    return m_fileName;
}

void SKPDFSynchronizer::setFileName(const QString& path)
{
    std::lock_guard lock(m_stateLock);
    m_fileName = standardized(path);
}

void SKPDFSynchronizer::setDelegate(const std::shared_ptr<SKPDFSynchronizerDelegate>& delegate)
{
    std::lock_guard lock(m_shared->lock);
    m_shared->delegate = delegate;
}

QString SKPDFSynchronizer::syncFileName() const
{
    std::lock_guard lock(m_stateLock);
    return m_syncFileName;
}

QDateTime SKPDFSynchronizer::lastModDate() const
{
    std::lock_guard lock(m_stateLock);
    return m_lastModDate;
}

void SKPDFSynchronizer::setSyncFileName(const QString& path)
{
    // The name and its date are recorded together, in order, on the lock queue.
    m_lockQueue.sync([this, path] {
        std::lock_guard lock(m_stateLock);
        m_syncFileName = path;
        const QFileInfo info(path);
        m_lastModDate = info.exists() ? info.lastModified() : QDateTime();
    });
}

// One way: nothing here sets the flag back to 1, so a terminated synchroniser answers no further
// request. Dropping the delegate as well stops results that are already posted but not yet
// delivered.
void SKPDFSynchronizer::terminate()
{
    {
        std::lock_guard lock(m_shared->lock);
        m_shared->delegate.reset();
    }
    int32_t running = 1;
    m_shared->running.compare_exchange_strong(running, 0, std::memory_order_seq_cst);
}

void SKPDFSynchronizer::drain()
{
    if (m_queue)
        m_queue->drain();
}

// --- source files ---

QString SKPDFSynchronizer::sourceFileForFileName(const QString& name, bool isTeX, bool removeQuotes) const
{
    // Relative names are taken from the PDF's folder, not the working directory: with
    // /doc/paper.pdf, chap1 becomes /doc/chap1 and, if isTeX is set and only chap1.tex exists,
    // /doc/chap1.tex.
    QString path = name;
    if (removeQuotes && path.size() > 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    if (!QFileInfo(path).isAbsolute())
        path = QFileInfo(fileName()).absolutePath() + QLatin1Char('/') + path;
    // An unlisted suffix is no obstacle: chap.one is tried as chap.one.tex. If no candidate exists
    // the path stays as it was.
    if (isTeX && !QFileInfo::exists(path) && !texExtensions().contains(QFileInfo(path).suffix().toLower())) {
        for (const QString& extension : texExtensions()) {
            const QString tried = path + QLatin1Char('.') + extension;
            if (QFileInfo::exists(tried)) {
                path = tried;
                break;
            }
        }
    }
    return standardized(path);
}

// The result may not exist: /doc/paper.pdf gives /doc/paper.tex when no candidate is found.
// completeBaseName drops just the last suffix, so a.b.pdf looks for a.b.tex.
QString SKPDFSynchronizer::defaultSourceFile() const
{
    const QFileInfo pdf(fileName());
    const QString stem = pdf.absolutePath() + QLatin1Char('/') + pdf.completeBaseName();
    for (const QString& extension : texExtensions()) {
        const QString tried = stem + QLatin1Char('.') + extension;
        if (QFileInfo::exists(tried))
            return tried;
    }
    return stem + QLatin1Char('.') + texExtensions().front();
}

// Zero stands for an unknown count. If the PDF cannot be opened it stays zero, the next load tries
// again, and loadPdfsyncFile falls back on its limit of one new page per record.
uint64_t SKPDFSynchronizer::pageBound()
{
    if (m_pageCount == 0) {
        // Read once: a pdfsync file may not make more pages than the PDF has.
        if (const auto document = TPDFDocument::createWithURL(fileName()))
            m_pageCount = document->pageCount();
    }
    return m_pageCount;
}

// --- pdfsync ---

bool SKPDFSynchronizer::loadPdfsyncFile(const QString& path)
{
    // The old tables go before anything can fail, so a failed load leaves no records of an earlier
    // file. The text must open with a job name line and a version line; one-letter records follow.
    m_pages.clear();
    m_lines.clear();
    setSyncFileName(path);
    m_isPdfsync = true;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    if (text.isEmpty())
        return false;
    Scanner scanner(text);
    const QString jobName = scanner.restOfLine();
    if (!scanner.atLineBreak())
        return false;
    scanner.skipLineBreaks();
    std::vector<QString> files;
    QString current = sourceFileForFileName(jobName.trimmed(), true, true);
    files.push_back(current);
    m_lines[key(current)];

    int64_t version = 0;
    if (!scanner.scanWord(QStringLiteral("version")) || !scanner.scanInteger(version))
        return false;
    scanner.skipLineBreaks();

    const uint64_t bound = pageBound();
    std::map<int64_t, std::shared_ptr<SKPDFSyncRecord>> records;
    // Line and point records may come in either order: the first to mention an index creates the
    // record and the other fills in the rest. So l 7 42 and p 7 with its coordinates describe one
    // object, shared by m_lines and m_pages.
    const auto recordFor = [&](int64_t index) {
        auto& record = records[index];
        if (!record)
            record = std::make_shared<SKPDFSyncRecord>(index);
        return record;
    };
    QChar kind;
    while (shouldKeepRunning() && scanner.scanCharacter(kind)) {
        if (kind == QLatin1Char('(')) {
            current = sourceFileForFileName(scanner.restOfLine().trimmed(), true, true);
            files.push_back(current);
            m_lines[key(current)];
        } else if (kind == QLatin1Char(')')) {
            if (!files.empty())
                files.pop_back();
            current = files.empty() ? QString() : files.back();
        } else if (kind == QLatin1Char('l')) {
            int64_t index = 0, line = 0, column = 0;
            if (scanner.scanInteger(index) && scanner.scanInteger(line)) {
                scanner.scanInteger(column);
                auto record = recordFor(index);
                record->file = current;
                record->line = line;
                m_lines[key(current)].push_back(record);
            }
        } else if (kind == QLatin1Char('p')) {
            QChar marker;
            if (scanner.peekCharacter(marker) && (marker == QLatin1Char('*') || marker == QLatin1Char('+')))
                scanner.scanCharacter(marker);
            int64_t index = 0;
            double x = 0, y = 0;
            if (scanner.scanInteger(index) && scanner.scanDouble(x) && scanner.scanDouble(y)) {
                auto record = recordFor(index);
                // Coordinates are in TeX's scaled points, 65536 to the point, so 6553600 becomes
                // 100.
                record->point = QPointF(x / 65536, y / 65536);
                // Before any page the record has no page.
                if (m_pages.empty()) {
                    record->pageIndex = kNotFound;
                } else {
                    record->pageIndex = m_pages.size() - 1;
                    m_pages.back().push_back(record);
                }
            }
        } else if (kind == QLatin1Char('s')) {
            int64_t page = 0;
            if (!scanner.scanInteger(page))
                page = int64_t(m_pages.size()) + 1;
            const uint64_t wanted = page < 0 ? 0 : uint64_t(page);
            // With a bound of 10, a record asking for page 5000 creates pages up to 10; without a
            // bound, each record adds at most one page. Pages are only appended, so a repeated or
            // lower number changes nothing.
            const uint64_t limited = bound > 0 ? std::min(wanted, bound) : std::min<uint64_t>(wanted, m_pages.size() + 1);
            while (m_pages.size() < limited)
                m_pages.emplace_back();
        }
        scanner.restOfLine();
        scanner.skipLineBreaks();
    }
    // pdfsyncFindPage stops at the first record past its line, so it needs ascending lines. A
    // stable sort keeps file order among records of one line.
    for (auto it = m_lines.begin(); it != m_lines.end(); ++it)
        std::stable_sort(it->begin(), it->end(), [](const auto& a, const auto& b) { return a->line < b->line; });
    // y grows upwards here, so descending y and then ascending x is reading order: top to bottom,
    // left to right. pdfsyncFindFileLine relies on it when it stops early.
    for (auto& page : m_pages)
        std::stable_sort(page.begin(), page.end(), [](const auto& a, const auto& b) {
            return a->y() != b->y() ? a->y() > b->y() : a->x() < b->x();
        });
    return shouldKeepRunning();
}

// The pointer leads into m_lines and is valid only until the next load clears the table.
const std::vector<std::shared_ptr<SKPDFSyncRecord>>* SKPDFSynchronizer::linesForFile(const QString& file) const
{
    const auto it = m_lines.constFind(key(file));
    return it == m_lines.constEnd() ? nullptr : &*it;
}

bool SKPDFSynchronizer::pdfsyncFindFileLine(int64_t& line, QString& file, const QPointF& point, const QRectF& rect,
                                            uint64_t pageIndex) const
{
    if (pageIndex >= m_pages.size()) {
        qWarning().noquote() << "PDFSync was unable to find file and line.";
        return false;
    }
    std::shared_ptr<SKPDFSyncRecord> before, after, inside;
    double nearest = 0;
    // With y growing upwards, QRectF's top is the lower edge and its bottom the upper one; hence
    // the names minY and maxY.
    const double minX = rect.left(), maxX = rect.right(), minY = rect.top(), maxY = rect.bottom();
    for (const auto& record : m_pages[pageIndex]) {
        if (record->line == 0)
            continue;
        const QPointF p = record->point;
        // Walking in reading order, before ends as the last record above or left of the rectangle,
        // and after is the first one below or right of it, where the walk ends.
        if (p.y() > maxY) {
            before = record;
        } else if (p.y() < minY) {
            after = record;
            break;
        } else if (p.x() < minX) {
            before = record;
        } else if (p.x() > maxX) {
            after = record;
            break;
        } else {
            const double distance = std::abs(p.x() - point.x());
            if (!inside || distance <= nearest) {
                inside = record;
                nearest = distance;
            }
        }
    }
    std::shared_ptr<SKPDFSyncRecord> winner = inside;
    // No record lies inside, so the vertically nearer neighbour wins: with the point at y 500,
    // before at 520 and after at 490, the distances are 20 and 10 and after is chosen. Equal
    // distances are settled by x, and a full tie goes to before.
    if (!winner && before && after) {
        const double dBefore = before->y() - point.y(), dAfter = point.y() - after->y();
        if (dBefore != dAfter)
            winner = dBefore < dAfter ? before : after;
        else {
            const double dxBefore = before->x() - point.x(), dxAfter = point.x() - after->x();
            winner = dxAfter < dxBefore ? after : before;
        }
    } else if (!winner) {
        winner = before ? before : after;
    }
    if (!winner) {
        qWarning().noquote() << "PDFSync was unable to find file and line.";
        return false;
    }
    line = winner->line;
    file = winner->file;
    return true;
}

bool SKPDFSynchronizer::pdfsyncFindPage(uint64_t& pageIndex, QPointF& point, int64_t line, const QString& file) const
{
    const auto* records = linesForFile(file);
    std::shared_ptr<SKPDFSyncRecord> before, after, winner;
    if (records) {
        for (const auto& record : *records) {
            if (record->pageIndex == kNotFound)
                continue;
            if (record->line < line) {
                before = record;
            } else if (record->line == line) {
                winner = record;
                break;
            } else {
                after = record;
                break;
            }
        }
    }
    if (!winner && before && after)
        winner = (after->line - line) < (line - before->line) ? after : before;
    else if (!winner)
        winner = before ? before : after;
    if (!winner) {
        qWarning().noquote() << "PDFSync was unable to find location and page.";
        return false;
    }
    pageIndex = winner->pageIndex;
    point = winner->point;
    return true;
}

// --- SyncTeX ---

bool SKPDFSynchronizer::loadSynctexFileForFile(const QString& pdfPath)
{
    if (m_scanner) {
        synctex_scanner_free(m_scanner);
        m_scanner = nullptr;
    }
    m_scanner = synctex_scanner_new_with_output_file(pdfPath.toUtf8().constData(), nullptr, 1);
    if (!m_scanner)
        return false;
    const char* found = synctex_scanner_get_synctex(m_scanner);
    setSyncFileName(sourceFileForFileName(QString::fromUtf8(found ? found : ""), false, false));
    m_filenames.clear();
    for (synctex_node_p node = synctex_scanner_input(m_scanner); node; node = synctex_node_next(node)) {
        const char* name = synctex_scanner_get_name(m_scanner, synctex_node_tag(node));
        // Keyed by the resolved path, but the value keeps the parser's own spelling, because
        // synctex_display_query has to be given the name as the SyncTeX data has it.
        if (name)
            m_filenames.insert(key(sourceFileForFileName(QString::fromUtf8(name), true, false)), std::string(name));
    }
    m_isPdfsync = false;
    return shouldKeepRunning();
}

bool SKPDFSynchronizer::synctexFindFileLine(int64_t& line, QString& file, const QPointF& point, const QRectF& pageBounds,
                                            uint64_t pageIndex) const
{
    // SyncTeX counts pages from 1 and measures y down from the top, so on a page whose upper edge
    // is 792 a point at y 700 is asked for as 92. The int limit keeps pageIndex + 1 from
    // overflowing.
    if (m_scanner && pageIndex < uint64_t(std::numeric_limits<int>::max()) &&
        synctex_edit_query(m_scanner, int(pageIndex + 1), float(point.x()), float(pageBounds.bottom() - point.y())) > 0) {
        for (synctex_node_p node = synctex_scanner_next_result(m_scanner); node;
             node = synctex_scanner_next_result(m_scanner)) {
            const char* name = synctex_scanner_get_name(m_scanner, synctex_node_tag(node));
            if (!name)
                continue;
            // The parser counts lines from 1 and the result from 0: 12 becomes 11, and 0 stays 0
            // instead of going negative.
            line = std::max(synctex_node_line(node) - 1, 0);
            file = sourceFileForFileName(QString::fromUtf8(name), true, false);
            return true;
        }
    }
    qWarning().noquote() << "SyncTeX was unable to find file and line.";
    return false;
}

bool SKPDFSynchronizer::synctexFindPage(uint64_t& pageIndex, QPointF& point, int64_t line, const QString& file) const
{
    std::string name;
    // Tries the path as given, then its standardized form, then a known input with the same last
    // component, which helps when the folder differs. If all fail, the bare file name goes to the
    // parser. Hash order is unspecified, so same-named files in several folders are not told
    // apart.
    auto it = m_filenames.constFind(key(file));
    if (it == m_filenames.constEnd())
        it = m_filenames.constFind(key(standardized(file)));
    if (it != m_filenames.constEnd()) {
        name = *it;
    } else {
        const QString last = QFileInfo(file).fileName();
        for (auto walk = m_filenames.constBegin(); walk != m_filenames.constEnd(); ++walk)
            if (QFileInfo(walk.key()).fileName().compare(last, Qt::CaseInsensitive) == 0) {
                name = walk.value();
                break;
            }
        if (name.empty())
            name = last.toStdString();
    }
    if (m_scanner && line >= 0 && line < std::numeric_limits<int>::max() &&
        synctex_display_query(m_scanner, name.c_str(), int(line + 1), 0, -1) > 0) {
        if (synctex_node_p node = synctex_scanner_next_result(m_scanner)) {
            const int page = synctex_node_page(node);
            pageIndex = page > 0 ? uint64_t(page - 1) : 0;
            point = QPointF(double(synctex_node_visible_h(node)), double(synctex_node_visible_v(node)));
            return true;
        }
    }
    qWarning().noquote() << "SyncTeX was unable to find location and page.";
    return false;
}

// --- loading and the queued requests ---

bool SKPDFSynchronizer::loadSyncFileIfNeeded()
{
    const QString pdf = fileName();
    if (pdf.isEmpty())
        return false;
    const QString sync = syncFileName();
    // Loaded data is reused until the PDF is newer than the recorded date of the sync file. A
    // reload stays with the kind in use; SyncTeX takes the PDF path because the parser finds its
    // data from the output file.
    if (!sync.isEmpty() && QFileInfo::exists(sync)) {
        const QDateTime pdfDate = QFileInfo(pdf).lastModified();
        const QDateTime recorded = lastModDate();
        if (!recorded.isValid() || pdfDate > recorded)
            return m_isPdfsync ? loadPdfsyncFile(sync) : loadSynctexFileForFile(pdf);
        return true;
    }
    // On a first load SyncTeX is preferred, and only if it fails is a pdfsync file beside the PDF
    // tried, /doc/paper.pdfsync for /doc/paper.pdf.
    if (loadSynctexFileForFile(pdf))
        return true;
    const QFileInfo info(pdf);
    const QString pdfsync = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pdfsync");
    return QFileInfo::exists(pdfsync) && loadPdfsyncFile(pdfsync);
}

void SKPDFSynchronizer::findFileAndLineForLocation(const QPointF& point, const QRectF& rect, const QRectF& pageBounds,
                                                   uint64_t pageIndex)
{
    queue().async([this, point, rect, pageBounds, pageIndex] {
        if (!shouldKeepRunning())
            return;
        if (!loadSyncFileIfNeeded()) {
            qWarning().noquote() << "Unable to find or load synctex or pdfsync file.";
            return;
        }
        int64_t line = 0;
        QString file;
        const bool found = m_isPdfsync ? pdfsyncFindFileLine(line, file, point, rect, pageIndex)
                                       : synctexFindFileLine(line, file, point, pageBounds, pageIndex);
        if (!found || !shouldKeepRunning())
            return;
        // self is not followed here, only handed on once the shared flag shows the synchroniser
        // still runs. The delegate is called outside the lock, since std::mutex is not recursive
        // and a handler may call setDelegate or terminate.
        orlo::MainQueue::async([self = this, shared = m_shared, line, file] {
            std::shared_ptr<SKPDFSynchronizerDelegate> delegate;
            {
                std::lock_guard lock(shared->lock);
                delegate = shared->delegate.lock();
            }
            if (delegate && shared->running.load() == 1)
                delegate->synchronizerFoundLine(self, line, file);
        });
    });
}

void SKPDFSynchronizer::findPageAndLocationForLine(int64_t line, const std::optional<QString>& file, int64_t options)
{
    const QString source = file ? *file : defaultSourceFile();
    queue().async([this, line, source, options] {
        if (source.isEmpty() || !shouldKeepRunning())
            return;
        if (!loadSyncFileIfNeeded()) {
            qWarning().noquote() << "Unable to find or load synctex or pdfsync file.";
            return;
        }
        const QString resolved = sourceFileForFileName(source, true, false);
        uint64_t pageIndex = kNotFound;
        QPointF point;
        const bool found = m_isPdfsync ? pdfsyncFindPage(pageIndex, point, line, resolved)
                                       : synctexFindPage(pageIndex, point, line, resolved);
        if (!found || !shouldKeepRunning())
            return;
        // Bit value 2 tells the delegate how to read y, so it is forced to match the data source
        // whatever the caller passed: options 1 becomes 3 with SyncTeX, and 3 becomes 1 with
        // pdfsync.
        const int64_t told = m_isPdfsync ? (options & ~int64_t(2)) : (options | 2);
        orlo::MainQueue::async([self = this, shared = m_shared, point, pageIndex, told] {
            std::shared_ptr<SKPDFSynchronizerDelegate> delegate;
            {
                std::lock_guard lock(shared->lock);
                delegate = shared->delegate.lock();
            }
            if (delegate && shared->running.load() == 1)
                delegate->synchronizerFoundLocation(self, point, pageIndex, told);
        });
    });
}

// Unlike SKPDFSynchronizer, which makes its work queue on demand, both queues are here as soon as
// construction ends.
ZQPDFSynchronizer::ZQPDFSynchronizer()
    : queue(std::make_unique<orlo::DispatchQueue>(QStringLiteral("org.orlopdf.ZQPDFSynchronizer.queue"))),
      lockQueue(std::make_unique<orlo::DispatchQueue>(QStringLiteral("org.orlopdf.ZQPDFSynchronizer.lock")))
{
}
