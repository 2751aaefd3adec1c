/*
 * Keeps what one row of the batch list shows about its file: state, size, picture, lock and error
 * text. A single table ties each state to its stored string and tooltip key, and the lookups in
 * both directions run over it. A row is filled from a URL, set back before a run and marked when
 * the run is cancelled, while its lock depends on the tool in use. A separate check picks the
 * reason shown for a file that cannot be read.
 */
#include "batch/ZQBatchProcessingTableViewModel.h"

#include "shell/AppLocalizedString.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <array>

namespace {

struct StateText {
    ZQBatchProcessingTableFileState state;
    const char* rawValue;
    const char* tooltipKey;
};

// The order here is the order of zqBatchFileStateAllCases, and the first entry is the fallback of
// textOf, so None has to stay in front. The raw values must stay distinct to be read back; tooltip
// keys may repeat, as "Waiting..." does for three states.
constexpr std::array<StateText, 8> kStates{{
    {ZQBatchProcessingTableFileState::None, "none", "Waiting..."},
    {ZQBatchProcessingTableFileState::warning, "icon_tip_warning_small", "File Not Exist"},
    {ZQBatchProcessingTableFileState::info, "icon_tip_info_small", "Waiting..."},
    {ZQBatchProcessingTableFileState::error, "icon_tip_error_small", "Operation failed"},
    {ZQBatchProcessingTableFileState::success, "icon_tip_success_small", "100%"},
    {ZQBatchProcessingTableFileState::clock, "icon_tip_clock_small", "Waiting..."},
    {ZQBatchProcessingTableFileState::loading, "icon_tip_loading_small", "Progressing"},
    {ZQBatchProcessingTableFileState::loading70, "progress-circle-mini", "70%"},
}};

const StateText& textOf(ZQBatchProcessingTableFileState state)
{
    for (const StateText& entry : kStates)
        if (entry.state == state)
            return entry;
    return kStates.front();
}

}  // namespace

QString zqBatchFileStateRawValue(ZQBatchProcessingTableFileState state)
{
    return QString::fromUtf8(textOf(state).rawValue);
}

// The comparison is exact, including case. An unknown string gives no value rather than None, so a
// caller can tell the two apart.
std::optional<ZQBatchProcessingTableFileState> zqBatchFileStateFromRawValue(const QString& rawValue)
{
    for (const StateText& entry : kStates)
        if (rawValue == QLatin1String(entry.rawValue))
            return entry.state;
    return std::nullopt;
}

QString zqBatchFileStateTooltipKey(ZQBatchProcessingTableFileState state)
{
    return QString::fromUtf8(textOf(state).tooltipKey);
}

const QList<ZQBatchProcessingTableFileState>& zqBatchFileStateAllCases()
{
    static const QList<ZQBatchProcessingTableFileState> cases = [] {
        QList<ZQBatchProcessingTableFileState> list;
        for (const StateText& entry : kStates)
            list << entry.state;
        return list;
    }();
    return cases;
}

int64_t ZQBatchProcessingTableViewOptions::columnsForTool(ZQBatchCollectionViewType type)
{
    const int64_t common = number | fileName | size | state;
    return type == ZQBatchCollectionViewType::imageToPDF ? common | dimensions : common | pageRange;
}

QString ZQBatchProcessingTableViewModel::fileSizeText(qint64 bytes)
{
    // The limits below are in kilobytes, so 1048576 means one gigabyte. 1536 bytes give "1.5K" and
    // 5242880 bytes are 5120 kilobytes, giving "5.0M". The unit is chosen before rounding, so
    // 1048575 bytes read "1024.0K".
    const float kilobytes = float(bytes) * (1.0f / 1024.0f);
    float value = kilobytes;
    char unit = 'K';
    if (kilobytes >= 1048576.0f) {
        value = kilobytes / 1048576.0f;
        unit = 'G';
    } else if (kilobytes >= 1024.0f) {
        value = kilobytes / 1024.0f;
        unit = 'M';
    }
    // Written without the locale: the size text reads the same for every user.
    const QString text = QString::number(double(value), 'f', 1);
    return text + QLatin1Char(unit);
}

void ZQBatchProcessingTableViewModel::setupWithFileURL(const std::optional<QUrl>& url)
{
    if (!url)
        return;
    fileUrl = url;
    filePath = url->toLocalFile();
    exn = QFileInfo(filePath).suffix().toLower();
    const QFileInfo info(filePath);
    // For a missing file the URL, path and extension are already set, while name, sizes and page
    // range keep their former values. The state is not touched either.
    if (!info.exists())
        return;
    const qsizetype dot = filePath.lastIndexOf(QLatin1Char('.'));
    const QString fromDot = dot < 0 ? QString() : filePath.mid(dot);
    if (fromDot != QLatin1String(".pdf")) {
        QImageReader reader(filePath);
        // A file that cannot be read as a picture leaves the image null, and the size below is
        // then empty.
        const QImage picture = reader.read();
        image = picture.isNull() ? QImage() : picture;
    }
    name = url->fileName();
    size = image.isNull() ? QSizeF() : QSizeF(image.size());
    fileSize = fileSizeText(info.size());
    pageRange = ZQPageRange::allPages;
}

void ZQBatchProcessingTableViewModel::resetForRun()
{
    // A row with a warning keeps both its state and its error text across runs.
    if (state == ZQBatchProcessingTableFileState::warning)
        return;
    state = ZQBatchProcessingTableFileState::clock;
    errorString.clear();
}

void ZQBatchProcessingTableViewModel::lockForTool(ZQBatchCollectionViewType tool)
{
    // An open password stays asked for, and a password given in the row stays given.
    if (needsOpenPassword || !password.isEmpty())
        return;
    // Worked out afresh for each tool. With changes restricted but copying allowed, the row is
    // unlocked for conversion and locked for any other tool; without the restriction it is
    // unlocked for all.
    isLock = restrictsChanges && !(tool == ZQBatchCollectionViewType::convertPDF && allowsCopying);
}

void ZQBatchProcessingTableViewModel::markCancelled()
{
    // The row looks as if it were waiting again, and only the error text tells that it was
    // cancelled, until resetForRun clears it.
    state = ZQBatchProcessingTableFileState::clock;
    errorString = appLocalizedString(QStringLiteral("Cancelled"));
}

QString zqBatchUnreadableReasonKey(const QString& path)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("File Not Exist");
    // Readers take a PDF whose header starts within its first kilobyte.
    QFile file(path);
    // All five bytes must lie within the first 1024, so the marker can start at offset 1019 at the
    // latest. An empty file counts as not a PDF, while one that exists but cannot be opened falls
    // through to the damaged reason.
    if (file.open(QIODevice::ReadOnly) && !file.read(1024).contains("%PDF-"))
        return QStringLiteral("The file is not a PDF");
    return QStringLiteral("The file is damaged");
}
