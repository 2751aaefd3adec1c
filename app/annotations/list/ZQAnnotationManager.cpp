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
#include "platform/SettingsStore.h"
#include "view/TPDFView.h"

#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>
#include <typeinfo>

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
    QString type;
    std::optional<QColor> color;
    QString author;
    std::optional<qint64> modified;  // milliseconds since the epoch
    bool isLine = false;
    bool isMeasure = false;
    bool isSignature = false;
    int64_t markedState = kUnmarkedState;
    int64_t reviewState = kNoReviewState;
    uint64_t pageIndex = 0;
};

// The instant of the date the row shows (the modification date, else the creation date). A
// modification date with its offset (the form written by every tool of late) is read here,
// without the local time zone, which costs a look at the zone file each time; other forms go
// through the kit's reading.
std::optional<qint64> modifiedInstant(const TPDFAnnotation& annotation)
{
    const QString text = annotation.modificationDateString().value_or(QString());
    auto digits = [&](int from, int count, int& value) {
        value = 0;
        for (int i = from; i < from + count; ++i) {
            if (i >= text.size() || !text.at(i).isDigit())
                return false;
            value = value * 10 + text.at(i).digitValue();
        }
        return true;
    };
    int year, month, day, hour, minute, second;
    if (text.startsWith(QLatin1String("D:")) && text.size() >= 17 && digits(2, 4, year) && digits(6, 2, month) &&
        digits(8, 2, day) && digits(10, 2, hour) && digits(12, 2, minute) && digits(14, 2, second)) {
        const QChar sign = text.at(16);
        int offsetHours = 0, offsetMinutes = 0;
        const bool zulu = sign == QLatin1Char('Z');
        const bool offset = (sign == QLatin1Char('+') || sign == QLatin1Char('-')) && text.size() >= 22 &&
                            digits(17, 2, offsetHours) && digits(20, 2, offsetMinutes);
        // The instant counted from the day number: a date and time object would cost more than
        // the rest of the row's reading.
        const QDate date(year, month, day);
        const bool validTime = hour < 24 && minute < 60 && second < 60;
        if ((zulu || offset) && date.isValid() && validTime) {
            constexpr qint64 kEpochDay = 2440588;  // the Julian day of 1970-01-01
            const qint64 utc = (date.toJulianDay() - kEpochDay) * 86400000 +
                               (qint64(hour) * 3600 + qint64(minute) * 60 + second) * 1000;
            const qint64 shift = qint64(offsetHours * 60 + offsetMinutes) * 60000;
            return utc + (sign == QLatin1Char('-') ? shift : -shift);
        }
    }
    if (const auto date = listedDate(annotation))
        return date->toMSecsSinceEpoch();
    return std::nullopt;
}

// A set of texts compared without diacritics, case kept.
QSet<QString> foldedSet(const QStringList& texts)
{
    QSet<QString> folded;
    for (const QString& text : texts)
        folded.insert(withoutDiacritics(text));
    return folded;
}

// What an annotation's class decides, found once per class and rebuild: a dynamic cast into
// the kit's classes compares type names, and the list asks several of every annotation.
struct ClassFacts {
    const std::type_info* type = nullptr;
    bool isLine = false;
    bool isSignature = false;
    // Tables, links, redactions and widgets are not listed; nor forms, as the extension of
    // the class tells of each annotation.
    bool unlisted = false;
    const TPDFAnnotationExtension* extension = nullptr;
};

