// rand / srand of the simulated desktop: the Microsoft runtime's generator, one per desktop so
// that every test starts from seed 1.
#include "platform/Runtime.h"
#include "platform/sim/Desktop.h"

namespace zr {

int rand() {
    return sim::Desktop::Current().runtimeRandom().Next();
}

void srand(unsigned seed) {
    sim::Desktop::Current().runtimeRandom().Seed(seed);
}

}  // namespace zr
