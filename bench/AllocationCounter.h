#pragma once

// The benchmarks replace the global operator new with a counting one, so each benchmark can
// report heap allocations per frame next to its time.
namespace benchsupport {
long AllocationCount();
}
