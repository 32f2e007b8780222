#pragma once
// The MFC exceptions that the modules raise and catch: the archive error
// (CArchiveException with its cause) and the out-of-memory error. Thrown and
// caught by value here (MFC throws pointers); what() carries a readable text.

#include <stdexcept>
#include <string>

class CException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CArchiveException : public CException {
public:
    // MFC's causes, with their numbers.
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, const std::string& text = std::string())
        : CException(text.empty() ? "archive error" : text), m_cause(cause) {}

    int m_cause;
};

class CMemoryException : public CException {
public:
    explicit CMemoryException(const std::string& text = "out of memory") : CException(text) {}
};
