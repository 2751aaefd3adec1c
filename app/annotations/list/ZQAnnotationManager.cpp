#include "annotations/list/ZQAnnotationManager.h"

#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/list/TPDFAnnotationListLookups.h"
#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationPageModel.h"
#include "annotations/list/ZQAnnotationReplyIndex.h"
#include "annotations/list/ZQMarkupTextCache.h"
#include "annotations/list/ZQNoteOutlineFilterChoices.h"
#include "annotations/table/ZQTableAnnotation.h"
#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"

#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

using namespace TPDFAnnotationListLookups;

namespace {

using Annotations = std::vector<std::shared_ptr<TPDFAnnotation>>;

const QString kMeasure = QStringLiteral("Measure");
const QString kArrow = QStringLiteral("Arrow");
const QString kMeasureArrow = QStringLiteral("MeasureArrow");
const QString kSignature = QStringLiteral("SKNSignatureString");

// What the rebuild reads of an annotation, once: every read is a call into the engine.
struct Facts {
    std::shared_ptr<TPDFAnnotation> annotation;
    QString type;  // without diacritics
    std::optional<QColor> color;
    QString author;  // without diacritics
    std::optional<QDateTime> modified;
    uint64_t pageIndex = 0;
};

// A set of texts compared without diacritics, case kept.
QSet<QString> foldedSet(const QStringList& texts)
{
    QSet<QString> folded;
    for (const QString& text : texts)
        folded.insert(withoutDiacritics(text));
    return folded;
}

bool isForm(const TPDFAnnotation& annotation)
{
    return dynamic_cast<const TPDFWidgetAnnotation*>(&annotation) ||
           TPDFAnnotationExtension::extensionFor(annotation).isForm(annotation);
}

bool excluded(const TPDFAnnotation& a)
{
    return dynamic_cast<const ZQTableAnnotation*>(&a) || dynamic_cast<const TPDFLinkAnnotation*>(&a) ||
           dynamic_cast<const TPDFRedactAnnotation*>(&a) || isForm(a);
}

// The state list with every marked state added when it names none, and every review state
// when it names none of those.
QSet<int64_t> completedStates(const QList<int64_t>& states)
{
    bool marked = false, review = false;
    for (const int64_t state : states) {
        marked = marked || state == 0 || state == 1;
        review = review || (state >= 2 && state <= 6);
    }
    QSet<int64_t> completed(states.begin(), states.end());
    if (!marked)
        completed.unite({0, 1});
    if (!review)
        completed.unite({6, 2, 3, 4, 5});
    return completed;
}

// Stable sorts of the reversed sequence, as the list has always ordered equal keys: the later
// of two equal entries comes first.
template <class Key>
void sortReversedStable(std::vector<Facts>& list, Key key)
{
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(), [&](const Facts& a, const Facts& b) { return key(a) < key(b); });
}

}  // namespace

ZQAnnotationManager::ZQAnnotationManager()
    : m_replyIndex(std::make_shared<ZQAnnotationReplyIndex>()), m_markupTexts(std::make_shared<ZQMarkupTextCache>())
{
    m_markupTexts->textsArrived = [this] {
        m_rowTexts.clear();
        if (markupTextsChanged)
            markupTextsChanged();
    };
}

ZQAnnotationManager::~ZQAnnotationManager() = default;

const QStringList& ZQAnnotationManager::listedTypes()
{
    static const QStringList types = {
        "Highlight", "Underline", "Strikeout", "Squiggly", "Freehand", "FreeText", "Note",    "Square",
        "Circle",    "Line",      "Stamp",     "Arrow",    "Image",    "Sign",     "Polyline", "Polygon",
        "SKNSignatureString",
    };
    return types;
}

void ZQAnnotationManager::reloadData()
{
    if (!pdfView)
        return;
    reloadData(pdfView->document());
}

