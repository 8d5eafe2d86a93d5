#include "board/castling.h"

#include <array>

namespace {

// Which file the rook of each right stands on enters the key, so that two
// positions alike but for the file of a castling rook differ. The corner
// files add nothing; the values of the others come from a fixed mixer of
// their own, apart from the generator of the other keys.
constexpr std::array<std::array<std::uint32_t, 8>, 4> make_rook_file_keys() {
    std::array<std::array<std::uint32_t, 8>, 4> keys{};
    for (int right = 0; right < 4; ++right)
        for (int file = 0; file < 8; ++file) {
            const int corner = right & 1 ? 0 : 7;
            if (file == corner) continue;
            std::uint32_t z = static_cast<std::uint32_t>(8 * right + file + 1) * 0x9E3779B9u;
            z = (z ^ (z >> 16)) * 0x7FEB352Du;
            z = (z ^ (z >> 15)) * 0x846CA68Bu;
            keys[right][file] = z ^ (z >> 16);
        }
    return keys;
}

constexpr std::array<std::array<std::uint32_t, 8>, 4> rook_file_keys = make_rook_file_keys();

constexpr CastlingSquares make_castling_squares(int rights, const Square (&king_home)[2],
                                                const Square (&rook_home)[4]) {
    CastlingSquares castling{};
    for (std::uint8_t& keep : castling.keep_mask) keep = 15;
    for (int right = 0; right < 4; ++right) {
        castling.rook_home[right] = NO_SQUARE;
        if (!(rights & (1 << right))) continue;
        const Side side = right >= BLACK_KINGSIDE_RIGHT ? BLACK : WHITE;
        castling.rook_home[right] = rook_home[right];
        castling.keep_mask[rook_home[right]] &= static_cast<std::uint8_t>(~(1 << right));
        castling.keep_mask[king_home[side]] &= static_cast<std::uint8_t>(~(3 << 2 * side));
    }
    for (int set = 0; set < 16; ++set)
        for (int right = 0; right < 4; ++right)
            if ((set & (1 << right)) && castling.rook_home[right] != NO_SQUARE)
                castling.rook_file_key[set] ^=
                    rook_file_keys[right][file_of(castling.rook_home[right])];
    return castling;
}

}  // namespace

constinit const CastlingSquares standard_castling =
    make_castling_squares(15, {60, 4}, {63, 56, 7, 0});

CastlingSquares castling_squares(int rights, const Square (&king_home)[2],
                                 const Square (&rook_home)[4]) {
    return make_castling_squares(rights, king_home, rook_home);
}
