#pragma once

#include "search/ZQOCToolClass.h"

#include "document/TPDFDocument.h"
#include "text/TPDFSelection.h"

#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QTimer;
class TPDFSelection;
class TPDFView;
namespace orlo {
class DispatchQueue;
}

enum class ZQNBotaSearchType : int { none = 0, search = 1, replace = 2 };

// One hit.
class ZQSearchMode {
public:
    ZQSearchMode() = default;
    // A hit of a search that read its page: the snippet is cut from the page's text the first
    // time it is asked for, so that a search with many hits publishes without cutting them all.
    ZQSearchMode(std::shared_ptr<TPDFSelection> hit, uint64_t pageIndex, QString pageText, QString key);

    std::shared_ptr<TPDFSelection> selection = std::make_shared<TPDFSelection>();
    // The hit's line of context. Cut on first use: read it on one thread (the GUI thread once
    // the results are out).
    const ZQSearchSnippet& attributedString() const;
    void setAttributedString(ZQSearchSnippet snippet);
    // Kept so that a selection that lost its page (after content editing) is rebuilt on its page.
    uint64_t selectionPageIndex = 0;
    std::vector<std::shared_ptr<ZQSearchMode>> datas;
    bool select = false;
    bool hover = false;

private:
    mutable ZQSearchSnippet m_snippet;
    // Until the snippet is cut: the page's text (shared by the page's hits) and the key.
    mutable QString m_pageText;
    mutable QString m_key;
};

// The hits of one page.
class ZQBotaSearchSectionModel {
public:
    std::vector<std::shared_ptr<ZQSearchMode>> items;
    int64_t pageIndex = 0;
    bool isExpand = false;
};

using ZQSearchSections = std::vector<std::shared_ptr<ZQBotaSearchSectionModel>>;

// The debounce's clock: one pending single-shot at a time. The engine's own is a QTimer on the
// main thread; tests give one they advance by hand.
class ZQSearchClock {
public:
    virtual ~ZQSearchClock() = default;
    // Replaces a pending shot.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Content editing has no home in the tree yet: the search's calls into it pass here. The
// engine's own goes to the view's editing flag and the kit's editing find and replace.
class ZQSearchContentEditing {
public:
    virtual ~ZQSearchContentEditing() = default;
    virtual bool isEditing(const TPDFView* view) const;
    virtual TPDFDocument::EditFindList findEditAllPageString(TPDFDocument& document, const QString& key,
                                                             uint64_t options, std::function<void(uint64_t)> pageHandler);
    virtual void cancelFindEditString(TPDFDocument& document);
    // Next (forward) and previous match of the editing search; null when there is none.
    virtual std::shared_ptr<TPDFSelection> findBackwordEditText(TPDFDocument& document);
    virtual std::shared_ptr<TPDFSelection> findForwardEditText(TPDFDocument& document);
    virtual TPDFDocument::EditReplaceCount replace(TPDFDocument& document, const std::shared_ptr<TPDFSelection>& selection,
                                                   const QString& search, const QString& replacement,
                                                   const std::function<void(const std::shared_ptr<TPDFSelection>&)>& handler);
    virtual TPDFDocument::EditReplaceCount replaceAll(TPDFDocument& document, const QString& search,
                                                      const QString& replacement);
    // The matches the last editing search left in the document.
    virtual size_t findEditSelectionCount(const TPDFDocument& document) const;
};

// The text search of one front end (the sidebar pane or the find window): debounced, run off the
// GUI thread, grouped by page with a snippet for each hit.
class ZQNSearchHanddler : public std::enable_shared_from_this<ZQNSearchHanddler> {
public:
    using Progress = std::function<void(uint64_t pageIndex)>;
    using Completion = std::function<void(const ZQSearchSections&)>;
    using SelectionHandler = std::function<void(const std::shared_ptr<TPDFSelection>&)>;
    static constexpr const char* kQueueLabel = "dav.example.serialQueue";
    static constexpr double kHighlightAlpha = 0.5;
    static constexpr double kOtherHitAlpha = 0.2;

    static std::shared_ptr<ZQNSearchHanddler> create(std::shared_ptr<ZQSearchClock> clock = nullptr,
                                                     std::shared_ptr<ZQSearchContentEditing> editing = nullptr);
    ~ZQNSearchHanddler();
    ZQNSearchHanddler(const ZQNSearchHanddler&) = delete;
    ZQNSearchHanddler& operator=(const ZQNSearchHanddler&) = delete;

