#pragma once

class HBTabContents;

// The owner of one tab's contents, asked by the tab menu's reload command.
class HBTabContentsDelegate {
public:
    virtual ~HBTabContentsDelegate() = default;
    virtual bool canReloadContents(HBTabContents& contents) { return false; }
    virtual void reload() {}
};
