#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;

// The application's spelling panel: the misspelled word found last, its guesses, and the
// Ignore and Find Next commands, sent to whoever found the word.
class ZQSpellingPanel : public QWidget {
    Q_OBJECT
public:
    static ZQSpellingPanel& shared();

    void updateSpellingPanelWithMisspelledWord(const QString& word, const QStringList& guesses);
    QString word() const { return m_word; }
    QStringList guesses() const;
    void setTarget(QObject* target, std::function<void(const QString&)> ignore, std::function<void()> findNext);
    void orderFront();
    void ignore();
    void findNext();

private:
    ZQSpellingPanel();
    QString m_word;
    QLabel* m_wordLabel = nullptr;
    QListWidget* m_guesses = nullptr;
    QPointer<QObject> m_target;
    std::function<void(const QString&)> m_ignore;
    std::function<void()> m_findNext;
};
