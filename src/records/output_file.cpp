// Buffered text and byte files, written through the system calls.
#include "records/output_file.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "records/fatal_error.h"

namespace records {

static_assert(std::endian::native == std::endian::little, "byte streams are written from memory");

namespace {

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) bytes.remove_prefix(written);
    }
    return true;
}

/// The files in existence, as stdio keeps a list of its own streams.
std::vector<OutputFile*>& liveFiles() {
    static std::vector<OutputFile*> files;
    return files;
}

}  // namespace

OutputFile::OutputFile() {
    liveFiles().push_back(this);
}

OutputFile::OutputFile(std::string path, OpenMode mode) : path_(std::move(path)), mode_(mode) {
    if (mode == OpenMode::whenComplete) followLink();
    if (mode != OpenMode::onFirstWrite) open();
    liveFiles().push_back(this);
}

OutputFile::OutputFile(OutputFile&& other) noexcept : OutputFile() {
    swap(other);
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    OutputFile(std::move(other)).swap(*this);
    return *this;
}

OutputFile::~OutputFile() {
    std::erase(liveFiles(), this);
    if (mode_ == OpenMode::whenComplete && !path_.empty()) {
        if (descriptor_ != notOpen) ::close(descriptor_);
        std::remove(pathWritten().c_str());
        return;
    }
    try {
        close();
    } catch (const FatalError&) {
        // Only a run that is failing anyway leaves its files to their destructors.
        if (descriptor_ != notOpen && !path_.empty()) ::close(descriptor_);
    }
}

void OutputFile::swap(OutputFile& other) noexcept {
    std::swap(path_, other.path_);
    std::swap(mode_, other.mode_);
    std::swap(descriptor_, other.descriptor_);
    std::swap(interactive_, other.interactive_);
    std::swap(buffer_, other.buffer_);
}

void OutputFile::attachToConsole() {
    descriptor_ = STDOUT_FILENO;
    interactive_ = isatty(STDOUT_FILENO) == 1;
}

/// Renaming onto a link would replace the link, and leave the file behind it as it was.
void OutputFile::followLink() {
    std::error_code error;
    if (!std::filesystem::is_symlink(path_, error)) return;
    const auto target = std::filesystem::canonical(path_, error);
    if (std::filesystem::is_regular_file(target, error)) {
        path_ = target;
    } else {
        mode_ = OpenMode::replace;
    }
}

std::string OutputFile::pathWritten() const {
    return mode_ == OpenMode::whenComplete ? path_ + ".partial" : path_;
}

void OutputFile::open() {
    // A write past the user's limit on file sizes is to fail, not to kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const int position = mode_ == OpenMode::append ? O_APPEND : O_TRUNC;
    descriptor_ = ::open(pathWritten().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | position, 0666);
    if (descriptor_ == notOpen) fail("create");
    // ext4 forces a truncated file to disk when it is next closed, which can take longer than a
    // whole run. So let that happen now, while it is empty.
    const int probe = ::open(pathWritten().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe >= 0) ::close(probe);
    buffer_.reserve(2 * flushSize_);
}

void OutputFile::fail(std::string_view action) {
    const char* reason = std::strerror(errno);
    buffer_.clear();
    throw FatalError(fmt::format("Cannot {} {}: {}", action,
                                 path_.empty() ? "the console" : "file " + path_, reason));
}

void OutputFile::flush() {
    if (buffer_.empty()) return;
    if (descriptor_ == notOpen) {
        if (path_.empty()) return;
        open();
    }
    if (!writeAll(descriptor_, buffer_)) fail("write");
    buffer_.clear();
}

void OutputFile::flushAll() noexcept {
    for (OutputFile* file : liveFiles()) {
        try {
            file->flush();
        } catch (const FatalError&) {
            // The other files may still be saved.
        }
    }
}

void OutputFile::close() {
    flush();
    if (path_.empty()) return;
    if (descriptor_ != notOpen && ::close(std::exchange(descriptor_, notOpen)) != 0) fail("write");
    if (mode_ == OpenMode::whenComplete && std::rename(pathWritten().c_str(), path_.c_str()) != 0) {
        fail("replace");
    }
    path_.clear();
}

TextFile TextFile::console() {
    TextFile file;
    file.attachToConsole();
    return file;
}

void TextFile::line(std::string_view text) {
    buffer().append(text) += '\n';
    endRecord();
}

void TextFile::put(std::string_view text) {
    buffer().append(text);
    endRecord();
}

void ByteFile::append(std::string& out, std::span<const std::int32_t> values) {
    out.append(reinterpret_cast<const char*>(values.data()), values.size_bytes());
}

void ByteFile::append(std::string& out, std::span<const double> values) {
    out.append(reinterpret_cast<const char*>(values.data()), values.size_bytes());
}

void ByteFile::append(std::string& out, FixedText text) {
    const auto kept = text.text.substr(0, text.length);
    out.append(kept).append(text.length - kept.size(), ' ');
}

}  // namespace records
