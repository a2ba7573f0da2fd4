/*
 * Puts the peer list together, the C library first and each other peer only when its macro is
 * defined.
 */
#include "Peers.h"

namespace peers {

std::vector<Peer> Available()
{
    std::vector<Peer> peers{CLibrary()};
#if defined(GUIINT_BENCH_ICU)
    peers.push_back(Icu());
#endif
#if defined(GUIINT_BENCH_FMT)
    peers.push_back(Fmt());
#endif
#if defined(GUIINT_BENCH_QT)
    peers.push_back(Qt());
#endif
    return peers;
}

} // namespace peers