    QPointer<TPDFView> pdfView;
    ZQNBotaSearchType type = ZQNBotaSearchType::search;
    std::optional<QString> searchKey;
    std::optional<QString> replaceKey;
    int64_t showIdx = 0;
    int64_t resultCount = 0;
    ZQSearchSections searchSectionResults;
    std::vector<std::shared_ptr<ZQSearchMode>> searchResults;
    double debounceInterval = 0.5;

    ZQSearchContentEditing& editing() const { return *m_editing; }
    ZQSearchClock& searchTimer() const { return *m_clock; }
    bool isEditing() const;

    // Keyword not empty (the front ends clear instead). Returns at once; the completion runs on
    // the main queue with the page groups, also with the partial ones of a superseded search.
    void search(const QString& keyword, bool caseSensitive, bool wholeWords, Progress progress, Completion completion);
    void clearResults(bool invalidateTimer);
    int64_t nextIndex();
    int64_t previousIndex();
    // Goes to the hit and highlights it; when it is one of the results, every other hit is
    // highlighted too, paler, behind it (the view draws those on the pages it shows).
    void showSelection(const std::shared_ptr<TPDFSelection>& selection, const std::shared_ptr<ZQSearchMode>& model);
    void clearHighlights();
    // The completion hears the new text's lines when the match was replaced; nothing when its page
    // had no room for the replacement (the count says so) or the match was gone.
    TPDFDocument::EditReplaceCount replace(const std::shared_ptr<TPDFSelection>& selection, const QString& searchString,
                                           const QString& replaceString, SelectionHandler completion);
    // What the user is told of matches left as they were for want of room on their page; empty
    // when there were none. `all` for Replace All, which tells how many were replaced too.
    static QString noRoomMessage(const TPDFDocument::EditReplaceCount& count, bool all);
    // What the user is told after Replace All: that nothing was found to replace when no match
    // was left, else noRoomMessage's account; empty when every match was replaced.
    static QString replaceAllMessage(const TPDFDocument::EditReplaceCount& count);
    // A replacement is a content edit of the view's document: the view's owner hears it as it
    // hears text typed on the page, so the tab is marked edited and the save writes it.
    static void reportReplaced(TPDFView* view);

    // The key a search uses: compatibility-composed, so full-width and compatibility forms fold
    // and an accented letter typed as one matches the composed text pages nearly always hold.
    static QString normalizedKey(const QString& keyword);
    static uint64_t searchOptions(bool caseSensitive, bool wholeWords)
    {
        return (caseSensitive ? 1u : 0u) | (wholeWords ? 2u : 0u);
    }
    // The hits as page groups, each with its snippet and the highlight colour (read from the
    // theme on the main thread beforehand).
    static std::pair<ZQSearchSections, std::vector<std::shared_ptr<ZQSearchMode>>> buildResults(
        const std::vector<TPDFDocument::PageFindResult>& pages, const QString& key, const QColor& color);
    static QColor highlightColor();

private:
    ZQNSearchHanddler(std::shared_ptr<ZQSearchClock> clock, std::shared_ptr<ZQSearchContentEditing> editing);
    struct Request;
    void fire(const std::shared_ptr<Request>& request);
    void runOnQueue(const std::shared_ptr<Request>& request);
    // In content editing with or without animation; otherwise an empty highlight list.
    void clearHighlight(bool animated);
    void publish(uint64_t sequence, std::function<void()> step);

    std::shared_ptr<ZQSearchClock> m_clock;
    std::shared_ptr<ZQSearchContentEditing> m_editing;
    std::unique_ptr<orlo::DispatchQueue> m_searchQueue;
    // On the search queue only: the running kit search's token.
    std::shared_ptr<TPDFDocument::FindCancelToken> m_runningToken;
    // Main thread: results go out in the order their timers fired.
    uint64_t m_nextSequence = 0;
    uint64_t m_nextToPublish = 0;
    std::map<uint64_t, std::function<void()>> m_ready;
};

// The engine's clock: a single-shot QTimer on the main thread.
class ZQSearchTimerClock : public ZQSearchClock {
public:
    ZQSearchTimerClock();
    ~ZQSearchTimerClock() override;
    void start(std::chrono::milliseconds delay, std::function<void()> fire) override;
    void stop() override;
    bool isActive() const override;

private:
    std::unique_ptr<QTimer> m_timer;
    std::function<void()> m_fire;
};
