// Start-up time: from process start to the first page loaded, for Tarnel and for a bare Qt WebEngine
// window, alternating, on the same local page. Prints each run and the medians.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds until the program prints a line containing marker; -1 when it ends without it.
double timeToLine(const std::vector<std::string>& args, const std::string& marker) {
    int out[2];
    if (pipe(out) != 0)
        return -1;
    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string seen;
    char buf[512];
    double ms = -1;
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
        seen.append(buf, static_cast<size_t>(n));
        if (ms < 0 && seen.find(marker) != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    auto dir = std::filesystem::temp_directory_path() / ("tarnel-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto page = dir / "page.html";
    std::ofstream(page) << "<html><head><title>start</title></head><body><h1>Start-up page</h1>"
                        << "<p>A local page for timing the first load.</p></body></html>";
    std::string url = "file://" + page.string();
    std::string profile = (dir / "profile").string();

    std::vector<double> tarnel, bare;
    // One unmeasured run each fills the profile and the file caches.
    timeToLine({TARNEL_EXE, "--profile", profile, "--screenshot", (dir / "s.png").string(), url},
               "page loaded");
    timeToLine({BARE_EXE, url}, "loaded");
    for (int i = 0; i < runs; ++i) {
        double t = timeToLine(
            {TARNEL_EXE, "--profile", profile, "--screenshot", (dir / "s.png").string(), url}, "page loaded");
        double b = timeToLine({BARE_EXE, url}, "loaded");
        std::printf("run %d: tarnel %.0f ms, bare window %.0f ms\n", i + 1, t, b);
        tarnel.push_back(t);
        bare.push_back(b);
    }
    double mt = median(tarnel), mb = median(bare);
    std::printf("median: tarnel %.0f ms, bare window %.0f ms, ratio %.2f\n", mt, mb, mb > 0 ? mt / mb : 0);
    std::filesystem::remove_all(dir);
    return 0;
}
