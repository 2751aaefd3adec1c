#pragma once

#include "PageViewTestSupport.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "search/ZQNSearchHanddler.h"
#include "support/FixtureFolder.h"
#include "text/TPDFSelection.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace searchtest {

using pageviewtest::drain;
using pageviewtest::qs;
using pageviewtest::waitFor;

// A page of text lines in Helvetica, one line per entry from the top.
inline std::string textPage(const std::vector<std::string>& lines)
{
    std::string page = "%%MediaBox 0 0 400 300\n%%Font Helv Helvetica\n";
    int y = 260;
    for (const auto& line : lines) {
        page += "BT /Helv 16 Tf 30 " + std::to_string(y) + " Td (" + line + ") Tj ET\n";
        y -= 30;
    }
    return page;
}

// The debounce's clock, moved on by hand.
class ManualClock : public ZQSearchClock {
public:
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        m_due = m_now + delay;
        m_fire = std::move(fire);
        ++starts;
    }
    void stop() override { m_fire = nullptr; }
    bool isActive() const override { return bool(m_fire); }
    // Fires a shot that falls due within the step.
    void advance(std::chrono::milliseconds step)
    {
        m_now += step;
        if (m_fire && m_due <= m_now) {
            auto fire = std::move(m_fire);
            m_fire = nullptr;
            ++fired;
            fire();
        }
    }
    std::chrono::milliseconds now() const { return m_now; }
    int starts = 0;
    int fired = 0;

private:
    std::chrono::milliseconds m_now{0};
    std::chrono::milliseconds m_due{0};
    std::function<void()> m_fire;
};

// Content editing as the search sees it: editing on or off, finds answered from the real
// document search, every call recorded.
class EditingDouble : public ZQSearchContentEditing {
public:
    bool editing = false;
    std::vector<std::pair<QString, uint64_t>> finds;
    int forwardSteps = 0;
    int backwardSteps = 0;
    std::vector<std::pair<QString, QString>> replaced;
    std::vector<std::pair<QString, QString>> replacedAll;
    std::vector<std::shared_ptr<TPDFSelection>> replaceAnswers;
    std::shared_ptr<TPDFSelection> stepAnswer;
    // What the replaces answer: by default each match replaced.
    TPDFDocument::EditReplaceCount replaceCount{1, 0};
    TPDFDocument::EditReplaceCount replaceAllCount{1, 0};

    bool isEditing(const TPDFView*) const override { return editing; }
    TPDFDocument::EditFindList findEditAllPageString(TPDFDocument& document, const QString& key, uint64_t options,
                                                     std::function<void(uint64_t)>) override
    {
        finds.emplace_back(key, options);
        auto found = document.findString(key, options).value_or(TPDFDocument::EditFindList{});
        editMatches = 0;
        for (const auto& page : found)
            editMatches += page.size();
        return found;
    }
    // What the last editing find left in the document.
    size_t editMatches = 0;
    size_t findEditSelectionCount(const TPDFDocument&) const override { return editMatches; }
    void cancelFindEditString(TPDFDocument&) override {}
    std::shared_ptr<TPDFSelection> findBackwordEditText(TPDFDocument&) override
    {
        ++forwardSteps;
        return stepAnswer;
    }
    std::shared_ptr<TPDFSelection> findForwardEditText(TPDFDocument&) override
    {
        ++backwardSteps;
        return stepAnswer;
    }
    TPDFDocument::EditReplaceCount replace(TPDFDocument&, const std::shared_ptr<TPDFSelection>&, const QString& search,
                                           const QString& replacement,
                                           const std::function<void(const std::shared_ptr<TPDFSelection>&)>& handler) override
    {
        replaced.emplace_back(search, replacement);
        for (const auto& answer : replaceAnswers)
            handler(answer);
        return replaceCount;
    }
    TPDFDocument::EditReplaceCount replaceAll(TPDFDocument&, const QString& search, const QString& replacement) override
    {
        replacedAll.emplace_back(search, replacement);
        return replaceAllCount;
    }
};

// Spins the event loop until the condition holds or about five seconds pass.
template <class Condition>
bool spinUntil(Condition condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        waitFor(10);
    return condition();
}

// A page view over a made document, an engine on it with a manual clock and an editing double.
struct SearchedFile {
    orlo::test::FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    TPDFListView view;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<EditingDouble> editing = std::make_shared<EditingDouble>();
    std::shared_ptr<ZQNSearchHanddler> engine = ZQNSearchHanddler::create(clock, editing);

    explicit SearchedFile(const std::vector<std::string>& pages)
    {
        document = TPDFDocument::createWithURL(qs(folder.makePdfFromPages("doc.pdf", pages)));
        view.resize(500, 600);
        view.setDocument(document);
        engine->pdfView = &view;
    }
    // One debounced search run to its completion; the page groups it published.
    ZQSearchSections run(const QString& keyword, bool caseSensitive = false, bool wholeWords = false)
    {
        bool done = false;
        ZQSearchSections out;
        engine->search(keyword, caseSensitive, wholeWords, nullptr, [&](const ZQSearchSections& sections) {
            out = sections;
            done = true;
        });
        clock->advance(std::chrono::milliseconds(500));
        EXPECT_TRUE(spinUntil([&] { return done; })) << keyword.toStdString();
        return out;
    }
};

inline int hitCount(const ZQSearchSections& sections)
{
    int n = 0;
    for (const auto& section : sections)
        n += int(section->items.size());
    return n;
}

}  // namespace searchtest
