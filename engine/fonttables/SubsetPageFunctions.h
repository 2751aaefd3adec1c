#pragma once

#include <set>
#include <string>

class VTQPDFPage;
class VTQFormObject;
class VTQTextObject;

// The page functions that font subsetting on save uses around the font table library, over the
// engine's page-object model.

// Six random capital letters: the tag a subset font's BaseFont name gets in front of it.
std::string GeneratePrefix();

// Whether the page was changed since it was read: its dictionary's own change mark, or one in
// its resources.
bool IsDirtyPage(VTQPDFPage* page);

// Removes `count` items of a text object from item `start` on, keeping the other characters
// where they were drawn. Items are the characters with a kerning marker in front of every
// character that has a TJ adjustment before it. Returns the index of the last item that stays
// in front of the removed run (-1 when there is none, 0 when everything was removed); the
// caller resumes its walk at the following index. Requires 1 <= count, start + count <= items.
int DeleteTexts(VTQTextObject* text, int start, int count);

// Whether the page (or the form) draws one of `texts`, directly or through its forms; if so the
// fonts whose dictionaries have the given object numbers are removed from its font resources
// (and from those of the forms that draw them). Resources shared with other pages or forms are
// not changed: the holder gets its own copy first.
bool ExistReplaceFont(VTQPDFPage* page, const std::set<int>& fontObjectNumbers,
                      const std::set<const VTQTextObject*>& texts);
bool ExistReplaceFont(VTQFormObject* form, const std::set<int>& fontObjectNumbers,
                      const std::set<const VTQTextObject*>& texts);
