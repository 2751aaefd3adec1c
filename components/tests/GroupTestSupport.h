/*
 * Turns the list's delegate calls into short strings, so a test can compare a whole sequence of
 * reports at once, and supplies ready-made entries to fill a list with. Records passed along are
 * kept as shared pointers, which lets tests check identity as well as text.
 */
#pragma once

#include "MenuTestSupport.h"

#include "controls/ComponentButtonProperty.h"
#include "menus/ComponentGroup.h"

// Records the list's reports as "show", "select:<identifier>", "dismiss" and so on, each with
// the list it named.
struct GroupRecorder : QObject, ComponentGroupDelegate {
    QStringList calls;
    QList<ComponentGroup*> groups;
    QList<std::shared_ptr<ComponentMenuitemProperty>> selected;
    QList<std::shared_ptr<ComponentInputProperty>> searches;
    // Adds to both lists together, so groups[i] is the sender of calls[i] as long as they are
    // cleared together.
    void log(ComponentGroup* g, const QString& call)
    {
        calls << call;
        groups << g;
    }
    void componentGroupDidShow(ComponentGroup* g) override { log(g, "show"); }
    void componentGroupDidSelect(ComponentGroup* g, std::shared_ptr<ComponentMenuitemProperty> e) override
    {
        log(g, "select:" + e->identifier);
        selected << e;
    }
    void componentGroupDidDismiss(ComponentGroup* g) override { log(g, "dismiss"); }
    void componentGroupButtonCLicked(ComponentGroup* g, std::shared_ptr<ComponentButtonProperty> b) override
    {
        log(g, "button:" + b->identifier);
    }
    void componentGroupSearchInputDidChanged(ComponentGroup* g, std::shared_ptr<ComponentInputProperty> p) override
    {
        log(g, "search:" + p->text);
        // Only changes are collected here; the end of editing leaves just its string in calls.
        searches << p;
    }
    void componentGroupSearchInputDidEndEditing(ComponentGroup* g, std::shared_ptr<ComponentInputProperty> p) override
    {
        log(g, "searchEnd:" + p->text);
    }
};

// A count of 2 gives "Entry 0" and "Entry 1" with identifiers e0 and e1. The prefix alters only
// the text, and a count of 0 gives an empty list.
inline MenuItems numberedEntries(int count, const QString& prefix = "Entry ")
{
    MenuItems items;
    for (int i = 0; i < count; ++i)
        items << entry(prefix + QString::number(i), "e" + QString::number(i));
    return items;
}
