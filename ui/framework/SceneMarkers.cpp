#include "ui/framework/SceneMarkers.h"

namespace Kavri::Cam::MW::UI {

std::shared_ptr<BallManip> MakeMarkerBall(mnp3d::IManipHost* host, const kvpf::NumericInputControl* size,
                                          const kvpf::ColorSelectControl* color, mnp3d::BallElem*& ball) {
    auto manip = std::make_shared<BallManip>(host);
    manip->Init();
    manip->SetVisible(false);
    ball = new mnp3d::BallElem(manip.get());
    if (size) ball->SetSize(size->GetValue());
    if (color) ball->SetColor(color->GetValue());
    ball->SetActive(false);
    ball->SetClickable(false);
    return manip;
}

}  // namespace Kavri::Cam::MW::UI
