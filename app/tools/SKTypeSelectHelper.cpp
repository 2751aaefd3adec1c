/*
 * Collects typed characters into a search string and asks the delegate to select a label that
 * matches it. Key presses and composed text both lead to extendSearch, which starts or continues a
 * run, restarts the timeout and, except for full-string matching, searches at once. A run ends by
 * timeout, by Escape, or when the focus or the observed window changes; these all meet in
 * endTyping. m_processing tells whether a run is on and decides which characters are accepted. The
 * labels are cached, so the list must clear the cache when its data change.
 */
#include "tools/SKTypeSelectHelper.h"

#include "tools/PasteboardURLs.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace {

class QtTypeSelectTimer : public SKTypeSelectTimer {
public:
    QtTypeSelectTimer() { m_timer.setSingleShot(true); }
    void schedule(double seconds, std::function<void()> fire) override
    {
        // Drops the previous connection as well as the countdown; otherwise the old callback would
        // fire together with the new one.
        cancel();
        m_connection = QObject::connect(&m_timer, &QTimer::timeout, std::move(fire));
        // Whole milliseconds, cut off: 35/30 s becomes 1166.
        m_timer.start(int(seconds * 1000));
    }
    void cancel() override
    {
        m_timer.stop();
        QObject::disconnect(m_connection);
    }
    bool isPending() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    QMetaObject::Connection m_connection;
};

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

}  // namespace

SKTypeSelectHelper::SKTypeSelectHelper(SKTypeSelectMatchOption matchOption, QObject* parent)
    : QObject(parent), m_matchOption(matchOption), m_timer(std::make_unique<QtTypeSelectTimer>())
{
}

SKTypeSelectHelper::~SKTypeSelectHelper()
{
    stopObserving();
}

// Must not be null, as the timer is used without a check. A countdown pending on the old timer is
// lost.
void SKTypeSelectHelper::setTimer(std::unique_ptr<SKTypeSelectTimer> timer)
{
    m_timer = std::move(timer);
}

double SKTypeSelectHelper::timeoutSeconds()
{
    const int64_t repeat = orlo::SettingsStore::standard().value(QStringLiteral("InitialKeyRepeat")).toLongLong();
    // An unset or negative setting counts as 35 and gives about 1.17 s; 90 would give 3 s and is
    // held to 2.
    return std::min(2.0, double(repeat > 0 ? repeat : 35) / 30.0);
}

bool SKTypeSelectHelper::processKeyDown(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    const QString characters = event.text();
    const bool invalid = !takes(characters);
    // Command and Control (Ctrl and Meta here) keep a key out; Shift, Alt and the keypad do not.
    const Qt::KeyboardModifiers excluded = Qt::ControlModifier | Qt::MetaModifier;
    const Qt::KeyboardModifiers deviceIndependent = event.modifiers() & ~Qt::KeypadModifier;
    if (!invalid && !(event.modifiers() & excluded)) {
        extendSearch(characters);
        return true;
    }
    const QChar first = characters.isEmpty() ? QChar() : characters.front();
    // Reached by "/" only outside a run, because inside one it is an ordinary character and has
    // already extended the search.
    if (deviceIndependent == Qt::NoModifier && first == QLatin1Char('/')) {
        findNextMatch();
        return true;
    }
    // Outside a run Escape is left to the list.
    if (m_processing && deviceIndependent == Qt::NoModifier && (first == QChar(27) || event.key() == Qt::Key_Escape)) {
        if (m_timer->isPending())
            endTyping();
        return true;
    }
    return false;
}

bool SKTypeSelectHelper::takes(const QString& characters) const
{
    // Inside a run only control characters are refused; a run starts with letters and digits.
    return !characters.isEmpty() && std::none_of(characters.begin(), characters.end(), [this](QChar c) {
        return m_processing ? isControl(c) : !c.isLetterOrNumber();
    });
}

// Only committed text counts; text still being composed is ignored.
bool SKTypeSelectHelper::processInputMethod(const QInputMethodEvent& event)
{
    if (!takes(event.commitString()))
        return false;
    extendSearch(event.commitString());
    return true;
}

void SKTypeSelectHelper::extendSearch(const QString& typed)
{
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    const bool continuing = m_processing;
    if (!m_processing) {
        // After "/" the run is over but the window is still observed, so the old filter and focus
        // connection go first to avoid a second set.
        stopObserving();
        observeWindow(window);
        // The string is cleared when a run starts, not when one ends, which leaves it available to
        // "/" in between.
        m_searchString.clear();
    }
    m_searchString += typed;
    if (delegate)
        delegate->typeSelectHelperUpdateSearchString(this, m_searchString);
    scheduleTimeout(&SKTypeSelectHelper::typeSelectSearchTimeout);
    // Full-string matching waits for the pause, since a half-typed label would be reported as not
    // found at every key.
    if (m_matchOption != SKTypeSelectMatchOption::fullString)
        selectMatch(continuing);
    m_processing = true;
}