void ZQAnnotationManager::reloadData(const std::shared_ptr<TPDFDocument>& document)
{
    // A view without a document lists nothing.
    const std::optional<QString> path = document ? document->documentURL() : std::nullopt;
    const ZQNoteOutlineFilterChoices choices = ZQNoteOutlineFilterChoices::read(path);
    const QSet<int64_t> states = completedStates(choices.states);

    QStringList extendedTypes = choices.types;
    if (extendedTypes.contains(kMeasure))
        extendedTypes << QStringLiteral("Polygon") << QStringLiteral("Polyline") << kMeasureArrow;
    if (extendedTypes.contains(kMeasureArrow) && !extendedTypes.contains(kArrow))
        extendedTypes << kArrow;
    const QSet<QString> typeSet = foldedSet(extendedTypes);
    const QSet<QString> authorSet = foldedSet(choices.authors);
    static const QSet<QString> listable = foldedSet(listedTypes());
    const bool measureChosen = choices.types.contains(kMeasure);
    const bool arrowChosen = choices.types.contains(kArrow);
    const bool signatureChosen = choices.types.contains(kSignature);

    auto index = std::make_shared<ZQAnnotationReplyIndex>();
    std::vector<Facts> listed;
    Annotations gathered;
    const uint64_t pageCount = document ? document->pageCount() : 0;
    for (uint64_t p = 0; p < pageCount; ++p) {
        // While the kit loads the pages' lists in the background, a page it has not reached yet
        // gives nothing: the owner rebuilds when the load is over.
        const auto page = document->isLoadingPageAnnotations() ? document->loadedPageAtIndex(p)
                                                                : document->pageAtIndex(p);
        if (!page || !page->annotations())
            continue;
        QSet<const TPDFAnnotation*> inItems, inGathered;
        std::vector<Facts> items;
        for (const auto& annotation : *page->annotations()) {
            if (!annotation)
                continue;
            Facts facts;
            facts.annotation = annotation;
            facts.type = withoutDiacritics(listedType(*annotation));
            if (listable.contains(facts.type)) {
                gathered.push_back(annotation);
                inGathered.insert(annotation.get());
            }
            if (!typeSet.isEmpty() && !typeSet.contains(facts.type))
                continue;
            facts.color = annotation->color();
            if (!choices.colors.isEmpty() && (!facts.color || !choices.colors.contains(*facts.color)))
                continue;
            facts.author = withoutDiacritics(annotation->userName());
            if (!authorSet.isEmpty() && !authorSet.contains(facts.author))
                continue;
            if (!choices.types.isEmpty()) {
                const auto* line = dynamic_cast<const TPDFLineAnnotation*>(annotation.get());
                if (line && measureChosen && !arrowChosen && !line->isMeasure() && annotation->type() == kArrow)
                    continue;
                if (line && !measureChosen && line->isMeasure())
                    continue;
            }
            if (!states.contains(index->markedState(*annotation)) || !states.contains(index->reviewState(*annotation)))
                continue;
            items.push_back(std::move(facts));
            inItems.insert(annotation.get());
        }
        for (const auto& annotation : *page->annotations()) {
            if (!dynamic_cast<const TPDFSignatureAnnotation*>(annotation.get()))
                continue;
            if (signatureChosen && !inItems.contains(annotation.get())) {
                items.push_back(Facts{annotation, kSignature, {}, {}, {}, 0});
                inItems.insert(annotation.get());
            }
            if (!inGathered.contains(annotation.get())) {
                gathered.push_back(annotation);
                inGathered.insert(annotation.get());
            }
        }
        for (auto& facts : items) {
            if (excluded(*facts.annotation))
                continue;
            facts.modified = facts.annotation->modificationDate();
            facts.pageIndex = p;
            listed.push_back(std::move(facts));
        }
    }

    // An annotation without a date counts as made now, in both orders and inside a section.
    const QDateTime now = QDateTime::currentDateTime();
    auto dated = [&](const Facts& f) { return f.modified.value_or(now); };
    switch (noteSortType) {
    case ZQAnnotSortType::page:
        sortReversedStable(listed, [](const Facts& f) { return f.pageIndex; });
        break;
    case ZQAnnotSortType::timeAscending:
        sortReversedStable(listed, dated);
        break;
    case ZQAnnotSortType::timeDescending:
        std::stable_sort(listed.begin(), listed.end(), [&](const Facts& a, const Facts& b) { return dated(a) > dated(b); });
        break;
    }

    const auto& oldSections = isSearchMode ? searchAnnotPageModels : allPageModes;
    QHash<uint64_t, bool> expanded;
    for (const auto& old : oldSections)
        expanded.insert(old->pageIndex, old->isExpand);
    std::vector<std::shared_ptr<ZQAnnotationPageModel>> sections;
    std::vector<std::shared_ptr<ZQAnnotationInfoModel>> rows;
    QHash<const ZQAnnotationInfoModel*, QDateTime> rowDates;
    std::shared_ptr<ZQAnnotationPageModel> section;
    std::optional<uint64_t> previousPage;
    for (const Facts& facts : listed) {
        auto row = std::make_shared<ZQAnnotationInfoModel>();
        row->annotation = facts.annotation;
        row->replyIndex = index;
        rows.push_back(row);
        rowDates.insert(row.get(), dated(facts));
        if (!section || previousPage != facts.pageIndex) {
            section = std::make_shared<ZQAnnotationPageModel>();
            section->pageIndex = facts.pageIndex + 1;
            section->isExpand = expanded.value(section->pageIndex, true);
            sections.push_back(section);
        }
        section->annotationModels.push_back(row);
        previousPage = facts.pageIndex;
        row->addReplyViewHeight = 0;
        row->reloadReplyAnnotationModels();
    }
    for (const auto& s : sections) {
        auto& models = s->annotationModels;
        std::reverse(models.begin(), models.end());
        std::stable_sort(models.begin(), models.end(), [&](const auto& a, const auto& b) {
            return rowDates.value(a.get()) < rowDates.value(b.get());
        });
    }

    allPageModes = std::move(sections);
    allInfoModels = std::move(rows);
    documentAnnotations = std::move(gathered);
    m_replyIndex = std::move(index);
    m_rowTexts.clear();
}

