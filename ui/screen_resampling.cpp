/*
 * A null screen gets nearest-neighbour, as does a depth of exactly 16; a depth of 24 gets
 * averaging.
 */
#include "screen_resampling.h"

#include <QScreen>

namespace pelorine {

Resampling ResamplingForScreen(const QScreen* screen) {
  return screen != nullptr && screen->depth() > 16 ? Resampling::kAreaAverage
                                                   : Resampling::kNearest;
}

}  // namespace pelorine
