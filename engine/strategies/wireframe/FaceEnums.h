#pragma once
// The integer values of the face milling enumerations that the code reads.

namespace Kavri::Cam::MW::Wireframe {

enum class FaceSourceGeometry { Part = 0, Stock = 1, UserDefined = 2 };
enum class FaceShapeBorder { Profile = 0, Rectangle = 1 };

}  // namespace Kavri::Cam::MW::Wireframe
