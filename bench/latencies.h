/*
 * Times single calls on the steady clock and, when the object is destroyed, sorts the samples and
 * writes the figures to the benchmark's counters, so it has to go out of scope while the state is
 * still alive.
 */
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

// Times each iteration, so that the median, the 99th percentile and the worst case appear as
// counters.
class Latencies {
 public:
  explicit Latencies(benchmark::State& state) : state_(state) {
    samples_.reserve(state.max_iterations);
  }
  ~Latencies() {
    if (samples_.empty()) return;
    std::sort(samples_.begin(), samples_.end());
    state_.counters["median_us"] = samples_[samples_.size() / 2];
    // With 1500 samples this is index 1485.
    state_.counters["p99_us"] = samples_[samples_.size() * 99 / 100];
    state_.counters["max_us"] = samples_.back();
  }

  template <class F>
  void Measure(F&& operation) {
    const auto start = std::chrono::steady_clock::now();
    operation();
    const auto end = std::chrono::steady_clock::now();
    samples_.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }

 private:
  benchmark::State& state_;
  std::vector<double> samples_;
};
