/*
 * Lists scanners, reads what one can be set to, and scans one page into an image, through a SANE
 * library bound at run time. The three public calls work alike: take the process-wide lock, make
 * sure the library is loaded and started, and where a device is needed, open it for that call
 * alone. A scan then sets the options, starts, checks the frame's form, reads raw bytes until the
 * end, and turns them into an image. Lock and function pointers are shared by the calls; nothing
 * about a device is kept between them.
 */
#include "conversion/ZQSaneScanner.h"

#include "widgets/ZQAppModule.h"

#include <QByteArray>
#include <QMutex>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstring>
#include <vector>

namespace {

// SANE is one library state for the process: set up once, and used by one call at a time.
QMutex& saneLock()
{
    static QMutex lock;
    return lock;
}

// SANE is loaded the first time a scanner is looked for: linked into the app, it and the USB and
// udev libraries it brings would be mapped and bound at every start.
struct Sane {
    // decltype only takes the type from the SANE header and calls nothing, so these members leave
    // no link-time reference to the library.
    decltype(&sane_init) init = nullptr;
    decltype(&sane_get_devices) getDevices = nullptr;
    decltype(&sane_open) open = nullptr;
    decltype(&sane_close) close = nullptr;
    decltype(&sane_get_option_descriptor) getOptionDescriptor = nullptr;
    decltype(&sane_control_option) controlOption = nullptr;
    decltype(&sane_start) start = nullptr;
    decltype(&sane_get_parameters) getParameters = nullptr;
    decltype(&sane_read) read = nullptr;
    decltype(&sane_cancel) cancel = nullptr;
    decltype(&sane_strstatus) strstatus = nullptr;

    bool load()
    {
        return bool(ZQAppModule::SystemLibrary(QStringLiteral("sane"), 1)(init, "sane_init")(getDevices, "sane_get_devices")(
            open, "sane_open")(close, "sane_close")(getOptionDescriptor, "sane_get_option_descriptor")(
            controlOption, "sane_control_option")(start, "sane_start")(getParameters, "sane_get_parameters")(read, "sane_read")(
            cancel, "sane_cancel")(strstatus, "sane_strstatus"));
    }
};

Sane& sane()
{
    static Sane loaded;
    return loaded;
}

// Whether SANE is loaded and started; every other call comes after this one.
bool saneReady()
{
    // The static runs this once and keeps the answer, so a failed load or start is not tried again
    // while the process lives. The load must come first: init is a null pointer until then.
    static const bool ready = [] {
        SANE_Int version = 0;
        return sane().load() && sane().init(&version, nullptr) == SANE_STATUS_GOOD;
    }();
    return ready;
}

// An open device, closed when it goes.
class OpenDevice {
public:
    // A failed open leaves the handle null. Callers test handle() before anything else, since
    // option() and the setters hand it straight to SANE.
    explicit OpenDevice(const QString& name)
    {
        if (sane().open(name.toUtf8().constData(), &m_handle) != SANE_STATUS_GOOD)
            m_handle = nullptr;
    }
    ~OpenDevice()
    {
        if (m_handle)
            sane().close(m_handle);
    }
    // A copy would hold the same handle, and it would be closed twice.
    OpenDevice(const OpenDevice&) = delete;
    OpenDevice& operator=(const OpenDevice&) = delete;
    SANE_Handle handle() const { return m_handle; }

