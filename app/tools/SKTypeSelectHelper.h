#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QInputMethodEvent;
class QKeyEvent;
class SKTypeSelectHelper;

enum class SKTypeSelectMatchOption : int { prefix = 0, wordStart = 1, fullString = 2 };

// The list a type-select helper serves.
class SKTypeSelectHelperDelegate {
public:
    static inline constexpr uint64_t kNotFound = UINT64_MAX;
    virtual ~SKTypeSelectHelperDelegate() = default;
    // The labels of all items in display order.
    virtual QStringList typeSelectHelperSelectionStrings(SKTypeSelectHelper* helper) = 0;
    // kNotFound when nothing is selected.
    virtual uint64_t typeSelectHelperCurrentlySelectedIndex(SKTypeSelectHelper* helper) = 0;
    virtual void typeSelectHelperSelectItemAtIndex(SKTypeSelectHelper* helper, uint64_t index) = 0;
    virtual void typeSelectHelperDidFailToFindMatchForSearchString(SKTypeSelectHelper*, const QString&) {}
    // The text typed so far, to show; the empty text when a run ends.
    virtual void typeSelectHelperUpdateSearchString(SKTypeSelectHelper*, const QString&) {}
};

// When a typing run times out: a one-shot timer, replaced by every new schedule. Tests hand a
// clock of their own.
class SKTypeSelectTimer {
public:
    virtual ~SKTypeSelectTimer() = default;
    virtual void schedule(double seconds, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
    virtual bool isPending() const = 0;
};

// Type-to-select for a list: the list feeds it key presses, it collects the typed letters,
// times the pauses between them and selects the first label that matches. "/" searches again
// and Escape ends the run. GUI thread.
class SKTypeSelectHelper : public QObject {
    Q_OBJECT
public:
    explicit SKTypeSelectHelper(SKTypeSelectMatchOption matchOption = SKTypeSelectMatchOption::prefix,
                                QObject* parent = nullptr);
    ~SKTypeSelectHelper() override;

    SKTypeSelectHelperDelegate* delegate = nullptr;
    SKTypeSelectMatchOption matchOption() const { return m_matchOption; }
    bool isProcessing() const { return m_processing; }
    QString searchString() const { return m_searchString; }
    // The list empties the label cache whenever it reloads its data.
    void clearSearchCache() { m_searchCache.reset(); }
    void setTimer(std::unique_ptr<SKTypeSelectTimer> timer);

    // True when the key was taken.
    bool processKeyDown(const QKeyEvent& event);
    // Text that an input method or a dead key composed, taken as typed keys are.
    bool processInputMethod(const QInputMethodEvent& event);
    // The pause before a run ends: the setting "InitialKeyRepeat" in 1/30 s (35 when unset or 0),
    // at most 2 s.
    static double timeoutSeconds();

    void typeSelectSearchTimeout();
    void typeSelectCleanTimeout();

private:
    void extendSearch(const QString& typed);
    bool takes(const QString& characters) const;
    void findNextMatch();
    void endTyping();
    void scheduleTimeout(void (SKTypeSelectHelper::*action)());
    void selectMatch(bool keepingCurrent);
    std::optional<qsizetype> matchIndex(qsizetype start);
    const QStringList& labels();
    void observeWindow(QWidget* window);
    void stopObserving();
    bool eventFilter(QObject* watched, QEvent* event) override;

    SKTypeSelectMatchOption m_matchOption;
    bool m_processing = false;
    QString m_searchString;
    std::unique_ptr<SKTypeSelectTimer> m_timer;
    std::optional<QStringList> m_searchCache;
    QPointer<QWidget> m_observedWindow;
    QMetaObject::Connection m_focusConnection;
};
