#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// A resource set of views: interface files are built in code, so a bundle maps the name of
// an interface file to the factories of its top-level objects, in the order of the file.
class ComponentBundle {
public:
    using Factory = std::function<std::unique_ptr<QObject>()>;

    // Adds one top-level object to the file of that name.
    void registerObject(const QString& name, Factory factory);
    bool holds(const QString& name) const;
    // Makes the top-level objects of the file; empty when the bundle has no such file. A factory
    // that makes nothing adds nothing.
    std::vector<std::unique_ptr<QObject>> loadNibNamed(const QString& name) const;

    // The library's own resource set (the pop-up list's interface file).
    static const ComponentBundle& library();

private:
    std::map<QString, std::vector<Factory>> m_files;
};

// The name of the interface file that holds a view of type T whole: the type's own name.
// Specialise for a type that has none.
template <typename T>
struct NibName {
    static std::optional<QString> value() { return QString::fromLatin1(T::staticMetaObject.className()); }
};

// Makes a view of type T from its interface file in the bundle: the last top-level object of
// type T; none when the type has no file name, the bundle lacks the file or the file holds no
// such object. The view comes without further set-up.
template <typename T>
std::unique_ptr<T> createFromNib(const ComponentBundle& bundle)
{
    const std::optional<QString> name = NibName<T>::value();
    if (!name)
        return nullptr;
    std::vector<std::unique_ptr<QObject>> objects = bundle.loadNibNamed(*name);
    std::unique_ptr<T> result;
    for (std::unique_ptr<QObject>& object : objects) {
        if (T* view = qobject_cast<T*>(object.get())) {
            object.release();
            result.reset(view);
        }
    }
    return result;
}
