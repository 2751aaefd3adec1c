/*
 * Finds misspelled words in a text and suggests corrections through Enchant. A request settles on
 * a language, gets its dictionary from a cache or the broker, and then walks the word boundaries
 * or asks for suggestions. One mutex guards the broker, the cache, the ignored words and the tag
 * counter; the private helpers expect it to be held. Dictionaries go back to the broker that
 * opened them, so they must be released before it is.
 */
#include "platform/SpellChecker.h"

#include <QLocale>
#include <QTextBoundaryFinder>

#include <enchant.h>

namespace orlo {

struct SpellChecker::Broker {
    EnchantBroker* broker = enchant_broker_init();
    ~Broker()
    {
        if (broker)
            enchant_broker_free(broker);
    }
};

struct SpellChecker::Dictionary {
    EnchantBroker* broker = nullptr;
    EnchantDict* dict = nullptr;
    ~Dictionary()
    {
        if (broker && dict)
            enchant_broker_free_dict(broker, dict);
    }
};

SpellChecker& SpellChecker::shared()
{
    static SpellChecker checker;
    return checker;
}

SpellChecker::SpellChecker() : m_broker(std::make_unique<Broker>()) {}
SpellChecker::~SpellChecker()
{
    m_dictionaries.clear();
}

int64_t SpellChecker::uniqueSpellDocumentTag()
{
    std::lock_guard lock(m_lock);
    return m_nextTag++;
}

// Takes the lock itself, and std::mutex is not recursive: call it before locking, never with the
// lock held.
QString SpellChecker::defaultLanguage()
{
    std::lock_guard lock(m_lock);
    if (!m_broker->broker)
        return {};
    const QByteArray locale = QLocale::system().name().toUtf8();
    if (!locale.isEmpty() && enchant_broker_dict_exists(m_broker->broker, locale.constData()))
        return QString::fromUtf8(locale);
    if (enchant_broker_dict_exists(m_broker->broker, "en_US"))
        return QStringLiteral("en_US");
    return {};
}

// Call with the lock held. Entries are not evicted, so the pointer stays good for the checker's
// life. A failed request is not cached and is tried again next time.
SpellChecker::Dictionary* SpellChecker::dictionaryFor(const QString& language)
{
    if (!m_broker->broker)
        return nullptr;
    auto it = m_dictionaries.find(language);
    if (it != m_dictionaries.end())
        return it->second.get();
    auto made = std::make_unique<Dictionary>();
    made->broker = m_broker->broker;
    made->dict = enchant_broker_request_dict(m_broker->broker, language.toUtf8().constData());
    if (!made->dict)
        return nullptr;
    Dictionary* kept = made.get();
    m_dictionaries.emplace(language, std::move(made));
    return kept;
}

bool SpellChecker::isMisspelled(Dictionary& dictionary, const QString& word, int64_t tag) const
{
    bool letters = false;
    for (const QChar c : word) {
        // One digit is enough to pass a word, so "3rd" is not sent to Enchant.
        if (c.isDigit())
            return false;
        letters = letters || c.isLetter();
    }
    if (!letters)
        return false;
    // Ignored words match exactly, case included, and per tag only: the language plays no part.
    const auto ignored = m_ignored.constFind(tag);
    if (ignored != m_ignored.constEnd() && ignored->contains(word))
        return false;
    const QByteArray utf8 = word.toUtf8();
    // Enchant answers 0 for a known word, a positive number for an unknown one and a negative one
    // on error, so an error counts as correctly spelled.
    return enchant_dict_check(dictionary.dict, utf8.constData(), utf8.size()) > 0;
}

SpellChecker::Range SpellChecker::search(Dictionary& dictionary, const QString& text, int64_t from, int64_t to,
                                         int64_t tag) const
{
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(int(from));
    // When `from` falls inside a word, the rest of that word is skipped: in "teh cat" from 1, the
    // walk begins at 3.
    if (!words.isAtBoundary())
        words.toNextBoundary();
    qsizetype start = words.position();
    while (start >= 0 && start < to) {
        const qsizetype end = words.toNextBoundary();
        if (end < 0)
            break;
        // Spaces and punctuation lie between boundaries too; only a stretch that ends a word is
        // checked.
        if (words.boundaryReasons() & QTextBoundaryFinder::EndOfItem) {
            const QString word = text.mid(start, end - start);
            if (isMisspelled(dictionary, word, tag))
                return {int64_t(start), int64_t(end - start)};
        }
        start = end;
    }
    return {};
}

SpellChecker::Range SpellChecker::checkSpellingOfString(const QString& text, int64_t start, const QString& language,
                                                        bool wrap, int64_t tag)
{
    const QString chosen = language.isEmpty() ? defaultLanguage() : language;
    std::lock_guard lock(m_lock);
    Dictionary* dictionary = chosen.isEmpty() ? nullptr : dictionaryFor(chosen);
    if (!dictionary || start < 0 || start > text.size())
        return {};
    Range found = search(*dictionary, text, start, text.size(), tag);
    // The limit applies to where a word starts, so a word cut by `start` is checked whole here:
    // "teh cat" from 1 wraps to find "teh" at 0.
    if (!found.found() && wrap && start > 0)
        found = search(*dictionary, text, 0, start, tag);
    return found;
}

void SpellChecker::ignoreWord(const QString& word, int64_t tag)
{
    std::lock_guard lock(m_lock);
    if (!word.isEmpty())
        m_ignored[tag].insert(word);
}

QStringList SpellChecker::guessesForWord(const QString& word, const QString& language)
{
    const QString chosen = language.isEmpty() ? defaultLanguage() : language;
    std::lock_guard lock(m_lock);
    Dictionary* dictionary = chosen.isEmpty() ? nullptr : dictionaryFor(chosen);
    QStringList guesses;
    if (!dictionary || word.isEmpty())
        return guesses;
    const QByteArray utf8 = word.toUtf8();
    size_t count = 0;
    char** suggestions = enchant_dict_suggest(dictionary->dict, utf8.constData(), utf8.size(), &count);
    for (size_t i = 0; i < count; ++i)
        guesses << QString::fromUtf8(suggestions[i]);
    // Enchant allocated the list, so it is freed through the same dictionary once the strings are
    // copied.
    if (suggestions)
        enchant_dict_free_string_list(dictionary->dict, suggestions);
    return guesses;
}

}  // namespace orlo
