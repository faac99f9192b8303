#pragma once

// Every test program replaces the global operator new with a counting one, so a test can
// assert that a warm path allocates nothing: compare AllocationCount() before and after.
namespace testsupport {
long AllocationCount();
}
