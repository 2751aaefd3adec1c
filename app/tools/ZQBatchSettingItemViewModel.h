#pragma once

// The common base of every batch tool's settings record: the panels hand one of these to the
// batch run, which reads it as the record of its tool.
class ZQBatchSettingItemViewModel {
public:
    ZQBatchSettingItemViewModel() = default;
    ZQBatchSettingItemViewModel(const ZQBatchSettingItemViewModel&) = default;
    ZQBatchSettingItemViewModel& operator=(const ZQBatchSettingItemViewModel&) = default;
    virtual ~ZQBatchSettingItemViewModel() = default;
};
