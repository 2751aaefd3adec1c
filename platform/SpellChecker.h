#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

namespace orlo {

// The system's spell checker over Enchant: dictionaries by language (the user's locale when none
// is given, else US English), a document tag per caller whose ignored words it keeps apart.
class SpellChecker {
public:
    static constexpr int64_t kNotFound = std::numeric_limits<int64_t>::max();
    struct Range {
        int64_t location = kNotFound;
        int64_t length = 0;
        bool found() const { return location != kNotFound; }
    };

    static SpellChecker& shared();
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // A new tag, never 0.
    int64_t uniqueSpellDocumentTag();
    // The first misspelled word that starts at or after `start` (UTF-16 index); with `wrap` the
    // text before `start` is searched after the end. Not found without a dictionary.
    Range checkSpellingOfString(const QString& text, int64_t start, const QString& language, bool wrap, int64_t tag);
    void ignoreWord(const QString& word, int64_t tag);
    QStringList guessesForWord(const QString& word, const QString& language = {});
    // The language a request without one uses, or empty when no dictionary is installed.
    QString defaultLanguage();

private:
    SpellChecker();
    struct Dictionary;
    Dictionary* dictionaryFor(const QString& language);
    bool isMisspelled(Dictionary& dictionary, const QString& word, int64_t tag) const;
    Range search(Dictionary& dictionary, const QString& text, int64_t from, int64_t to, int64_t tag) const;

    std::mutex m_lock;
    struct Broker;
    std::unique_ptr<Broker> m_broker;
    std::map<QString, std::unique_ptr<Dictionary>> m_dictionaries;
    QHash<int64_t, QSet<QString>> m_ignored;
    int64_t m_nextTag = 1;
};

}  // namespace orlo
