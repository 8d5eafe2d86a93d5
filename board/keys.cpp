#include "board/keys.h"

#include <array>

#include "board/position.h"

namespace {

constexpr int RNG_WORDS = 55;

// Fixed starting words, mixed from the golden-ratio sequence so that they are
// the same in every run and not all even.
constexpr std::array<std::uint32_t, RNG_WORDS> make_seed_state() {
    std::array<std::uint32_t, RNG_WORDS> words{};
    for (int i = 0; i < RNG_WORDS; ++i) {
        std::uint32_t z = static_cast<std::uint32_t>(i + 1) * 0x9E3779B9u;
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        words[i] = z ^ (z >> 16);
    }
    return words;
}

constexpr std::array<std::uint32_t, RNG_WORDS> rng_seed_state = make_seed_state();
static_assert(rng_seed_state[0] == 0x92CA2F0Eu && rng_seed_state[1] == 0x3CD6E3F3u &&
              rng_seed_state[54] == 0x1DB71420u);

// The additive generator with lags 24 and 55, counting down from the end of its words.
struct AdditiveGenerator {
    std::array<std::uint32_t, RNG_WORDS> state = rng_seed_state;
    int j = 23;
    int k = 54;

    constexpr std::uint32_t next() {
        state[k] += state[j];
        const std::uint32_t result = state[k];
        if (--j < 0) j = RNG_WORDS - 1;
        if (--k < 0) k = RNG_WORDS - 1;
        return result;
    }
    // Every other word: a key takes the second of two.
    constexpr std::uint32_t next_key() {
        next();
        return next();
    }
};

struct KeyTables {
    std::array<std::array<SquareKeys, 7>, 2> piece_square{};
    SquareKeys ep_square{};
    std::array<std::uint32_t, 4> castle_right{};
    std::array<std::uint32_t, 16> castle_rights{};
    std::uint32_t white_to_move = 0;
};

// The order of the draws fixes which value lands where: the two sides
// interleaved square by square, kind after kind; then the en-passant squares,
// the castling rights and the side to move.
constexpr KeyTables draw_keys() {
    AdditiveGenerator generator;
    KeyTables keys;
    for (PieceType piece = PAWN; piece <= KING; ++piece)
        for (Square s = 0; s < 64; ++s) {
            keys.piece_square[WHITE][piece][s] = generator.next_key();
            keys.piece_square[BLACK][piece][s] = generator.next_key();
        }
    for (Square s = 0; s < 64; ++s) keys.ep_square[s] = generator.next_key();
    for (int bit = 0; bit < 4; ++bit) keys.castle_right[bit] = generator.next_key();
    for (int rights = 0; rights < 16; ++rights)
        for (int bit = 0; bit < 4; ++bit)
            if (rights & (1 << bit)) keys.castle_rights[rights] ^= keys.castle_right[bit];
    keys.white_to_move = generator.next_key();
    return keys;
}

constexpr KeyTables keys = draw_keys();
// Values the tables have always held: the keys of every stored game and table entry.
static_assert(keys.piece_square[WHITE][PAWN][0] == 0x505CDA67u &&
              keys.piece_square[BLACK][PAWN][0] == 0xB44CA0C4u &&
              keys.piece_square[WHITE][QUEEN][27] == 0x9B531D5Cu &&
              keys.piece_square[BLACK][KING][63] == 0x946ABB43u);
static_assert(keys.ep_square[0] == 0xFFF1B07Bu && keys.ep_square[63] == 0x7E6EF6CEu);
static_assert(keys.castle_right[0] == 0x9D11634Bu && keys.castle_right[3] == 0x0B72E095u &&
              keys.castle_rights[15] == 0xC0309E15u);
static_assert(keys.white_to_move == 0xF05930A0u);

}  // namespace

constexpr std::array<std::array<SquareKeys, 7>, 2> piece_square_key = keys.piece_square;
constexpr SquareKeys ep_square_key = keys.ep_square;
constexpr std::array<std::uint32_t, 4> castle_right_key = keys.castle_right;
constexpr std::array<std::uint32_t, 16> castle_rights_key = keys.castle_rights;
constexpr std::uint32_t white_to_move_key = keys.white_to_move;

std::uint32_t position_key_from_scratch() {
    std::uint32_t key = 0;
    for (Square s = 0; s < 64; ++s)
        if (position.board_piece[s] != EMPTY)
            key ^= piece_square_key[position.board_color[s]][position.board_piece[s]][s];
    if (position.ep_square >= 0) key ^= ep_square_key[position.ep_square];
    key ^= castle_rights_key[position.castle_rights] ^
           position.castling.rook_file_key[position.castle_rights];
    if (position.side_to_move == WHITE) key ^= white_to_move_key;
    return key;
}

void compute_position_key() {
    position.position_key = position_key_from_scratch();
    // Whatever set up the position may have changed who is in check.
    position.check_state = CHECK_UNKNOWN;
}
