#pragma once
// The values a turning regime takes from its own members.

#include "engine/framework/VariantValue.h"

namespace Kavri::Cam::MW::Turning {

// The rapid feed a turning regime defaults to: its feed rate in the rapid
// feed's unit, as a typed value rather than one taken from the model.
template <class Fits>
DoubleValue RapidFeedDefault(Fits& fits) {
    DoubleValue feed = fits.FeedRate.GetValue();
    if (fits.RapidFeed.GetValue().HasUnit()) feed.ConvertToUnit(fits.RapidFeed.GetValue().GetUnit());
    feed.SetFromSource(false);
    return feed;
}

}  // namespace Kavri::Cam::MW::Turning
