#pragma once
// Template part of Session.h.

#include <Standard_Failure.hxx>
#include <Standard_OutOfMemory.hxx>

#include <exception>
#include <new>

namespace kvgeom {

// Test hook (kavri/pk/pk_debug.h): throws when the named function is armed.
void MaybeThrowInjected(const char* function);

template <typename F>
PK_ERROR_code_t Guarded(const char* function, F&& body) {
  Lock lock(Session::Get().Mutex());
  MaybeThrowInjected(function);
  try {
    return body();
  } catch (const Standard_OutOfMemory&) {
    throw std::bad_alloc();
  } catch (const Standard_Failure& f) {
    return Fail(PK_ERROR_modelling_failed, function,
                std::string("modeller failure: ") + (f.GetMessageString() ? f.GetMessageString() : ""));
  } catch (const std::bad_alloc&) {
    // Memory running out is no fault of the arguments: an error code would
    // read as one (a body without faces, a file without shapes). The level
    // that can let go of what it holds says that memory ran out.
    throw;
  } catch (const std::exception& e) {
    return Fail(PK_ERROR_modelling_failed, function, e.what());
  }
}

}  // namespace kvgeom
