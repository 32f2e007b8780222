#pragma once
// Texts for the terminal where a catalogue has no entry for a key.

#include <string>

namespace Kavri::Cam::App {

// The words of a name written together: "ArcDiameterAsToolPercent" as
// "Arc diameter as tool percent", a run of capitals ("UV") kept as it is.
std::string NameWords(const std::string& name);

// The text with every catalogue key in it made readable: a text whose
// catalogue has no entry arrives as its key. A progress key
// ("KavriCAM:Progress.Operation.7") reads "operation 7", another (a
// parameter's name, "KavriCAM:MW.Parameters.LeadInOutBase.ArcDiameterAsToolPercent")
// the words of its last part, "Arc diameter as tool percent".
std::string ReadableText(std::string text);

}  // namespace Kavri::Cam::App
