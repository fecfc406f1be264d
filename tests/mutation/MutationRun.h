// Runs a loader over mutated copies of its seed inputs under a watchdog: a
// crash, an input that runs past the time limit or memory past the limit
// ends the process with the loader, iteration and stage named, and leaves
// the input beside the test as mutation-<loader>-<iteration>.bin.
//
// LORVANE_MUTATION_ROUNDS sets the inputs per loader (a long local run),
// LORVANE_MUTATION_FIRST the first iteration (to run one again alone).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Mutator.h"

// What one input may cost at most.
constexpr unsigned long kMutationMillisecondsPerInput = 10000;
constexpr unsigned long long kMutationPeakBytes = 600ull << 20;

// Inputs per loader in a plain run: a few thousand over all loaders.
constexpr unsigned kDefaultMutationRounds = 120;

// Names the step of the current input (load, draw, store, copy) for the
// watchdog's report.
void SetMutationStage(const char* pszStage);

// The process's peak commit charge so far.
unsigned long long MutationPeakBytes();

// Loads one input; when the loader accepts it, draws, stores and copies what
// was read. Answers whether the loader accepted the input. A framework
// exception ending the load counts as a refusal; any exception from the
// later steps is a failure.
typedef std::function<bool(const MutationBytes&)> MutationRunner;

// Checks that every seed is accepted as it is, then runs the mutated inputs.
void RunMutations(const std::string& loader, const std::vector<MutationBytes>& seeds, const MutationRunner& run);
// Runs inputs that once failed, each under the same watchdog and limits as a
// mutated one.
void RunFoundInputs(const std::string& loader, const std::vector<MutationBytes>& inputs, const MutationRunner& run);
