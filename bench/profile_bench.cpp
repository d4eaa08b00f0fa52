// Reading the profile's INI files: a 50,000-entry filter section, and one full settings save.
#include "app/SettingsStore.h"
#include "platform/ProfileFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::filesystem::path benchDir() {
    static std::filesystem::path dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "tarnel-bench-XXXXXX").string();
        if (!mkdtemp(t.data()))
            std::abort();
        return std::filesystem::path(t);
    }();
    return dir;
}

std::filesystem::path filterFile() {
    auto file = benchDir() / "Filter.ini";
    if (!std::filesystem::exists(file)) {
        std::ofstream out(file);
        out << "[PopFilter]\npop1=*/popup*\n[UrlFilter]\n";
        for (int i = 1; i <= 50000; ++i)
            out << "url" << i << "=http://ads" << i << ".example.com/banner/*.gif\n";
    }
    return file;
}

// Cold: the file changed on disk, so it is parsed again before the section is read.
void BM_FilterSectionCold(benchmark::State& state) {
    auto file = filterFile();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now());
        state.ResumeTiming();
        auto list = tarnel::ProfileFile(file).readNumbered("UrlFilter", "url");
        benchmark::DoNotOptimize(list.data());
        if (list.size() != 50000)
            state.SkipWithError("wrong count");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_FilterSectionCold)->Unit(benchmark::kMillisecond);

// Warm: the parsed file is cached; reading the section is one pass over the keys.
void BM_FilterSectionWarm(benchmark::State& state) {
    tarnel::ProfileFile f(filterFile());
    f.readInt("UrlFilter", "url1", 0);
    for (auto _ : state) {
        auto list = f.readNumbered("UrlFilter", "url");
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_FilterSectionWarm)->Unit(benchmark::kMillisecond);

// One SaveSettings: every key marked save, written with one atomic replacement (fsync included).
void BM_SaveSettings(benchmark::State& state) {
    tarnel::ProfileFile f(benchDir() / "Tarnel.ini");
    tarnel::SettingsStore s;
    int i = 0;
    for (auto _ : state) {
        s.set(tarnel::SettingKey::TabSize, ++i);
        if (!s.save(f))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
