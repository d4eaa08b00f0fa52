#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

namespace tarnel {

// Download speed over the last few seconds, and the texts the download window shows.
class TransferRate {
  public:
    using time_point = std::chrono::steady_clock::time_point;

    void add(time_point when, int64_t totalBytes);
    // Bytes per second over the window; 0 until two samples exist.
    double bytesPerSecond() const;

    static std::string formatBytes(int64_t bytes);
    static std::string formatRate(double bytesPerSecond);
    // "剩余 1:05", or empty when the total or the speed is unknown.
    static std::string formatRemaining(int64_t received, int64_t total, double bytesPerSecond);

  private:
    static constexpr std::chrono::seconds kWindow{3};
    std::deque<std::pair<time_point, int64_t>> samples_;
};

} // namespace tarnel
