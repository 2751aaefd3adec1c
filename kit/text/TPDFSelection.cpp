#include "text/TPDFSelection.h"

#include "queues/CTaskQueueManager.h"

#include "core/page/VTQPDFTextPage.h"

#include <algorithm>

TPDFSelection::TPDFSelection() = default;

std::shared_ptr<TPDFSelection> TPDFSelection::create(const std::shared_ptr<TPDFPage>& page, const QRectF& rect)
{
    if (!page)
        return nullptr;
    std::shared_ptr<TPDFSelection> selection(new TPDFSelection(Bare{}));
    selection->m_selectionColor.reset();
    selection->m_range = TPDFRange{0, 0};
    selection->m_page = page;
    selection->m_bounds = rect;
    VTQPDFTextPage* text = page->textPage();
    if (!text)
        return nullptr;
    const QRectF r = rect.normalized();
    std::vector<VTQPDFSelection> lines;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        lines = text->GetSelectionsByLineForRect(_VTQ_RECT{float(r.left()), float(r.top()), float(r.right()), float(r.bottom())});
    });
    // The lines come packaged as by the page; only the list is taken over.
    List list;
    for (const auto& line : lines) {
        auto entry = std::make_shared<TPDFSelection>();
        entry->m_page = page;
        entry->m_bounds = QRectF(line.rect.left, line.rect.bottom, double(line.rect.right) - line.rect.left,
                                 double(line.rect.top) - line.rect.bottom);
        entry->m_range = TPDFRange{static_cast<uint64_t>(std::max(0, line.range.location)),
                                   static_cast<uint64_t>(std::max(0, line.range.length))};
        for (const auto& p : line.quadPoints)
            entry->m_transformedQuadPoints.append(QPointF(p.x, p.y));
        list.push_back(std::move(entry));
    }
    selection->m_range = TPDFRange{kTPDFNotFound, 0};
    selection->m_selectionsByLine = std::move(list);
    return selection;
}

std::shared_ptr<TPDFSelection> TPDFSelection::copy() const
{
    auto copy = std::make_shared<TPDFSelection>();
    copy->m_page = m_page;
    copy->m_bounds = m_bounds;
    copy->m_range = m_range;
    copy->m_selectionsByLine = selectionsByLine();
    copy->m_selectionType = m_selectionType;
    copy->m_editRange = m_editRange;
    copy->m_textarea = m_textarea;
    copy->m_transformedQuadPoints = m_transformedQuadPoints;
    return copy;
}

std::optional<QString> TPDFSelection::string() const
{
    if (m_range.location != kTPDFNotFound) {
        auto page = m_page.lock();
        return page ? page->stringForRange(m_range) : std::nullopt;
    }
    const List lines = selectionsByLine();
    const List& parts = !m_selectionsByPage.empty() ? m_selectionsByPage
                        : !m_selectionsByRange.empty() ? m_selectionsByRange
                                                       : lines;
    if (parts.empty())
        return std::nullopt;
    QString text;
    for (const auto& part : parts) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        if (const auto s = part ? part->string() : std::nullopt)
            text += *s;
    }
    return text;
}

QString TPDFSelection::pasteboardString(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    qsizetype begin = 0;
    qsizetype end = out.size();
    while (begin < end && out.at(begin) == u'\n')
        ++begin;
    while (end > begin && out.at(end - 1) == u'\n')
        --end;
    return out.mid(begin, end - begin);
}

std::vector<std::shared_ptr<TPDFPage>> TPDFSelection::pages() const
{
    std::vector<std::shared_ptr<TPDFPage>> out;
    if (!m_selectionsByPage.empty()) {
        for (const auto& entry : m_selectionsByPage)
            if (auto page = entry ? entry->page() : nullptr)
                out.push_back(std::move(page));
        return out;
    }
    if (auto page = m_page.lock())
        out.push_back(std::move(page));
    return out;
}

