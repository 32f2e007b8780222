#pragma once
// Refusing a job whose input a calculator cannot use: the message says what is
// wrong and what to do, with its numbers as arguments.

#include <string>
#include <utility>
#include <vector>

#include "kavri/kernel/mwErrorCodes.h"
#include "kavri/kernel/mwException.h"

namespace kvmw::calc {

[[noreturn]] inline void Refuse(const std::wstring& text, std::vector<misc::mwExceptionArgument> args = {}) {
    throw misc::mwException(misc::mwErrorCodes::InvalidInput, text, std::move(args));
}
// The same with the job's name in front of the text.
[[noreturn]] inline void RefuseJob(const wchar_t* job, const std::wstring& text,
                                   std::vector<misc::mwExceptionArgument> args = {}) {
    Refuse(job + text, std::move(args));
}

}  // namespace kvmw::calc
