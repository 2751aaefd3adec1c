#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <functional>

// The states that the web-site sign-in pages of this process carry. The web site hands the state
// back with the provider's token; a token is taken only with a state issued here, unused and at
// most ten minutes old, so a link made elsewhere (or seen before) signs nobody in. The states live
// in memory only.
class ZQSignInStates {
public:
    static constexpr qint64 kLifetimeMs = 10 * 60 * 1000;

    ZQSignInStates() { m_monotonic.start(); }
    static ZQSignInStates& shared();

    // 32 random bytes of the system's generator, base64url without padding.
    QString issue();
    // True once for a state issued and not yet expired; the state is used up either way.
    bool consume(const QString& state);

    // The clock in milliseconds; tests move it.
    void setClock(std::function<qint64()> clock);
    void clear() { m_issued.clear(); }

private:
    qint64 now() const;
    void dropExpired();

    QHash<QString, qint64> m_issued;
    std::function<qint64()> m_clock;
    QElapsedTimer m_monotonic;
};
