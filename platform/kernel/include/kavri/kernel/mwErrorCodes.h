#pragma once
// Error codes of the kernel stand-in's exceptions. The engine translates a kernel
// exception's text through the key "KavriCAM.MW:exceptions." followed by the code.

namespace misc {
struct mwErrorCodes {
    enum : int {
        General = 0,
        NullPointer = 1,
        BadData = 2,           // serialised bytes that cannot be read
        Checksum = 3,          // checksum trailer missing or wrong
        Version = 4,           // serialised format of an unknown version
        MethodNotAvailable = 5,// no calculator for the calculation method and pattern
        InvalidInput = 6,      // a calculation input that the calculator refuses
        Aborted = 7,           // the update handler asked the calculation to stop
        File = 8,              // a file that cannot be opened, read or written
    };
};
}  // namespace misc
