// The on-device recogniser over Tesseract, built as the module "OrloTesseract" that the OCR jobs
// load the first time they recognise an image (ocr/engine/ZQTesseractEngine.h).

#include "ocr/engine/ZQTesseractEngine.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// Tesseract calls this during recognition with the monitor's cancel_this as the first argument. A
// null flag means the job cannot be cancelled.
bool cancelRequested(void* flag, int)
{
    return flag && static_cast<const std::atomic<bool>*>(flag)->load();
}

class TesseractEngine final : public ZQTesseractEngine {
public:
    bool load(const QByteArray& languages) override
    {
        // Tesseract's own messages go to /dev/null instead of the terminal; leptonica's are silenced.
        static std::once_flag quiet;
        // The severity is a setting of the whole process, so one call serves all engines.
        std::call_once(quiet, [] { setMsgSeverity(L_SEVERITY_NONE); });
        std::vector<std::string> names{"debug_file"}, values{"/dev/null"};
        // Names and values pair up by index. The final false lets Init set debug variables as
        // well, and debug_file counts as one.
        if (m_api.Init(nullptr, languages.constData(), tesseract::OEM_DEFAULT, nullptr, 0, &names, &values, false) != 0)
            return false;
        m_api.SetPageSegMode(tesseract::PSM_AUTO);
        return true;
    }

    // Needs a successful load first and an image of 3 bytes per pixel. A cancelled or failed run
    // gives nullopt; a page without text gives an empty list.
    std::optional<QList<Line>> recognize(const QImage& image, int dotsPerInch, const std::atomic<bool>* cancelled) override
    {
        // The row stride is passed because QImage pads rows to 4 bytes: 5 pixels take 15 bytes but
        // occupy 16.
        m_api.SetImage(image.constBits(), image.width(), image.height(), 3, int(image.bytesPerLine()));
        // Must follow SetImage, since the resolution belongs to the image that is set.
        m_api.SetSourceResolution(dotsPerInch);
        tesseract::ETEXT_DESC monitor;
        monitor.cancel = cancelRequested;
        monitor.cancel_this = const_cast<std::atomic<bool>*>(cancelled);
        if (m_api.Recognize(&monitor) != 0) {
            m_api.Clear();
            return std::nullopt;
        }
        QList<Line> lines;
        std::unique_ptr<tesseract::ResultIterator> it(m_api.GetIterator());
        if (it) {
            do {
                // In a do-while loop, continue jumps to the condition, so Next still moves on.
                if (it->Empty(tesseract::RIL_TEXTLINE))
                    continue;
                // Tesseract returns a new[] array that the caller must free, hence the array form
                // of unique_ptr.
                std::unique_ptr<char[]> utf8(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
                const QString text = utf8 ? QString::fromUtf8(utf8.get()).trimmed() : QString();
                int left = 0, top = 0, right = 0, bottom = 0;
                if (text.isEmpty() || !it->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                    continue;
                lines.append(Line{text, QRect(left, top, right - left, bottom - top)});
            } while (it->Next(tesseract::RIL_TEXTLINE));
        }
        // Clear frees the results the iterator points into, so it comes after the last read; the
        // lines hold their own copies.
        m_api.Clear();
        return lines;
    }

private:
    tesseract::TessBaseAPI m_api;
};

}  // namespace

// C linkage keeps the symbol name unmangled so it can be looked up by name. The caller owns the
// returned engine.
extern "C" Q_DECL_EXPORT ZQTesseractEngine* orloCreateTesseractEngine()
{
    return new TesseractEngine;
}
