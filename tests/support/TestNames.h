#pragma once
// The names a test of one family reads unqualified: the host's, the
// engine's, the family's and the test helpers'. A test writes
//
//   using namespace Kavri::Cam::MW::TestNames::Turning;
//
// in place of the four using-directives.

namespace Kavri::Cam::MW {
namespace HoleMaking {}
namespace Milling {}
namespace Plunge {}
namespace Testing {}
namespace TriangleBased {}
namespace Turning {}
namespace Wireframe {}
}  // namespace Kavri::Cam::MW

#define KAVRI_TEST_NAMES(Family)                    \
    namespace Kavri::Cam::MW::TestNames::Family {   \
    using namespace ::Kavri::Cam;                   \
    using namespace ::Kavri::Cam::MW;               \
    using namespace ::Kavri::Cam::MW::Family;       \
    using namespace ::Kavri::Cam::MW::Testing;      \
    }

KAVRI_TEST_NAMES(HoleMaking)
KAVRI_TEST_NAMES(Milling)
KAVRI_TEST_NAMES(Plunge)
KAVRI_TEST_NAMES(TriangleBased)
KAVRI_TEST_NAMES(Turning)
KAVRI_TEST_NAMES(Wireframe)

#undef KAVRI_TEST_NAMES
