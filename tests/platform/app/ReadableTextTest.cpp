// Catalogue keys that reach the terminal untranslated read as words.

#include "ReadableText.h"

#include <gtest/gtest.h>

namespace KAVRI_UNIT_ID {

using Kavri::Cam::App::ReadableText;

TEST(ReadableText, KeysBecomeWordsAndTheRestStays) {
    struct Case {
        const char* text;
        const char* readable;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"KavriCAM:MW.Parameters.LeadInOutBase.ArcDiameterAsToolPercent > 0", "Arc diameter as tool percent > 0"},
             {"KavriCAM:MW.Parameters.X.MinWidth < KavriCAM:MW.Parameters.X.MaxWidth", "Min width < Max width"},
             {"KavriCAM:MW.Geometry.UVPattern", "UV pattern"},
             {"KavriCAM:MW.Geometry.PointZValue", "Point Z value"},
             {"Check KavriCAM:MW.Parameters.Links.GapSize.", "Check Gap size."},
             {"KavriCAM:MW.Parameters.Links.GapSize.Hint", "Gap size"},
             {"KavriCAM:Progress.Operation.7 33%", "operation 7 33%"},
             {"KavriCAM:Progress.Stage.-1", "stage -1"},
             {"KavriCAM:", "?"},
             {"Depth > 0 mm (2.5 mm)", "Depth > 0 mm (2.5 mm)"},
         })
        EXPECT_EQ(ReadableText(c.text), c.readable) << c.text;
}

}  // namespace KAVRI_UNIT_ID
