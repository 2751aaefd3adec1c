#pragma once

// The outline tree's link keeping, shared by the outline items and the page bookmarks kept in
// the outline. Every walk here keeps a set of the items it met and stops at a depth limit, so
// cyclic or shared links in a file end the walk instead of looping.

#include "core/navigation/VTQNavigationHelpers.h"

#include <set>
#include <utility>

namespace vtq::outline {

// Identity of an item: its object number, or its address for a direct dictionary.
using ItemKey = std::pair<int, const void*>;
ItemKey keyOf(pdf_obj* item);

// Guarded single reads and writes of item entries; null, 0 or false when MuPDF fails. An entry is
// returned with its own reference, so that rewriting the entry that held it cannot free it.
vtq::nav::ObjectRef dictEntry(pdf_obj* item, pdf_obj* key);  // the entry when it is a dictionary
bool hasEntry(pdf_obj* item, pdf_obj* key);
int countOf(pdf_obj* item, bool* present = nullptr);
bool isIndirectDict(pdf_obj* item);
bool putEntry(pdf_obj* item, pdf_obj* key, pdf_obj* value);
bool removeEntry(pdf_obj* item, pdf_obj* key);

// The item whose /Title bytes are exactly "Bookmarks": the hidden container of page bookmarks.
bool isBookmarkContainer(pdf_obj* item);

// Unlinks `item` from its parent's chain of children (the parent from its /Parent, or
// `rememberedParent` when that one has no /First). False, with nothing changed, when the item
// is not among the parent's children. On success `formerParent` is the parent it left.
bool unlink(pdf_obj* item, pdf_obj* rememberedParent, vtq::nav::ObjectRef* formerParent);

// Removes every /Next among `parent`'s children that refers to `item` (a chain that looped back
// to an item taken out of it would otherwise bring it back).
void cutLinksTo(pdf_obj* parent, pdf_obj* item);

// True when `target` is `item` or one of its descendants, or when the walk cannot tell (it hit
// the depth limit): linking `item` below `target` would then risk a cycle.
bool reaches(pdf_obj* item, pdf_obj* target);

// Rewrites /Parent, /Prev, /Last and the signed /Count of the tree that holds `item`, from the
// top reached through /Parent (the document's outline dictionary when it is on the way). Links
// that come back to an item already met are cut. Only entries whose value is wrong are written.
void repair(pdf_document* doc, pdf_obj* item);

}  // namespace vtq::outline
