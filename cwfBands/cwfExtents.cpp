#include "cwfBands/cwfExtents.h"

// Calls in: the grid's settings (band heights, header bars, title hints).

#include <cstdlib>
#include <cstring>
#include <new>

#include "vcl/grids/Grids.h"

namespace cwf {

using namespace vcl;

void FreeExtents(TcwfExtents& Extents) {
    std::free(Extents);
    Extents = nullptr;
}

void ModifyExtents(TcwfExtents& Extents, int Index, int Amount, int Default) {
    if (Amount == 0) return;
    const int oldCount = ExtentsCount(Extents);
    if (Index < 0 || Index > oldCount) throw EInvalidGridOperation(SIndexOutOfRange);
    const int newCount = oldCount + Amount;
    if (newCount < 0) throw EInvalidGridOperation(STooManyDeleted);
    if (newCount > cwfMaxExtents) throw EInvalidGridOperation(SGridTooLarge);
    if (newCount == 0) {
        FreeExtents(Extents);
        return;
    }
    auto* block = static_cast<int32_t*>(std::realloc(Extents, sizeof(int32_t) * static_cast<size_t>(newCount + 1)));
    if (!block) throw std::bad_alloc();   // the old block is still valid and unchanged
    Extents = block;
    for (int element = Index + 1; element <= newCount; ++element) Extents[element] = Default;
    Extents[0] = newCount;
}

void UpdateExtents(TcwfExtents& Extents, int NewCount, int Default) {
    const int oldCount = ExtentsCount(Extents);
    ModifyExtents(Extents, oldCount, NewCount - oldCount, Default);
}

bool CompareExtents(const int32_t* A, const int32_t* B) {
    if (!A) return !B;
    if (!B) return false;
    // Counts first: B is only read as far as it reaches.
    return A[0] == B[0] && std::memcmp(A + 1, B + 1, sizeof(int32_t) * static_cast<size_t>(A[0])) == 0;
}

} // namespace cwf