class Classes {
public:
    ClassFacts of(const TPDFAnnotation& a)
    {
        const std::type_info& type = typeid(a);
        for (const ClassFacts& known : m_known)
            if (known.type == &type)
                return known;
        ClassFacts facts;
        facts.type = &type;
        facts.isLine = dynamic_cast<const TPDFLineAnnotation*>(&a) != nullptr;
        facts.isSignature = dynamic_cast<const TPDFSignatureAnnotation*>(&a) != nullptr;
        facts.unlisted = dynamic_cast<const ZQTableAnnotation*>(&a) || dynamic_cast<const TPDFLinkAnnotation*>(&a) ||
                         dynamic_cast<const TPDFRedactAnnotation*>(&a) ||
                         dynamic_cast<const TPDFWidgetAnnotation*>(&a);
        facts.extension = &TPDFAnnotationExtension::extensionFor(a);
        m_known.push_back(facts);
        return facts;
    }
    bool excluded(const TPDFAnnotation& a)
    {
        const ClassFacts facts = of(a);
        return facts.unlisted || facts.extension->isForm(a);
    }

private:
    std::vector<ClassFacts> m_known;
};

// Texts without their diacritics, each worked out once: the list folds the type and the
// author of every annotation, and they are few.
class Folded {
public:
    const QString& operator()(const QString& text)
    {
        auto it = m_folded.constFind(text);
        if (it == m_folded.constEnd())
            it = m_folded.insert(text, withoutDiacritics(text));
        return *it;
    }

private:
    QHash<QString, QString> m_folded;
};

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
// of two equal entries comes first. The entries are sorted by their places, not moved.
template <class Key>
void sortReversedStable(std::vector<const Facts*>& list, Key key)
{
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(), [&](const Facts* a, const Facts* b) { return key(*a) < key(*b); });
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
    std::vector<std::pair<uint64_t, std::shared_ptr<TPDFPage>>> pages;
    for (uint64_t p = 0; p < pageCount; ++p) {
        // While the kit loads the pages' lists in the background, a page it has not reached yet
        // gives nothing: the owner rebuilds when the load is over.
        // A page the document let go held links only, which the list does not show.
        auto page = document->isLoadingPageAnnotations() || document->wasPageLetGo(p) ? document->loadedPageAtIndex(p)
                                                                                       : document->pageAtIndex(p);
        if (page && page->annotations())
            pages.emplace_back(p, std::move(page));
    }
    // The choices but the states: what an annotation must pass before its replies are read.
    const bool authorsChosen = !authorSet.isEmpty();
    Classes classes;
    Folded folded;
    auto passesChoices = [&](const Facts& facts, const QString& type) {
        if (!typeSet.isEmpty() && !typeSet.contains(facts.type))
            return false;
        if (!choices.colors.isEmpty() && (!facts.color || !choices.colors.contains(*facts.color)))
            return false;
        if (authorsChosen && !authorSet.contains(folded(facts.author)))
            return false;
        if (!choices.types.isEmpty()) {
            if (facts.isLine && measureChosen && !arrowChosen && !facts.isMeasure && type == kArrow)
                return false;
            if (facts.isLine && !measureChosen && facts.isMeasure)
                return false;
        }
        return true;
    };
    // What the filters read of every annotation, in one engine task: each read is an engine
    // call, and inside the task they run at once instead of each waiting for the queue. The
    // date and the replies, the costliest reads, only of the annotations the other choices
    // keep (and of the signatures, listed whatever their states when signatures are chosen).
    std::vector<std::vector<Facts>> readPages(pages.size());
    std::vector<std::vector<char>> candidates(pages.size());
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        for (size_t n = 0; n < pages.size(); ++n) {
            const Annotations& all = *pages[n].second->annotations();
            std::vector<Facts>& read = readPages[n];
            read.resize(all.size());
            candidates[n].assign(all.size(), 0);
            for (size_t i = 0; i < all.size(); ++i) {
                const auto& annotation = all[i];
                if (!annotation)
                    continue;
                Facts& facts = read[i];
                facts.annotation = annotation;
                const ClassFacts kind = classes.of(*annotation);
                // The type the list filters by, as listedType tells it.
                const QString type = kind.isSignature ? kSignature : annotation->type();
                facts.type = folded(type);
                facts.color = annotation->color();
                if (authorsChosen)
                    facts.author = annotation->userName();
                facts.isLine = kind.isLine;
                facts.isMeasure = facts.isLine && static_cast<const TPDFLineAnnotation*>(annotation.get())->isMeasure();
                facts.isSignature = kind.isSignature;
                const bool candidate = passesChoices(facts, type);
                candidates[n][i] = candidate;
                if (!candidate && !(signatureChosen && facts.isSignature))
                    continue;
                // The date orders the listed rows only.
                facts.modified = modifiedInstant(*annotation);
                facts.markedState = index->markedState(*annotation);
                facts.reviewState = index->reviewState(*annotation);
                // The reply rows' objects too: made here, each is made at once.
                index->plainReplies(*annotation);
            }
        }
    });
    for (size_t n = 0; n < pages.size(); ++n) {
        const uint64_t p = pages[n].first;
        std::vector<Facts>& read = readPages[n];
        // By place on the page: listed, gathered.
        std::vector<char> inItems(read.size(), 0), inGathered(read.size(), 0);
        std::vector<Facts> items;
        for (size_t i = 0; i < read.size(); ++i) {
            Facts& facts = read[i];
            if (!facts.annotation)
                continue;
            if (listable.contains(facts.type)) {
                gathered.push_back(facts.annotation);
                inGathered[i] = 1;
            }
            if (!candidates[n][i])
                continue;
            if (!states.contains(facts.markedState) || !states.contains(facts.reviewState))
                continue;
            inItems[i] = 1;
            items.push_back(std::move(facts));
        }
        // Signatures are listed whatever their states when chosen, and always gathered. (The
        // facts of a listed one have moved on; its kind stays readable.)
        const Annotations& all = *pages[n].second->annotations();
        for (size_t i = 0; i < read.size(); ++i) {
            if (!read[i].isSignature)
                continue;
            if (signatureChosen && !inItems[i]) {
                Facts facts;
                facts.annotation = all[i];
                facts.modified = read[i].modified;
                items.push_back(std::move(facts));
                inItems[i] = 1;
            }
            if (!inGathered[i]) {
                gathered.push_back(all[i]);
                inGathered[i] = 1;
            }
        }
        for (auto& facts : items) {
            if (classes.excluded(*facts.annotation))
                continue;
            facts.pageIndex = p;
            listed.push_back(std::move(facts));
        }
    }

    // An annotation without a date counts as made now, in both orders and inside a section.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    auto dated = [&](const Facts& f) { return f.modified.value_or(now); };
    std::vector<const Facts*> order;
    order.reserve(listed.size());
    for (const Facts& facts : listed)
        order.push_back(&facts);
    switch (noteSortType) {
    case ZQAnnotSortType::page:
        sortReversedStable(order, [](const Facts& f) { return f.pageIndex; });
        break;
    case ZQAnnotSortType::timeAscending:
        sortReversedStable(order, dated);
        break;
    case ZQAnnotSortType::timeDescending:
        std::stable_sort(order.begin(), order.end(), [&](const Facts* a, const Facts* b) { return dated(*a) > dated(*b); });
        break;
    }

    const auto& oldSections = isSearchMode ? searchAnnotPageModels : allPageModes;
    QHash<uint64_t, bool> expanded;
    for (const auto& old : oldSections)
        expanded.insert(old->pageIndex, old->isExpand);
    // A row made again for the same annotation (after a reply of it went, say) stays as it was:
    // open or closed, selected with its reply field, editing.
    QHash<const TPDFAnnotation*, const ZQAnnotationInfoModel*> earlierRows;
    for (const auto& old : allInfoModels)
        if (old->annotation)
            earlierRows.insert(old->annotation.get(), old.get());
    std::vector<std::shared_ptr<ZQAnnotationPageModel>> sections;
    std::vector<std::shared_ptr<ZQAnnotationInfoModel>> rows;
    // The dates of each section's rows, beside them.
    std::vector<std::vector<qint64>> sectionDates;
    rows.reserve(order.size());
    std::shared_ptr<ZQAnnotationPageModel> section;
    std::optional<uint64_t> previousPage;
    for (const Facts* listedFacts : order) {
        const Facts& facts = *listedFacts;
        auto row = std::make_shared<ZQAnnotationInfoModel>();
        row->annotation = facts.annotation;
        if (const ZQAnnotationInfoModel* earlier = earlierRows.value(facts.annotation.get()))
            row->keepViewStateOf(*earlier);
        row->replyIndex = index;
        rows.push_back(row);
        if (!section || previousPage != facts.pageIndex) {
            section = std::make_shared<ZQAnnotationPageModel>();
            section->pageIndex = facts.pageIndex + 1;
            section->isExpand = expanded.value(section->pageIndex, true);
            sections.push_back(section);
            sectionDates.emplace_back();
        }
        section->annotationModels.push_back(row);
        sectionDates.back().push_back(dated(facts));
        previousPage = facts.pageIndex;
        row->reloadReplyAnnotationModels();
    }
    // Inside a section by date, the later of two equal dates first.
    for (size_t n = 0; n < sections.size(); ++n) {
        auto& models = sections[n]->annotationModels;
        const std::vector<qint64>& dates = sectionDates[n];
        std::vector<size_t> places(models.size());
        for (size_t i = 0; i < places.size(); ++i)
            places[i] = places.size() - 1 - i;
        std::stable_sort(places.begin(), places.end(), [&](size_t a, size_t b) { return dates[a] < dates[b]; });
        std::vector<std::shared_ptr<ZQAnnotationInfoModel>> sorted;
        sorted.reserve(models.size());
        for (const size_t i : places)
            sorted.push_back(std::move(models[i]));
        models = std::move(sorted);
    }

    std::swap(allPageModes, sections);
    std::swap(allInfoModels, rows);
    documentAnnotations = std::move(gathered);
    std::swap(m_replyIndex, index);
    m_rowTexts.clear();
    // The last rebuild's replies go inside one engine task: each lets go of its engine
    // annotation there, at once.
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        sections.clear();
        rows.clear();
        index.reset();
    });
}

