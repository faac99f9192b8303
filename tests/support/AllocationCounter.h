#pragma once

// Every test program replaces the global operator new with a counting one, so a test can
// assert that a warm path allocates nothing: compare AllocationCount() before and after.
// It also keeps the heap bytes in use and their peak, so a test can bound the memory of a
// piece of work: ResetPeakBytes() before, PeakBytes() - the bytes live then, after.
namespace testsupport {
long AllocationCount();
long LiveBytes();
long PeakBytes();
// The peak starts again from the bytes live now.
void ResetPeakBytes();
}  // namespace testsupport
