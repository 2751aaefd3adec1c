/*
 * Keeps the pending sign-in states in a hash from each state to the millisecond of its issue.
 * issue() first sweeps out expired entries and adds a new one; consume() removes the entry and
 * reports whether it was still young enough.
 */
#include "members/login/ZQSignInStates.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <array>

ZQSignInStates& ZQSignInStates::shared()
{
    static ZQSignInStates states;
    return states;
}

qint64 ZQSignInStates::now() const
{
    if (m_clock)
        return m_clock();
    // Counts from this object's construction, so changes of the system time do not shift the ages.
    return m_monotonic.elapsed();
}

void ZQSignInStates::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}

void ZQSignInStates::dropExpired()
{
    const qint64 at = now();
    // An entry aged exactly 600000 ms stays, matching the limit in consume().
    for (auto it = m_issued.begin(); it != m_issued.end();)
        it = at - it.value() > kLifetimeMs ? m_issued.erase(it) : std::next(it);
}

QString ZQSignInStates::issue()
{
    dropExpired();
    // Eight words of 4 bytes make 32 bytes, or 43 characters once encoded.
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), int(sizeof(words)));
    const QString state =
        QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    m_issued.insert(state, now());
    return state;
}

bool ZQSignInStates::consume(const QString& state)
{
    if (state.isEmpty())
        return false;
    const auto found = m_issued.constFind(state);
    if (found == m_issued.constEnd())
        return false;
    // Computed before erase(), which invalidates the iterator.
    const bool fresh = now() - found.value() <= kLifetimeMs;
    m_issued.erase(found);
    return fresh;
}