    // The option of that name, with its number; none when the device has no such option.
    const SANE_Option_Descriptor* option(const char* name, SANE_Int* number) const
    {
        // Option 0 of a SANE device holds the number of options, itself included. A count of 5
        // therefore means that the options to look at are 1 to 4.
        SANE_Int count = 0;
        if (sane().controlOption(m_handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
            return nullptr;
        for (SANE_Int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor* descriptor = sane().getOptionDescriptor(m_handle, i);
            // Some descriptors, such as group headings, may carry no name, so it is tested before
            // strcmp. An inactive option counts as absent, because it has no meaning under the
            // device's present settings.
            if (descriptor && descriptor->name && std::strcmp(descriptor->name, name) == 0 && SANE_OPTION_IS_ACTIVE(descriptor->cap)) {
                *number = i;
                return descriptor;
            }
        }
        return nullptr;
    }

private:
    SANE_Handle m_handle = nullptr;
};

// Takes the null that option() returns for a missing option, so callers can pass its result
// straight in. The list ends at a null pointer; any other kind of constraint gives no choices.
QStringList stringChoices(const SANE_Option_Descriptor* descriptor)
{
    QStringList choices;
    if (descriptor && descriptor->type == SANE_TYPE_STRING && descriptor->constraint_type == SANE_CONSTRAINT_STRING_LIST)
        for (const SANE_String_Const* item = descriptor->constraint.string_list; item && *item; ++item)
            choices << QString::fromUtf8(*item);
    return choices;
}

int wordToInt(const SANE_Option_Descriptor* descriptor, SANE_Word word)
{
    // SANE's fixed-point words have 16 fraction bits, so 300 is stored as 19660800. Adding a half
    // before the cut rounds a value that is slightly off: 299.996 becomes 300 and not 299.
    return descriptor->type == SANE_TYPE_FIXED ? int(SANE_UNFIX(word) + 0.5) : int(word);
}

QList<int> resolutionChoices(const SANE_Option_Descriptor* descriptor)
{
    QList<int> choices;
    if (!descriptor || (descriptor->type != SANE_TYPE_INT && descriptor->type != SANE_TYPE_FIXED))
        return choices;
    // The first word of a SANE word list is its length. The list {3, 150, 300, 600} is read from
    // index 1 to 3 and gives 150, 300 and 600.
    if (descriptor->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* list = descriptor->constraint.word_list;
        for (SANE_Word i = 1; list && i <= list[0]; ++i)
            choices << wordToInt(descriptor, list[i]);
    } else if (descriptor->constraint_type == SANE_CONSTRAINT_RANGE && descriptor->constraint.range) {
        const int low = wordToInt(descriptor, descriptor->constraint.range->min);
        const int high = wordToInt(descriptor, descriptor->constraint.range->max);
        // The usual steps inside the device's range.
        for (const int dpi : {75, 100, 150, 200, 300, 600, 1200})
            if (dpi >= low && dpi <= high)
                choices << dpi;
        // A range that misses the usual steps still offers one value: 1600 to 2400 gives 1600,
        // while 50 to 600 gives 75 up to 600.
        if (choices.isEmpty())
            choices << low;
    }
    return choices;
}

// An empty value, or an option that is missing, read-only or not text, is passed over, and the
// device keeps its own setting.
void setString(const OpenDevice& device, const char* name, const QString& value)
{
    SANE_Int number = 0;
    const SANE_Option_Descriptor* descriptor = device.option(name, &number);
    if (value.isEmpty() || !descriptor || !SANE_OPTION_IS_SETTABLE(descriptor->cap) || descriptor->type != SANE_TYPE_STRING)
        return;
    QByteArray text = value.toUtf8();
    // SANE takes a string option as a buffer of the size the descriptor states, and may write back
    // into it. "Gray" with its end mark needs 5 bytes; for an option of size 32 it is padded with
    // zeros to 32.
    text.resize(std::max<qsizetype>(text.size() + 1, descriptor->size), '\0');
    sane().controlOption(device.handle(), number, SANE_ACTION_SET_VALUE, text.data(), nullptr);
}

void setResolution(const OpenDevice& device, int dpi)
{
    SANE_Int number = 0;
    const SANE_Option_Descriptor* descriptor = device.option(SANE_NAME_SCAN_RESOLUTION, &number);
    if (dpi <= 0 || !descriptor || !SANE_OPTION_IS_SETTABLE(descriptor->cap))
        return;
    // The word must be in the option's own type: 300 goes as 19660800 to a fixed-point option and
    // as plain 300 to an integer one. A resolution of 0 never gets here and leaves the device's
    // own.
    SANE_Word word = descriptor->type == SANE_TYPE_FIXED ? SANE_FIX(dpi) : SANE_Word(dpi);
    sane().controlOption(device.handle(), number, SANE_ACTION_SET_VALUE, &word, nullptr);
}

QString statusText(SANE_Status status)
{
    return QString::fromUtf8(sane().strstatus(status));
}

// One frame of gray or colour samples, 1, 8 or 16 bits deep, as an image.
QImage frameImage(const SANE_Parameters& frame, const QByteArray& data, int lines)
{
    const bool colour = frame.format == SANE_FRAME_RGB;
    QImage image(frame.pixels_per_line, lines, colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    if (image.isNull())
        return image;
    const int samples = colour ? 3 : 1;
    for (int y = 0; y < lines; ++y) {
        // Input and output rows have different strides: the device's is bytes_per_line, while
        // QImage pads its rows to 4 bytes. A colour row of 101 pixels has 303 sample bytes but
        // takes 304 in the image, so each row is addressed anew.
        const auto* in = reinterpret_cast<const uchar*>(data.constData()) + qsizetype(y) * frame.bytes_per_line;
        uchar* out = image.scanLine(y);
        // Counts samples, not pixels, so the three colours of a pixel are converted one after
        // another by the same code as gray.
        for (int x = 0; x < frame.pixels_per_line * samples; ++x) {
            // Eight pixels share a byte, the leftmost in the highest bit: pixel 10 is in byte 1
            // under the mask 0x20.
            if (frame.depth == 1)  // 1 is black
                out[x] = (in[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
            else if (frame.depth == 16)
                out[x] = in[2 * x + (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 1 : 0)];
            else
                out[x] = in[x];
        }
    }
    return image;
}

}  // namespace

QList<ZQScannerDevice> ZQSaneScanner::devices()
{
    QMutexLocker locker(&saneLock());
    QList<ZQScannerDevice> found;
    const SANE_Device** list = nullptr;
    // SANE_FALSE asks for network scanners as well as local ones.
    if (!saneReady() || sane().getDevices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return found;
    // The array ends at a null pointer and belongs to SANE, which may drop it at the next search.
    // The texts are therefore copied into QStrings while the lock is held.
    for (const SANE_Device** device = list; *device; ++device) {
        const QString title = QStringLiteral("%1 %2").arg(QString::fromUtf8((*device)->vendor), QString::fromUtf8((*device)->model)).trimmed();
        found.append({QString::fromUtf8((*device)->name), title.isEmpty() ? QString::fromUtf8((*device)->name) : title});
    }
    return found;
}

std::optional<ZQScannerOptions> ZQSaneScanner::options(const QString& name)
{
    QMutexLocker locker(&saneLock());
    if (!saneReady())
        return std::nullopt;
    // Declared after the locker and so destroyed before it: the device is closed while the lock is
    // still held. scan() relies on the same order.
    OpenDevice device(name);
    if (!device.handle())
        return std::nullopt;
    SANE_Int number = 0;
    ZQScannerOptions options;
    options.modes = stringChoices(device.option(SANE_NAME_SCAN_MODE, &number));
    options.resolutions = resolutionChoices(device.option(SANE_NAME_SCAN_RESOLUTION, &number));
    options.sources = stringChoices(device.option(SANE_NAME_SCAN_SOURCE, &number));
    return options;
}

QImage ZQSaneScanner::scan(const QString& name, const ZQScanSettings& settings, QString* failure)
{
    QMutexLocker locker(&saneLock());
    const auto fail = [failure](const QString& reason) {
        if (failure)
            *failure = reason;
        return QImage();
    };
    if (!saneReady())
        return fail(QStringLiteral("SANE could not be started."));
    OpenDevice device(name);
    if (!device.handle())
        return fail(QStringLiteral("The scanner could not be opened."));
    // Setting one option can change which others are active and what they allow. Each setter looks
    // its option up afresh, so no descriptor is carried over from before the mode or source was
    // set.
    setString(device, SANE_NAME_SCAN_MODE, settings.mode);
    setString(device, SANE_NAME_SCAN_SOURCE, settings.source);
    setResolution(device, settings.resolution);
    SANE_Status status = sane().start(device.handle());
    if (status != SANE_STATUS_GOOD)
        return fail(statusText(status));
    SANE_Parameters frame;
    // Asked after the start, because only then are SANE's parameters exact and not an estimate.
    status = sane().getParameters(device.handle(), &frame);
    // Only a page that comes whole in one frame is read; devices that send red, green and blue in
    // separate passes are turned away. The row size must be above zero because the line count is
    // found by dividing by it.
    if (status != SANE_STATUS_GOOD || (frame.format != SANE_FRAME_GRAY && frame.format != SANE_FRAME_RGB) || !frame.last_frame
        || frame.bytes_per_line <= 0 || frame.pixels_per_line <= 0) {
        // After a successful start each way out goes through cancel, which ends the scan on the
        // device.
        sane().cancel(device.handle());
        return fail(status != SANE_STATUS_GOOD ? statusText(status) : QStringLiteral("The scanner sends pages in a form this app does not read."));
    }
    QByteArray data;
    std::vector<SANE_Byte> buffer(64 * 1024);
    for (;;) {
        SANE_Int read = 0;
        status = sane().read(device.handle(), buffer.data(), SANE_Int(buffer.size()), &read);
        // A good status may come with fewer bytes than asked for, so only `read` bytes are kept.
        // The loop ends on any other status: EOF is the normal end, the rest are failures and are
        // told apart after the cancel.
        if (status != SANE_STATUS_GOOD)
            break;
        data.append(reinterpret_cast<const char*>(buffer.data()), read);
    }
    sane().cancel(device.handle());
    if (status != SANE_STATUS_EOF)
        return fail(statusText(status));
    // A hand scanner tells its length only at the end.
    const int lines = int(data.size() / frame.bytes_per_line);
    if (lines <= 0)
        return fail(QStringLiteral("The scanner sent no picture."));
    return frameImage(frame, data, lines);
}
