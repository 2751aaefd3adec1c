/*
 * Keeps one replaceable callback as the source of the list; current asks it anew on each call, and
 * record saves the answer.
 */
#include "pdfview/TPDFOpenDocumentSetups.h"

#include "platform/SettingsStore.h"

#include <utility>

namespace {
std::function<QVariantList()>& source()
{
    // Built on first use, so setSource works even during static initialisation.
    static std::function<QVariantList()> theSource;
    return theSource;
}
}  // namespace

void TPDFOpenDocumentSetups::setSource(std::function<QVariantList()> newSource) { source() = std::move(newSource); }

QVariantList TPDFOpenDocumentSetups::current() { return source() ? source()() : QVariantList(); }

void TPDFOpenDocumentSetups::record()
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(kSettingsKey, current());
    store.synchronize();
}
