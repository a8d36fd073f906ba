// Shared by the benchmark programs: the sample printer installed in a state of the
// program's own, and kvhost run as a process whose CPU time is the figure.
#pragma once
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace kvbench {

// A new state folder below the temporary folder, removed when the program ends.
std::string NewStateFolder(const char* tag);

// A state in which the sample printer is already installed (kvhost's first use does it).
const std::string& SampleState();

// Runs kvhost on a state with its output thrown away; answers the CPU seconds (user and
// system) the process used, or a negative number (with the benchmark's error set) when it
// failed.
double RunKvhost(benchmark::State& state, const std::string& stateFolder, const std::vector<std::string>& args);

// The sample driver folder of the office laser.
std::string SampleDriverFolder();

}  // namespace kvbench
