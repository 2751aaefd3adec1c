#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum ConventionCaculateType : int32_t {
    ConventionCaculateType_None = 0,
    ConventionCaculateType_Sum = 1,
    ConventionCaculateType_Product = 2,
    ConventionCaculateType_Average = 3,
    ConventionCaculateType_Minimum = 4,
    ConventionCaculateType_Maximum = 5,
    // The same operations under the names the form-script writers use.
    CONVENTION_CACULATE_NONE = ConventionCaculateType_None,
    CONVENTION_CACULATE_SUM = ConventionCaculateType_Sum,
    CONVENTION_CACULATE_PRD = ConventionCaculateType_Product,
    CONVENTION_CACULATE_AVG = ConventionCaculateType_Average,
    CONVENTION_CACULATE_MIN = ConventionCaculateType_Minimum,
    CONVENTION_CACULATE_MAX = ConventionCaculateType_Maximum,
};

// The one kind of calculation script the form layer writes and reads back:
// AFSimple_Calculate("SUM",new Array("a","b")); — an operation over a list of fields.
// Scripts come from files, so they are scanned by hand in linear time, never by a regex engine.
class VTQPDFConventionCaculate {
public:
    explicit VTQPDFConventionCaculate(const std::string& script);

    ConventionCaculateType getCaculateType() const { return m_type; }
    bool isConventionCaculate() const { return m_isConvention; }
    std::vector<std::string> getFields() const { return m_fields; }

    // The operation text upper-cased and compared with the five known texts; 0 when none.
    static ConventionCaculateType convertCaculateType(const std::string& text);
    // "SUM", "PRD", "AVG", "MIN" or "MAX" for 1 to 5; empty otherwise.
    static std::string getConventionCaculateType(ConventionCaculateType type);

    void print() const;

    // Longer scripts are not scanned: they are not the short calls the form layer writes.
    static constexpr size_t kMaxScriptLength = 1u << 20;

private:
    ConventionCaculateType m_type = ConventionCaculateType_None;
    std::vector<std::string> m_fields;
    bool m_isConvention = false;
};