QString ZQAnnotationManager::searchText(ZQAnnotationInfoModel& row)
{
    const auto it = m_rowTexts.constFind(&row);
    if (it != m_rowTexts.constEnd())
        return *it;
    QString text;
    if (const auto markup = std::dynamic_pointer_cast<TPDFMarkupAnnotation>(row.annotation)) {
        // The markup's own texts first; the page text under it only when it has none, read in the
        // background and found by a later search.
        const auto marked = markup->markupText();
        if (marked && !marked->isEmpty())
            text = *marked;
        else if (!markup->contents().isEmpty())
            text = markup->contents();
        else
            text = m_markupTexts->textUnder(markup).value_or(QString());
    } else {
        text = listContentString(*row.annotation);
    }
    m_rowTexts.insert(&row, text);
    return text;
}

void ZQAnnotationManager::search(const QString& text)
{
    searchAnnotPageModels.clear();
    searchAnnotInfoModels.clear();
    if (text.isEmpty()) {
        searchAnnotPageModels = allPageModes;
        searchAnnotInfoModels = allInfoModels;
        return;
    }
    const auto& store = orlo::SettingsStore::standard();
    const bool wholeWords = store.boolForKey(QStringLiteral("BotaSearchWholeWordsKey"));
    const bool caseSensitive = store.boolForKey(QStringLiteral("BotaSearchCaseSensitiveKey"));
    const QString wanted = caseSensitive ? text : text.toLower();
    const QRegularExpression words(QStringLiteral("\\b") + QRegularExpression::escape(wanted) + QStringLiteral("\\b"),
                                   QRegularExpression::UseUnicodePropertiesOption);
    for (const auto& section : allPageModes) {
        auto copy = section->copyModel();
        copy->annotationModels.clear();
        for (const auto& row : section->annotationModels) {
            if (!row->annotation)
                continue;
            QString rowText = searchText(*row);
            if (!caseSensitive)
                rowText = rowText.toLower();
            const bool match = wholeWords ? words.match(rowText).hasMatch() : rowText.contains(wanted);
            if (!match)
                continue;
            searchAnnotInfoModels.push_back(row);
            copy->annotationModels.push_back(row);
        }
        if (!copy->annotationModels.empty())
            searchAnnotPageModels.push_back(copy);
    }
}
