// One draw of each pose on the simulated desktop, beside memcpy of the bytes
// that draw moves. Every draw is a handful of rectangle copies, so the ratio
// says how far the engine's own work is from the bare cost of the pixels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/mascot.h"
#include "platform/sim/sim_engine_services.h"

namespace {

using namespace nuppel;

struct pose_case {
    int pose;
    std::int32_t w, h;
    int copies; // rectangle copies of one steady draw
    void (mascot::*draw)();
};

// A steady draw: poses 1 and 2 erase, grab, composite twice, present twice;
// poses 3 and 4 erase every second call; the perch grabs twice, composites,
// copies into its picture.
constexpr pose_case cases[] = {
    {1, 62, 124, 7, &mascot::shownuppel1}, {2, 129, 52, 7, &mascot::shownuppel2},
    {3, 46, 91, 6, &mascot::shownuppel3},  {4, 46, 91, 6, &mascot::shownuppel4},
    {5, 108, 92, 5, &mascot::shownuppel5},
};

struct world : sim::sim_engine_services {
    mascot engine{{desk, gfx, perch, store, random, clk}};

    world() : sim_engine_services(1024, 768) {
        desk.set_taskbar({0, 728, 1024, 768});
        window_handle target = desk.add_window(
            {.bounds = {300, 300, 700, 600}, .title = "target", .paint = sim::noise(7)});
        desk.set_foreground(target);
        desk.run_message_loop();
        engine.load();
        engine.load_perch();
        engine.state.target_rect = {300, 300, 700, 600};
    }
};

void bm_draw(benchmark::State& st) {
    const pose_case& c = cases[st.range(0)];
    world w;
    (w.engine.*c.draw)(); // the placement, outside the loop
    for (auto _ : st) {
        (w.engine.*c.draw)();
        benchmark::ClobberMemory();
    }
    st.SetLabel("pose " + std::to_string(c.pose));
    st.SetBytesProcessed(st.iterations() * c.copies * c.w * c.h * 4);
}
BENCHMARK(bm_draw)->DenseRange(0, 4);

// The same bytes as one draw of each pose, moved by memcpy row by row.
void bm_memcpy(benchmark::State& st) {
    const pose_case& c = cases[st.range(0)];
    std::vector<std::uint32_t> from(static_cast<std::size_t>(c.w) * c.h, 0x123456u);
    std::vector<std::uint32_t> to(from.size());
    for (auto _ : st) {
        for (int copy = 0; copy < c.copies; ++copy)
            for (std::int32_t row = 0; row < c.h; ++row)
                std::memcpy(&to[static_cast<std::size_t>(row) * c.w],
                            &from[static_cast<std::size_t>(row) * c.w], c.w * 4u);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    st.SetLabel("pose " + std::to_string(c.pose));
    st.SetBytesProcessed(st.iterations() * c.copies * c.w * c.h * 4);
}
BENCHMARK(bm_memcpy)->DenseRange(0, 4);

// Prints, after the usual table, each pose's draw time over its memcpy time.
class ratio_reporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool draw = run.run_name.function_name == "bm_draw";
            (draw ? draw_ns_ : memcpy_ns_)[run.report_label] = run.GetAdjustedCPUTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %12s %12s %8s\n", "pose", "draw ns", "memcpy ns", "ratio");
        for (const auto& [label, draw] : draw_ns_) {
            const double copy = memcpy_ns_[label];
            std::printf("%-8s %12.0f %12.0f %8.1f\n", label.c_str(), draw, copy,
                        copy > 0 ? draw / copy : 0.0);
        }
    }

private:
    std::map<std::string, double> draw_ns_, memcpy_ns_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
