#pragma once

// The converter base of the writers that write one output file from the collected pages. The
// output is written once: by finish(), whose result becomes the conversion's, or else when the
// writer is destroyed. Either runs under the converter's mutex and writes only while the
// conversion is valid, so a cancel comes either before the output or after it.

#include <mutex>

#include "conversion/converter.h"

namespace nimbra::writers {

class OutputWriter : public nimbra::common::Converter {
public:
    using Converter::Converter;

    // 0 when the output is in place; 1 after a cancel (nothing written); write_failure() when
    // it could not be written. A second call answers the first result.
    nimbra::base::ErrorCode finish()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!finished_)
            result_ = write_locked();
        return result_;
    }

    // Walks the collected pages and writes the output; true when all of it reached its place.
    // The mutex is held by the caller.
    virtual bool write_output() = 0;
    // Why write_output failed, as the conversion answers it: by default the output could not be
    // written (90); a writer that knows better says so.
    virtual nimbra::base::ErrorCode write_failure() const { return nimbra::base::kOutputWriteFailed; }

protected:
    // For the writers' destructors: writes, unless finish() did.
    void finish_on_destruction()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!finished_)
            write_locked();
    }

private:
    nimbra::base::ErrorCode write_locked()
    {
        finished_ = true;
        if (!valid_)
            return nimbra::base::kCancelled;
        return write_output() ? nimbra::base::kSuccess : write_failure();
    }

    bool finished_ = false;
    nimbra::base::ErrorCode result_ = nimbra::base::kSuccess;
};

}  // namespace nimbra::writers
