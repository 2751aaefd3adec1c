#pragma once

// The content-editing usage events, each recorded at most once per run into the local event log.
class ZQAnalyticsManager {
public:
    static ZQAnalyticsManager& manager();
    bool isEdit_EditText = false;
    bool isEdit_EditImage = false;
    void trackEditTextEvent();
    void trackEditImageEvent();
};
