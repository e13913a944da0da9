// From the raw sensitivities of the .SNY file to the normalised ones of the .SEN file. After the
// header, each record holds a time, the value of every variable, and reaction by reaction their
// sensitivities.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "reactors/reactor.h"
#include "run/run.h"

namespace reactors {

namespace {

using records::FixedText;
using scheme_file::nameWidth;
using scheme_file::textWidth;

/// Reads the .SNY file piece by piece: it can be much larger than the memory.
class RawFile {
public:
    explicit RawFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb"), std::fclose) {
        if (!file_) run::fail("Cannot read " + path);
        reactions_ = takeHeaderPart(textWidth);
        variables_ = takeHeaderPart(nameWidth);
    }

    /// Empty if the file is.
    const std::string& header() const { return header_; }
    std::size_t variables() const { return variables_; }
    std::size_t recordSize() const { return 1 + variables_ * (1 + reactions_); }

    /// Fills `values` from the start of record `index`; false when there is no such record.
    bool read(std::size_t index, std::span<double> values) {
        const auto position =
            static_cast<long>(header_.size() + index * recordSize() * sizeof(double));
        return std::fseek(file_.get(), position, SEEK_SET) == 0 &&
               std::fread(values.data(), sizeof(double), values.size(), file_.get()) ==
                   values.size();
    }

private:
    /// A count and as many texts.
    std::size_t takeHeaderPart(std::size_t width) {
        std::uint32_t count = 0;
        if (std::fread(&count, sizeof count, 1, file_.get()) != 1) return 0;
        std::string texts(count * width, ' ');
        if (std::fread(texts.data(), width, count, file_.get()) != count) return 0;
        header_.append(reinterpret_cast<const char*>(&count), sizeof count).append(texts);
        return count;
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::string header_;
    std::size_t reactions_ = 0;
    std::size_t variables_ = 0;
};

/// Per variable, 1 over the largest value that it takes; 0 if it is never positive.
std::vector<double> scalesOf(RawFile& raw) {
    std::vector<double> VMAX(raw.variables());
    std::vector<double> timeAndValues(1 + raw.variables());
    for (std::size_t index = 0; raw.read(index, timeAndValues); ++index) {
        for (std::size_t k = 0; k < VMAX.size(); ++k)
            VMAX[k] = std::max(VMAX[k], timeAndValues[1 + k]);
    }
    for (double& largest : VMAX) largest = std::isnormal(largest) ? 1 / largest : 0;
    return VMAX;
}

void normalise(RawFile raw, records::ByteFile& SEN) {
    const std::vector<double> scales = scalesOf(raw);
    const std::size_t NVS = scales.size();
    std::vector<double> record(raw.recordSize());
    SEN.write(FixedText{raw.header(), raw.header().size()});
    for (std::size_t index = 0; raw.read(index, record); ++index) {
        for (std::size_t first = 1 + NVS; first < record.size(); first += NVS) {
            for (std::size_t k = 0; k < NVS; ++k) record[first + k] *= scales[k];
        }
        SEN.write(record);
    }
}

}  // namespace

void NORMALIZESENS(run::Run& run) {
    if (!run.files.SNY) return;
    const std::string rawPath = run.files.SNY->path();
    run.files.SNY->close();
    run.files.SNY.reset();

    records::ByteFile SEN(run.files.outputName(".SEN"));
    normalise(RawFile(rawPath), SEN);
    SEN.close();
    std::remove(rawPath.c_str());
}

}  // namespace reactors
