#pragma once

#include "tools/marks/ZQMarkTemplateFile.h"

#include "platform/NotificationCenter.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// The list half of a document-mark template store: the templates in memory, kept in step with
// their property-list file. Every change reads the whole file, changes one entry and writes the
// whole file back; the list changes only after a write that succeeded, and the store's
// notification is posted after every write tried, also one that failed.
template <class Model>
class ZQMarkTemplateStore {
public:
    using Pointer = std::shared_ptr<Model>;

    struct Setup {
        QString folderPath;
        QString plistPath;
        QString notification;
        QString Model::*tag;
        // The entry written for a model.
        std::function<QVariantMap(const Model&)> entry;
        // After a template was written (added or updated): its preview, for one.
        std::function<void(const Pointer&)> saved;
        // After a template's entry was removed, and after all were.
        std::function<void(const Pointer&)> deleted;
        std::function<void(const std::vector<Pointer>&)> deletedAll;
    };

    explicit ZQMarkTemplateStore(Setup setup) : m(std::move(setup)) {}

    std::vector<Pointer> items;

    // The model goes first. A model without a tag gets the current time; when another template
    // holds its tag already, it gets the next free one (a second later), so that no two
    // templates share an entry of the file.
    bool add(const Pointer& model)
    {
        if (!model || !ZQMarkTemplateFile::makeFolder(m.folderPath, true))
            return false;
        ZQMarkTemplateFile::touch(m.plistPath);
        QVariantMap root = ZQMarkTemplateFile::readForChange(m.plistPath);
        const bool listed = indexOf(model) >= 0;
        QString& tag = (*model).*m.tag;
        if (tag.isEmpty())
            tag = ZQMarkTemplateFile::timeTag();
        tag = ZQMarkTemplateFile::freeTag(tag, [&](const QString& t) {
            const bool other = std::any_of(items.begin(), items.end(),
                                           [&](const Pointer& p) { return p != model && (*p).*m.tag == t; });
            return other || (!listed && root.contains(t));
        });
        root.insert(tag, m.entry(*model));
        const bool written = ZQMarkTemplateFile::writeTemplates(m.plistPath, root);
        if (written) {
            items.insert(items.begin(), model);
            if (m.saved)
                m.saved(model);
        }
        notify();
        return written;
    }

    // Puts the model in place of the listed template with its tag.
    bool update(const Pointer& model, bool makeFolder)
    {
        if (!model)
            return false;
        if (makeFolder) {
            if (!ZQMarkTemplateFile::makeFolder(m.folderPath, true))
                return false;
            ZQMarkTemplateFile::touch(m.plistPath);
        }
        const QString tag = (*model).*m.tag;
        const auto found =
            std::find_if(items.begin(), items.end(), [&](const Pointer& p) { return (*p).*m.tag == tag; });
        if (found == items.end())
            return false;
        QVariantMap root = ZQMarkTemplateFile::readForChange(m.plistPath);
        root.insert(tag, m.entry(*model));
        const bool written = ZQMarkTemplateFile::writeTemplates(m.plistPath, root);
        if (written) {
            *found = model;
            if (m.saved)
                m.saved(model);
        }
        notify();
        return written;
    }

    // Removes the entry under the model's tag, and the model itself when it is listed.
    bool remove(const Pointer& model)
    {
        if (!model || ((*model).*m.tag).isEmpty() || !QFileInfo::exists(m.plistPath))
            return false;
        QVariantMap root = ZQMarkTemplateFile::readForChange(m.plistPath);
        root.remove((*model).*m.tag);
        const bool written = ZQMarkTemplateFile::writeTemplates(m.plistPath, root);
        if (written) {
            if (m.deleted)
                m.deleted(model);
            if (const int i = indexOf(model); i >= 0)
                items.erase(items.begin() + i);
        }
        notify();
        return written;
    }

    bool removeAll()
    {
        if (!QFileInfo::exists(m.plistPath))
            return false;
        ZQMarkTemplateFile::readForChange(m.plistPath);  // keeps a damaged file aside
        const bool written = ZQMarkTemplateFile::writeTemplates(m.plistPath, {});
        if (written) {
            if (m.deletedAll)
                m.deletedAll(items);
            items.clear();
        }
        notify();
        return written;
    }

    // One model for every entry of the file that is a dictionary and that `read` makes a model
    // of (others are passed over); with `keyIsTag` the entry's key is its tag.
    template <class Read>
    void load(const QVariantMap& root, Read read, bool keyIsTag)
    {
        for (auto it = root.begin(); it != root.end(); ++it) {
            if (it.value().typeId() != QMetaType::QVariantMap)
                continue;
            Pointer model = read(it.value().toMap());
            if (!model)
                continue;
            if (keyIsTag)
                (*model).*m.tag = it.key();
            items.push_back(model);
        }
    }

    // "prefix" and one more than the largest N of the templates named "prefixN".
    QString nextName(const QString& prefix, QString Model::*name) const
    {
        QStringList names;
        for (const Pointer& model : items)
            names << (*model).*name;
        return ZQMarkTemplateFile::nextName(prefix, names);
    }

    void notify() const { orlo::NotificationCenter::defaultCenter().post(m.notification); }

    const QString& folderPath() const { return m.folderPath; }
    const QString& plistPath() const { return m.plistPath; }

private:
    int indexOf(const Pointer& model) const
    {
        const auto it = std::find(items.begin(), items.end(), model);
        return it == items.end() ? -1 : int(it - items.begin());
    }

    Setup m;
};
