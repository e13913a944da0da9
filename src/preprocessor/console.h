// The pre-processor's progress lines and messages.
#pragma once

#include <string_view>

#include "records/output_file.h"

namespace preprocessor {

class Console {
public:
    explicit Console(records::TextFile& out) : out_(out) {}

    /// Announces a stage and leaves the line open for `done`.
    void stage(std::string_view text);
    void done(std::string_view text = "DONE!");

    /// Writes each line of `text` behind one blank, starting on a fresh line.
    void line(std::string_view text = {});

    /// For routines that write whole lines themselves.
    records::TextFile& file();

private:
    records::TextFile& out_;
    bool lineOpen_ = false;
};

}  // namespace preprocessor
