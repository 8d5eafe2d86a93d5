// The engine's checks of its own state: compiled in where KARVOSEL_CHECKS is
// defined (the Debug and sanitizer builds), and to nothing elsewhere, so the
// Release build pays nothing for them. A failed check names itself and the
// place that made it on the standard error and aborts: nothing goes on from
// a corrupted state.
#pragma once

// The first invariant of the position state that fails, in words, or
// nullptr when all hold: each square's colour and piece, the sets of squares
// of each side and kind, the pawn lists, the king squares, the material
// sums, the castling rights, the en-passant square, the sides, the key
// (computed again from scratch) and the kept check answer all agree.
const char* position_inconsistency();
// Every invariant of the position state holds (for tests and the checks of
// the macros below).
bool position_is_consistent();

#ifdef KARVOSEL_CHECKS

// Reports a failed check (`what` failed at `where`) and aborts.
[[noreturn]] void check_failed(const char* what, const char* where, const char* file, int line);

// The condition holds at `where`, or the program stops.
#define KARVOSEL_CHECK(condition, where) \
    ((condition) ? void(0) : check_failed(#condition, (where), __FILE__, __LINE__))

// The position agrees with itself at `where` (see position_inconsistency), or the program stops.
#define KARVOSEL_CHECK_POSITION(where)                                   \
    do {                                                                 \
        if (const char* const karvosel_fault = position_inconsistency()) \
            check_failed(karvosel_fault, (where), __FILE__, __LINE__);   \
    } while (false)

// The whole position is checked at one call in POSITION_CHECK_INTERVAL of
// each place that samples it: checked at every move, it would make the
// sanitizer build's search several times slower.
constexpr unsigned POSITION_CHECK_INTERVAL = 64;

// KARVOSEL_CHECK_POSITION at every POSITION_CHECK_INTERVAL-th call of this place.
#define KARVOSEL_CHECK_POSITION_SAMPLED(where)                                               \
    do {                                                                                     \
        static thread_local unsigned karvosel_calls = 0;                                     \
        if (++karvosel_calls % POSITION_CHECK_INTERVAL == 0) KARVOSEL_CHECK_POSITION(where); \
    } while (false)

#else

#define KARVOSEL_CHECK(condition, where) ((void)0)
#define KARVOSEL_CHECK_POSITION(where) ((void)0)
#define KARVOSEL_CHECK_POSITION_SAMPLED(where) ((void)0)

#endif
