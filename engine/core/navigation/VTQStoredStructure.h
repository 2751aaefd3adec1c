#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VTQPDFDocument;

// The page tree and the outline as the file stores them, for readers that apply their own rules
// to them (the conversion library). Walks keep a visited set and a depth limit, so a tree whose
// entries lead back to an ancestor ends.

// Object numbers of the page dictionaries below the catalog's /Pages /Kids, depth first in array
// order, with a page listed again as often as the tree lists it. Nodes with /Kids are walked
// (a /Kids that is no array adds nothing); every other dictionary counts as a page; elements that
// are no dictionary are skipped. Empty without a document or a /Pages dictionary.
std::vector<uint32_t> VTQPageTreeObjectNumbers(VTQPDFDocument* document);

// The object number of each page in page order (0 for a page whose dictionary is direct or
// cannot be had).
std::vector<uint32_t> VTQPageObjectNumbers(VTQPDFDocument* document);

// One outline item as stored.
struct VTQStoredOutlineItem {
    bool typeIsOutlinesString = false;  // /Type is the string "Outlines"
    bool hasParent = false;             // /Parent is a dictionary
    std::string title;                  // /Title as UTF-8; empty when missing
    bool hasAction = false;             // /A is a dictionary
    int actionPage = -1;                // the page of a go-to action's destination, -1 for none
    enum DestKind { NoDest, NamedDest, PageDest, NumberDest, OtherDest };
    DestKind destKind = NoDest;         // /Dest taken as stored (a reference is not followed)
    // NamedDest (a string): the named destination's page, -1 for none; PageDest (an array whose
    // first element is a dictionary): that dictionary's object number (0 when direct); NumberDest
    // (an array whose first element is no dictionary): the first element as an integer (0 for an
    // empty array).
    int destValue = 0;
    std::vector<VTQStoredOutlineItem> children;
};

// The items of the catalog's /Outlines along the First/Next chains, at most `perLevel` items on
// each level and `maxDepth` levels; an item met a second time ends its chain.
std::vector<VTQStoredOutlineItem> VTQReadStoredOutline(VTQPDFDocument* document, int perLevel, int maxDepth);
