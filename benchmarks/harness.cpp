// The benchmarks' main program, with the table of results and targets.
#include "harness.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>

#include "support/files.h"

namespace benchmarks {

namespace {

bool runsWell(std::vector<std::string> command) {
    std::vector<char*> words;
    for (auto& word : command) words.push_back(word.data());
    words.push_back(nullptr);
    std::filesystem::remove("console.log");  // Emptying it instead would force it to disk.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "console.log",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0666);
    pid_t child = 0;
    int status = posix_spawn(&child, words[0], &actions, nullptr, words.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (status == 0) waitpid(child, &status, 0);
    return status == 0;
}

/// The yardstick: libm's exp over 1000 varied arguments, in seconds per call.
double timeOfExp() {
    std::vector<double> arguments(1000);
    for (std::size_t i = 0; i < arguments.size(); ++i) arguments[i] = 30 * std::sin(i);
    std::vector<double> times(2001);
    for (double& time : times) {
        const auto start = std::chrono::steady_clock::now();
        for (const double x : arguments) benchmark::DoNotOptimize(std::exp(x));
        time = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2] / static_cast<double>(arguments.size());
}

std::string durationText(double seconds) {
    if (seconds >= 1) return fmt::format("{:.3g} s", seconds);
    if (seconds >= 1e-3) return fmt::format("{:.3g} ms", seconds * 1e3);
    return fmt::format("{:.3g} us", seconds * 1e6);
}

double secondsOf(const benchmark::BenchmarkReporter::Run& run) {
    return run.real_accumulated_time /
           static_cast<double>(std::max<std::int64_t>(run.iterations, 1));
}

/// The table of all cases, printed once they have all run: the exp yardstick is measured at the
/// start and after every case, and the fastest measurement counts, since the machine's slow phases
/// (a virtual machine's can last seconds and take half its speed) only ever add to a time. While
/// the cases run, a line for each goes to the standard error.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override {
        measureExp();
        return true;
    }

    /// The repetitions of one case. Other work on the machine only ever adds to a time, so the
    /// fastest counts.
    void ReportRuns(const std::vector<Run>& runs) override {
        if (runs.front().run_type == Run::RT_Aggregate) return;
        const Run& run = *std::ranges::min_element(runs, {}, secondsOf);
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
        const double seconds = secondsOf(run);
        if (!run.error_occurred) times_[name] = seconds;
        GetErrorStream() << fmt::format("{:<44}{:>10}", name,
                                        run.error_occurred ? "skipped" : durationText(seconds))
                         << std::endl;
        cases_.push_back({name, run});
        measureExp();
    }

    void Finalize() override {
        show(
            fmt::format("One scalar exp call takes {:.2f} ns (the fastest of {} measurements over "
                        "the run). Times are the best of their repetitions.\n",
                        1e9 * expTime_, expMeasurements_));
        showRow("case", "time", "exp calls", "peak", "target");
        for (const auto& [name, run] : cases_) {
            if (run.error_occurred) {
                showRow(name, "", "", "", "skipped: " + run.error_message);
                continue;
            }
            const double seconds = secondsOf(run);
            const double peak = counter(run, "peak");
            showRow(name, durationText(seconds), fmt::format("{:.3g}", seconds / expTime_),
                    peak > 0 ? fmt::format("{:.1f} MB", peak) : "", verdict(run, seconds));
        }
    }

private:
    struct Case {
        std::string name;
        Run run;
    };

    void measureExp() {
        expTime_ = std::min(expTime_, timeOfExp());
        ++expMeasurements_;
    }

    static double counter(const Run& run, const std::string& name) {
        const auto found = run.counters.find(name);
        return found == run.counters.end() ? 0 : found->second.value;
    }

    std::string verdict(const Run& run, double seconds) const {
        std::string text;
        const auto check = [&](const char* name, double value, const auto& describe) {
            const double limit = counter(run, name);
            if (limit == 0) return;
            text += (text.empty() ? "" : ", ") + describe(limit) + (value > limit ? " MISSED" : "");
        };
        check("seconds", seconds, durationText);
        check("expCalls", seconds / expTime_,
              [](double n) { return fmt::format("{:.3g} exp", n); });
        check("megabytes", counter(run, "peak"), [](double n) { return fmt::format("{} MB", n); });
        if (const auto reference = times_.find(run.report_label); reference != times_.end()) {
            const double ratio = seconds / reference->second;
            check("ratio", ratio, [&](double limit) {
                return fmt::format("{} x {} (is {:.2f})", limit, reference->first, ratio);
            });
        }
        return text;
    }

    void showRow(std::string_view name, std::string_view time, std::string_view calls,
                 std::string_view peak, std::string_view target) {
        show(fmt::format("{:<44}{:>10}{:>11}{:>10}  {}", name, time, calls, peak, target));
    }

    void show(const std::string& line) { GetOutputStream() << line << std::endl; }

    double expTime_ = std::numeric_limits<double>::infinity();
    int expMeasurements_ = 0;
    std::vector<Case> cases_;
    std::map<std::string, double> times_;
};

}  // namespace

void setTarget(benchmark::State& state, const Target& target) {
    state.counters["seconds"] = target.seconds;
    state.counters["expCalls"] = target.expCalls;
    state.counters["megabytes"] = target.megabytes;
    state.counters["ratio"] = target.ratio;
    state.SetLabel(target.reference);
}

bool requireSharedData(benchmark::State& state) {
    if (!support::haveSharedData()) state.SkipWithError("the shared data folder is absent");
    return support::haveSharedData();
}

void timeProgram(benchmark::State& state, const std::string& program,
                 const std::vector<std::string>& arguments) {
    std::vector<std::string> command{std::string(PROGRAM_DIR) + "/" + program};
    command.insert(command.end(), arguments.begin(), arguments.end());

    // A child of this process would start out with this process's own peak.
    std::vector<std::string> measured{"/usr/bin/time", "-f", "%M", "-o", "peak.log"};
    measured.insert(measured.end(), command.begin(), command.end());
    if (!runsWell(measured)) return state.SkipWithError("the run failed");
    state.counters["peak"] = std::stod(support::readFile("peak.log")) * 1024 / 1e6;

    for ([[maybe_unused]] auto _ : state) runsWell(command);
}

}  // namespace benchmarks

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmarks::TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);
}
