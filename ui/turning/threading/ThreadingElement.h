#pragma once
// What the picked thread element is, as far as the threading pages care:
// a thread or threaded hole feature (its own hand and side), a point or
// vertex (a diameter only from its distance to the axis), a cylindrical or
// conical face (the side follows from the face).

class SelectableObject;

namespace Kavri::Cam::MW::Turning {

struct ThreadingElementKind {
    // A thread feature or a threaded hole.
    bool threadFeature = false;
    // A point or a body vertex.
    bool pointLike = false;
    // A cylindrical or conical face.
    bool turnedFace = false;
    // Known to carry no conical thread: a cylindrical face, or a thread
    // feature of a standard with straight threads.
    bool notConical = false;
};

// Nothing is set for a null object or an object of any other kind.
ThreadingElementKind ClassifyThreadingElement(SelectableObject* object);

}  // namespace Kavri::Cam::MW::Turning
