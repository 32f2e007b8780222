#pragma once
// The modeller message sink inside the geometry layer.

#include <functional>
#include <string>

namespace kvgeom {

// Hands a text to the modeller message sink (kvpk::SetModellerMessageSink).
void SendModellerMessage(int gravity, const std::string& text);

// Runs `work` with what it writes to the standard output and error streams
// (some readers of OpenCASCADE write there directly) sent to the modeller
// message sink, one message a line.
void WithStreamsToSink(const std::function<void()>& work);

// Runs `work`, called from inside WithStreamsToSink, with the standard
// streams as they were before it: for lines meant for the user, such as a
// read's progress.
void WithStreamsRestored(const std::function<void()>& work);

}  // namespace kvgeom
