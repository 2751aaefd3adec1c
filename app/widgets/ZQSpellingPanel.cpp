#include "widgets/ZQSpellingPanel.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ZQSpellingPanel& ZQSpellingPanel::shared()
{
    static ZQSpellingPanel* panel = new ZQSpellingPanel;
    return *panel;
}

ZQSpellingPanel::ZQSpellingPanel() : QWidget(nullptr, Qt::Tool)
{
    setObjectName(QStringLiteral("ZQSpellingPanel"));
    setWindowTitle(appLocalizedString(QStringLiteral("Spelling")));
    auto* layout = new QVBoxLayout(this);
    m_wordLabel = new QLabel(this);
    m_guesses = new QListWidget(this);
    auto* buttons = new QHBoxLayout;
    auto* ignoreButton = new QPushButton(appLocalizedString(QStringLiteral("Ignore")), this);
    auto* nextButton = new QPushButton(appLocalizedString(QStringLiteral("Find Next")), this);
    buttons->addWidget(ignoreButton);
    buttons->addWidget(nextButton);
    layout->addWidget(m_wordLabel);
    layout->addWidget(m_guesses);
    layout->addLayout(buttons);
    connect(ignoreButton, &QPushButton::clicked, this, [this] { ignore(); });
    connect(nextButton, &QPushButton::clicked, this, [this] { findNext(); });
}

void ZQSpellingPanel::updateSpellingPanelWithMisspelledWord(const QString& word, const QStringList& guesses)
{
    m_word = word;
    m_wordLabel->setText(word);
    m_guesses->clear();
    m_guesses->addItems(guesses);
}

QStringList ZQSpellingPanel::guesses() const
{
    QStringList list;
    for (int i = 0; i < m_guesses->count(); ++i)
        list << m_guesses->item(i)->text();
    return list;
}

void ZQSpellingPanel::setTarget(QObject* target, std::function<void(const QString&)> ignore, std::function<void()> findNext)
{
    m_target = target;
    m_ignore = std::move(ignore);
    m_findNext = std::move(findNext);
}

void ZQSpellingPanel::orderFront()
{
    show();
    raise();
}

void ZQSpellingPanel::ignore()
{
    if (m_target && m_ignore && !m_word.isEmpty())
        m_ignore(m_word);
}

void ZQSpellingPanel::findNext()
{
    if (m_target && m_findNext)
        m_findNext();
}