void ZQAnnotationManager::readRowTexts()
{
    // The rows' own texts, read in one engine task; the page text under a markup that has none
    // of its own is read in the background and found by a later search.
    struct Read {
        const ZQAnnotationInfoModel* row;
        std::shared_ptr<TPDFMarkupAnnotation> markup;
        QString text;
    };
    std::vector<Read> read;
    read.reserve(allInfoModels.size());
    for (const auto& row : allInfoModels)
        if (row->annotation)
            read.push_back({row.get(), std::dynamic_pointer_cast<TPDFMarkupAnnotation>(row->annotation), {}});
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        for (Read& r : read) {
            if (!r.markup) {
                r.text = listContentString(*r.row->annotation);
                continue;
            }
            if (const auto marked = r.markup->markupText(); marked && !marked->isEmpty())
                r.text = *marked;
            else
                r.text = r.markup->contents();
        }
    });
    m_rowTexts.reserve(qsizetype(read.size()));
    for (Read& r : read) {
        if (r.markup && r.text.isEmpty())
            r.text = m_markupTexts->textUnder(r.markup).value_or(QString());
        m_rowTexts.insert(r.row, r.text);
    }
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
    if (m_rowTexts.isEmpty())
        readRowTexts();
    const QRegularExpression words(QStringLiteral("\\b") + QRegularExpression::escape(wanted) + QStringLiteral("\\b"),
                                   QRegularExpression::UseUnicodePropertiesOption);
    for (const auto& section : allPageModes) {
        auto copy = section->copyModel();
        copy->annotationModels.clear();
        for (const auto& row : section->annotationModels) {
            if (!row->annotation)
                continue;
            QString rowText = m_rowTexts.value(row.get());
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
