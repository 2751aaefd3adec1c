/*
 * Keeps factories under a file name and runs them afresh on each load, so the caller owns the
 * objects it gets and no two loads share one.
 */
#include "NibLoadable.h"

#include "menus/ComponentGroup.h"

void ComponentBundle::registerObject(const QString& name, Factory factory)
{
    m_files[name].push_back(std::move(factory));
}

bool ComponentBundle::holds(const QString& name) const { return m_files.count(name) > 0; }

std::vector<std::unique_ptr<QObject>> ComponentBundle::loadNibNamed(const QString& name) const
{
    std::vector<std::unique_ptr<QObject>> objects;
    const auto file = m_files.find(name);
    if (file == m_files.end())
        return objects;
    for (const Factory& factory : file->second)
        if (std::unique_ptr<QObject> object = factory())
            objects.push_back(std::move(object));
    return objects;
}

const ComponentBundle& ComponentBundle::library()
{
    // Built on the first call. The entry uses the class's own name because that is what
    // createFromNib looks up unless NibName is specialised.
    static const ComponentBundle bundle = [] {
        ComponentBundle b;
        b.registerObject("ComponentGroup", [] { return std::make_unique<ComponentGroup>(); });
        return b;
    }();
    return bundle;
}
