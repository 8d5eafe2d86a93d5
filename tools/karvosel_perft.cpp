// karvosel-perft DEPTH [FEN] [--divide] [--chess960]: counts the leaf nodes
// of the legal move tree, the move generator's oracle against published
// tables. With --chess960 the FEN's castling field is read as Chess960's and
// castling is written as the king taking its rook.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/fen.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/perft.h"
#include "board/position.h"

int main(int argc, char** argv) {
    const char* fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    long depth = -1;
    bool divide = false;
    bool chess960 = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--divide") == 0)
            divide = true;
        else if (std::strcmp(argv[i], "--chess960") == 0)
            chess960 = true;
        else if (depth < 0)
            depth = std::strtol(argv[i], nullptr, 10);
        else
            fen = argv[i];
    }
    if (depth < 1 || depth >= MAX_PLY) {
        std::fprintf(
            stderr,
            "usage: karvosel-perft DEPTH [FEN] [--divide] [--chess960]   (1 <= DEPTH < %d)\n",
            MAX_PLY);
        return 2;
    }
    if (!load_fen(fen, chess960 ? CastlingField::CHESS960 : CastlingField::STANDARD)) {
        std::fprintf(stderr, "cannot read the position: %s\n", fen);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    generate_moves();
    const long long total = perft_divide(static_cast<int>(depth), [&](Move move, long long count) {
        if (!divide) return;
        print_move(move, chess960 ? CastlingText::KING_TAKES_ROOK : CastlingText::KING_MOVE);
        std::printf(": %lld\n", count);
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("nodes %lld\n", total);
    std::printf("nps %.0f\n", seconds > 0 ? total / seconds : 0.0);
    return 0;
}
