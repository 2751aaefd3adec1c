#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

// The on-device recogniser, Tesseract, behind a narrow face. Tesseract lives in the module
// "OrloTesseract" (tessocr/), loaded the first time an image is recognised: linked into the app,
// it and the libraries it brings (archives, HTTP, TLS, LDAP: some twenty) would be mapped and
// bound at every start.
class ZQTesseractEngine {
public:
    struct Line {
        QString text;
        QRect box;  // in the image's pixels
    };

    virtual ~ZQTesseractEngine() = default;

    // Loads the '+'-joined Tesseract languages ("chi_sim+eng"); false when one is not installed.
    virtual bool load(const QByteArray& languages) = 0;
    // The text lines of the image (RGB888) at its resolution; none when it could not be
    // recognised or the flag was raised meanwhile.
    virtual std::optional<QList<Line>> recognize(const QImage& image, int dotsPerInch,
                                                 const std::atomic<bool>* cancelled) = 0;

    // A recogniser from the module; none, with the loader's reason in *why, without it.
    static std::unique_ptr<ZQTesseractEngine> make(QString* why);
};

// What the module exports: a new recogniser, owned by the caller.
extern "C" {
using ZQTesseractEngineFactory = ZQTesseractEngine* (*)();
}
#define ORLO_TESSERACT_FACTORY "orloCreateTesseractEngine"
