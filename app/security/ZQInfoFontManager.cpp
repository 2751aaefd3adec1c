/*
 * Turns font records into a sorted list of shared row models, either directly or from a background
 * read. A generation counter, raised by clear() and so by each loadModels(), decides whether a
 * late answer may still fill the list.
 */
#include "security/ZQInfoFontManager.h"

#include "document/TPDFDocument.h"

#include <QCollator>

#include <algorithm>

void ZQInfoFontManager::setFonts(const std::vector<TPDFFontSubsetInfo>& fonts)
{
    // New models start collapsed. The generation stays as it is, so a direct call does not cancel
    // a pending load.
    models.clear();
    for (const TPDFFontSubsetInfo& font : fonts) {
        auto model = std::make_shared<ZQInfoFontModel>();
        model->cFontSubsetInfo = font;
        models.append(model);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto name = [](const std::shared_ptr<ZQInfoFontModel>& model) {
        return model->cFontSubsetInfo ? model->cFontSubsetInfo->fontName : QString();
    };
    std::stable_sort(models.begin(), models.end(), [&](const auto& a, const auto& b) {
        return collator.compare(name(a), name(b)) < 0;
    });
}

void ZQInfoFontManager::clear()
{
    ++*m_generation;
    models.clear();
}

void ZQInfoFontManager::loadModels(const std::shared_ptr<TPDFDocument>& document, std::function<void()> done)
{
    clear();
    if (!document) {
        // Without a document `done` runs at once, before loadModels() returns.
        if (done)
            done();
        return;
    }
    const int generation = *m_generation;
    const std::weak_ptr<int> alive = m_generation;
    document->getSubsetFontInfosInBackground([this, generation, alive, done](std::vector<TPDFFontSubsetInfo> fonts) {
        // The weak pointer expires with the manager, so `this` is not touched after its end. If a
        // second load raises the generation from 1 to 2, the first answer still carries 1 and is
        // dropped without calling its `done`.
        const std::shared_ptr<int> current = alive.lock();
        if (!current || *current != generation)
            return;
        setFonts(fonts);
        if (done)
            done();
    });
}