void SKTypeSelectHelper::findNextMatch()
{
    selectMatch(false);
    if (!m_searchString.isEmpty() && delegate)
        delegate->typeSelectHelperUpdateSearchString(this, m_searchString);
    scheduleTimeout(&SKTypeSelectHelper::typeSelectCleanTimeout);
    // Ends the run at once, so the next letter starts a new string; the timeout set above merely
    // clears the shown text.
    m_processing = false;
}

// The delegate is told the empty text, but m_searchString itself stays.
void SKTypeSelectHelper::endTyping()
{
    if (delegate)
        delegate->typeSelectHelperUpdateSearchString(this, QString());
    stopObserving();
    m_timer->cancel();
    m_processing = false;
}

void SKTypeSelectHelper::scheduleTimeout(void (SKTypeSelectHelper::*action)())
{
    m_timer->cancel();
    // Guards against a timer that holds its callback longer than the helper lives.
    QPointer<SKTypeSelectHelper> self(this);
    m_timer->schedule(timeoutSeconds(), [self, action] {
        if (self)
            (self->*action)();
    });
}

void SKTypeSelectHelper::typeSelectSearchTimeout()
{
    // Must come before endTyping, so that the match is made while the run is still on.
    if (m_matchOption == SKTypeSelectMatchOption::fullString)
        selectMatch(false);
    endTyping();
}

void SKTypeSelectHelper::typeSelectCleanTimeout()
{
    endTyping();
}

// Asks the delegate once and keeps the answer, even an empty list stored while there was no
// delegate. The reference is good until the cache is cleared.
const QStringList& SKTypeSelectHelper::labels()
{
    if (!m_searchCache)
        m_searchCache = delegate ? delegate->typeSelectHelperSelectionStrings(this) : QStringList();
    return *m_searchCache;
}

void SKTypeSelectHelper::selectMatch(bool keepingCurrent)
{
    if (m_searchString.isEmpty())
        return;
    std::optional<qsizetype> selected;
    if (m_matchOption != SKTypeSelectMatchOption::fullString && delegate) {
        const uint64_t index = delegate->typeSelectHelperCurrentlySelectedIndex(this);
        // kNotFound is the largest 64-bit value, so it fails this test, as does an index beyond
        // the current labels.
        if (index < uint64_t(labels().size()))
            selected = qsizetype(index);
    }
    qsizetype start = 0;
    if (selected)
        start = !keepingCurrent ? *selected : (*selected == 0 ? labels().size() - 1 : *selected - 1);
    const std::optional<qsizetype> found = matchIndex(start);
    if (!found) {
        if (delegate)
            delegate->typeSelectHelperDidFailToFindMatchForSearchString(this, m_searchString);
        return;
    }
    // An item that is already selected is not selected again.
    if ((!selected || *found != *selected) && delegate)
        delegate->typeSelectHelperSelectItemAtIndex(this, uint64_t(*found));
}

// Tries each label once, beginning with start itself and wrapping round: with 3 labels and start 2
// the order is 2, 0, 1.
std::optional<qsizetype> SKTypeSelectHelper::matchIndex(qsizetype start)
{
    const QStringList& all = labels();
    const qsizetype count = all.size();
    if (count == 0)
        return std::nullopt;
    for (qsizetype n = 0; n < count; ++n) {
        const qsizetype i = (start + n) % count;
        const QString& label = all[i];
        bool match = false;
        if (m_matchOption == SKTypeSelectMatchOption::fullString)
            match = label.compare(m_searchString, Qt::CaseInsensitive) == 0;
        else
            match = PasteboardURLs::containsStringStartingAtWord(
                label, m_searchString,
                PasteboardURLs::CaseInsensitiveSearch |
                    (m_matchOption == SKTypeSelectMatchOption::prefix ? PasteboardURLs::AnchoredSearch : 0),
                0, label.size());
        if (match)
            return i;
    }
    return std::nullopt;
}

void SKTypeSelectHelper::observeWindow(QWidget* window)
{
    m_observedWindow = window;
    window->installEventFilter(this);
    // Any focus change in the application ends the run, even one between widgets of the same
    // window.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this] { typeSelectCleanTimeout(); });
}

// Can be called repeatedly, and after the window is gone, because the guarded pointer is then
// null.
void SKTypeSelectHelper::stopObserving()
{
    if (m_observedWindow)
        m_observedWindow->removeEventFilter(this);
    m_observedWindow = nullptr;
    disconnect(m_focusConnection);
}

bool SKTypeSelectHelper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_observedWindow &&
        (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Close || event->type() == QEvent::Hide))
        typeSelectCleanTimeout();
    // The window still receives the event; this filter just watches.
    return false;
}
