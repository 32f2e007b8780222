#pragma once
// Test hooks of the kernel stand-in. Not used by the product.

namespace kvpk::testing {

// The next call of the named PK_ function (for example "PK_BODY_boolean_2")
// throws std::runtime_error instead of running, once, on any thread. Lets tests
// reach the paths where an exception leaves a kernel call (error code 900).
void ThrowOnNextCall(const char* function);
// Disarms every armed function.
void ClearInjectedThrows();

}  // namespace kvpk::testing
