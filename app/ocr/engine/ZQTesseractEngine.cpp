/*
 * Resolves the factory exported by the OrloTesseract module and gives its new recogniser to an
 * owning pointer, or returns null.
 */
#include "ocr/engine/ZQTesseractEngine.h"

#include "widgets/ZQAppModule.h"

std::unique_ptr<ZQTesseractEngine> ZQTesseractEngine::make(QString* why)
{
    const auto factory = reinterpret_cast<ZQTesseractEngineFactory>(
        ZQAppModule::resolve(QStringLiteral("OrloTesseract"), ORLO_TESSERACT_FACTORY, why));
    return std::unique_ptr<ZQTesseractEngine>(factory ? factory() : nullptr);
}
