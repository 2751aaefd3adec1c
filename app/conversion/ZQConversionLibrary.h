#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>

// The conversion library's life in the app: it is initialised once, in the background, when a
// screen that may convert is shown, and its document-AI model is released when no work needs it.
// Main thread, unless said otherwise.

// Schedules the initialisation once; later calls return at once.
void initializeConversionLibraryOnce();
// From any thread: returns once the library is initialised. A conversion queued before anyone
// scheduled the initialisation runs it here itself.
void waitForConversionLibrary();
// The folder handed to the library: the one that holds "fonts/NotoSans-Regular.ttf" among the
// app's resources, or empty when the font is missing.
QString conversionLibraryResourceFolder();

// Jobs that need the document-AI model hold it while they run.
extern int64_t conversionLibraryHoldCount;
std::mutex& conversionLibraryHoldLock();
void holdConversionLibrary();
// Lowers the count and, when it is below 1, releases the model if nothing else needs it.
void unholdConversionLibrary();

enum class ZQLibraryReleaseDecision { converting, correcting, held, release };
// Why the model is kept, or that it may go: conversions queued, then scanned-page corrections,
// then holders.
ZQLibraryReleaseDecision conversionLibraryReleaseDecision();
// Releases the model when the decision says so; the library itself stays initialised.
void releaseConversionLibraryIfIdle();

// The number of operations of the scanned-page correction queue; that queue supplies it when
// it is made (none yet counts as 0).
void setScannedPageQueueCount(std::function<int64_t()> count);