QRectF TPDFSelection::boundsForPage(const std::shared_ptr<TPDFPage>& page) const
{
    if (!m_selectionsByPage.empty()) {
        for (const auto& entry : m_selectionsByPage)
            if (entry && entry->page() == page)
                return entry->m_bounds;
        return {};
    }
    return page && m_page.lock() == page ? m_bounds : QRectF();
}

uint64_t TPDFSelection::numberOfTextRangesOnPage(const std::shared_ptr<TPDFPage>& page) const
{
    if (!m_selectionsByPage.empty()) {
        for (const auto& entry : m_selectionsByPage)
            if (entry && entry->page() == page)
                return entry->numberOfTextRangesOnPage(page);
        return 0;
    }
    if (!m_selectionsByRange.empty())
        return m_selectionsByRange.size();
    if (m_range.location == kTPDFNotFound)
        return m_selectionsByLine.size();
    return 1;
}

TPDFRange TPDFSelection::rangeAtIndex(uint64_t index, const std::shared_ptr<TPDFPage>& page) const
{
    if (!m_selectionsByPage.empty()) {
        for (const auto& entry : m_selectionsByPage)
            if (entry && entry->page() == page)
                return entry->rangeAtIndex(index, page);
        return {};
    }
    if (!m_selectionsByRange.empty())
        return index < m_selectionsByRange.size() ? m_selectionsByRange[index]->m_range : TPDFRange{};
    if (m_range.location == kTPDFNotFound)
        return index < m_selectionsByLine.size() ? m_selectionsByLine[index]->m_range : TPDFRange{};
    return m_range;
}

TPDFSelection::List TPDFSelection::selectionsByLine() const
{
    if (m_selectionsByPage.empty())
        return m_selectionsByLine;
    List lines;
    for (const auto& entry : m_selectionsByPage)
        if (entry) {
            const List own = entry->selectionsByLine();
            lines.insert(lines.end(), own.begin(), own.end());
        }
    return lines;
}

void TPDFSelection::addSelection(const std::shared_ptr<TPDFSelection>& selection)
{
    if (!selection)
        return;
    if (m_selectionsByPage.empty()) {
        auto former = std::make_shared<TPDFSelection>();
        former->m_page = m_page;
        former->m_bounds = m_bounds;
        former->m_range = m_range;
        former->m_selectionsByLine = m_selectionsByLine;
        former->m_selectionsByRange = m_selectionsByRange;
        former->m_transformedQuadPoints = m_transformedQuadPoints;
        m_page.reset();
        m_bounds = QRectF();
        m_range = TPDFRange{kTPDFNotFound, 0};
        m_selectionsByLine.clear();
        m_selectionsByRange.clear();
        m_selectionsByPage = {former, selection};
        return;
    }
    m_selectionsByPage.push_back(selection);
}

void TPDFSelection::addSelections(const List& selections)
{
    for (const auto& selection : selections)
        addSelection(selection);
}

void TPDFSelection::extendTo(const TPDFRange& range)
{
    auto page = m_page.lock();
    auto grown = page ? page->selectionForRange(range) : nullptr;
    m_bounds = grown ? grown->m_bounds : QRectF();
    m_range = grown ? grown->m_range : TPDFRange{};
    m_selectionsByLine = grown ? grown->m_selectionsByLine : List{};
}

void TPDFSelection::extendSelectionAtEnd(uint64_t count)
{
    if (m_range.location == kTPDFNotFound)
        return;
    auto page = m_page.lock();
    const uint64_t total = page ? page->numberOfCharacters() : 0;
    const uint64_t end = m_range.location + m_range.length;
    if (end + count > total)
        count = total > end ? total - end : 0;
    extendTo(TPDFRange{m_range.location, m_range.length + count});
}

void TPDFSelection::extendSelectionAtStart(uint64_t count)
{
    if (m_range.location == kTPDFNotFound)
        return;
    count = std::min(count, m_range.location);
    extendTo(TPDFRange{m_range.location - count, m_range.length + count});
}
