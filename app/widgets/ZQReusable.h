#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

// Collection items made by a reuse identifier derived from their type: the type's class name.
namespace ZQReusable {
template <class T>
QString reuseIdentifier()
{
    return QString::fromLatin1(T::staticMetaObject.className());
}
}  // namespace ZQReusable

// The item types a collection view makes, by identifier. Making a type that was not registered
// under its own identifier is a programming error and stops the program, as showing a wrong
// item would.
class ZQReusableItems {
public:
    using Maker = std::function<QObject*()>;

    void registerClass(const QString& identifier, Maker maker) { m_makers.insert(identifier, std::move(maker)); }
    template <class T>
    void zq_register()
    {
        registerClass(ZQReusable::reuseIdentifier<T>(), [] { return static_cast<QObject*>(new T); });
    }
    // A new item for the identifier; none when nothing is registered under it.
    QObject* makeItem(const QString& identifier) const
    {
        const auto maker = m_makers.constFind(identifier);
        return maker == m_makers.constEnd() ? nullptr : (*maker)();
    }
    template <class T>
    T* zq_makeItem() const
    {
        const QString identifier = ZQReusable::reuseIdentifier<T>();
        QObject* made = makeItem(identifier);
        T* item = qobject_cast<T*>(made);
        if (!item) {
            delete made;
            qFatal("Could not dequeue reusable cell with identifier: %s", qPrintable(identifier));
        }
        return item;
    }

private:
    QHash<QString, Maker> m_makers;
};
