// The run's working arrays and scalars.
#include "integrator/integrator_state.h"

#include "integrator/display_snapshot.h"
#include "model/memory_blocks.h"

#include <bit>
#include <cstdint>

// Keeps a run's storage in step: one list of member pointers drives allocation, release and
// removal, so all three treat the same arrays in the same order. Allocation overwrites the
// pointers without looking at them, so an earlier set has to be freed first. Removal takes
// ParticleCount as the filled length, and the +0 test reads the display snapshot beside the
// arrays.
IntegratorStateRecord IntegratorState{};

namespace {
using ArrayField = double* IntegratorStateRecord::*;

// A list shorter than WORKING_ARRAY_COUNT would still compile and end in null member pointers,
// which the loops below would then follow.
constexpr ArrayField ALLOCATION_ORDER[WORKING_ARRAY_COUNT] = {
    &IntegratorStateRecord::PosX,           &IntegratorStateRecord::PosY,
    &IntegratorStateRecord::PosZ,           &IntegratorStateRecord::VelX,
    &IntegratorStateRecord::VelY,           &IntegratorStateRecord::VelZ,
    &IntegratorStateRecord::Time0,          &IntegratorStateRecord::Mass,
    &IntegratorStateRecord::StepSize,       &IntegratorStateRecord::HalfForceX,
    &IntegratorStateRecord::HalfForceY,     &IntegratorStateRecord::HalfForceZ,
    &IntegratorStateRecord::SixthForceDotX, &IntegratorStateRecord::SixthForceDotY,
    &IntegratorStateRecord::SixthForceDotZ, &IntegratorStateRecord::Diff1X,
    &IntegratorStateRecord::Diff1Y,         &IntegratorStateRecord::Diff1Z,
    &IntegratorStateRecord::Diff2X,         &IntegratorStateRecord::Diff2Y,
    &IntegratorStateRecord::Diff2Z,         &IntegratorStateRecord::Diff3X,
    &IntegratorStateRecord::Diff3Y,         &IntegratorStateRecord::Diff3Z,
    &IntegratorStateRecord::Time1,          &IntegratorStateRecord::Time2,
    &IntegratorStateRecord::Time3,          &IntegratorStateRecord::PreviousX,
    &IntegratorStateRecord::PreviousY,      &IntegratorStateRecord::PreviousZ,
};
} // namespace

void AllocWorkingArrays(int count) {
    for (ArrayField field : ALLOCATION_ORDER) {
        IntegratorState.*field = static_cast<double*>(AllocBlock(count, sizeof(double)));
    }
}

void FreeWorkingArrays() {
    for (ArrayField field : ALLOCATION_ORDER) {
        if (IntegratorState.*field != nullptr) {
            FreeBlock(IntegratorState.*field);
            // Cleared so that a second call finds nothing to give back.
            IntegratorState.*field = nullptr;
        }
    }
}

bool AllZValuesPositiveZero() {
    const IntegratorStateRecord& st = IntegratorState;
    // Without a snapshot, only a run of no particles passes.
    if (DisplaySnapshot.z == nullptr) {
        return st.ParticleCount == 0;
    }
    const double* arrays[] = {st.PosZ,   st.VelZ,   st.HalfForceZ, st.SixthForceDotZ,
                              st.Diff1Z, st.Diff2Z, st.Diff3Z};
    for (int j = 0; j < st.ParticleCount; ++j) {
        for (const double* array : arrays) {
            // Compares bits because -0.0 == 0.0 holds for doubles, while -0 has its sign bit set
            // and must fail here.
            if (std::bit_cast<std::uint64_t>(array[j]) != 0) {
                return false;
            }
        }
        if (std::bit_cast<std::uint64_t>(ReadSnapshotValue(DisplaySnapshot.z, j)) != 0) {
            return false;
        }
    }
    return true;
}

void RemoveFromWorkingArrays(int index) {
    int last = IntegratorState.ParticleCount - 1;
    for (ArrayField field : ALLOCATION_ORDER) {
        double* array = IntegratorState.*field;
        // Ascending order reads each value before it is overwritten: removing index 1 of 4 copies
        // 2 to 1, then 3 to 2.
        for (int k = index; k < last; ++k) {
            array[k] = array[k + 1];
        }
    }
    IntegratorState.ParticleCount = last;
}
