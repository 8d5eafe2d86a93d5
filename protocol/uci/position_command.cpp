#include "protocol/uci/position_command.h"

#include <sstream>

#include "board/fen.h"
#include "protocol/uci/host_game.h"
#include "protocol/uci/options.h"
#include "protocol/uci/output.h"

namespace {

const char* const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The last `position` command that was carried out whole; a refused one
// brings it back.
std::string last_good_position = "startpos";

// Plays a move given in coordinate text if it is legal here, into the game record.
bool play_move_text(const std::string& text) {
    if (uci_game.record_full()) return false;
    uci_game.list_moves();
    const Move move = legal_move_named(text);
    return move != 0 && uci_game.play(move);
}

const char* setup_complaint(SetupResult result) {
    switch (result) {
        case SetupResult::MALFORMED:
            return "malformed FEN";
        case SetupResult::UNREPRESENTABLE:
            return "position not playable: each side needs one king, at most eight pawns and no "
                   "pawn on its first or last rank";
        case SetupResult::SIDE_NOT_TO_MOVE_IN_CHECK:
            return "position not playable: the side not to move is in check";
        case SetupResult::PLAYABLE:
            break;
    }
    return "";
}

// How a `position` command was carried out.
enum class PositionOutcome {
    SET,      // whole
    PARTIAL,  // up to an illegal move in its list, or to a full game record
    REFUSED,  // not at all: the position is then unspecified
};

// Sets up the position a `position` command names; on a fault, says what is
// wrong in `complaint`. `carried_out` is the part of the arguments that was
// carried out: all of them, or those before the move that could not be played.
PositionOutcome set_up_position(const std::string& arguments, std::string* complaint,
                                std::string* carried_out) {
    std::istringstream words(arguments);
    std::string word;
    words >> word;
    std::string fen;
    if (word == "startpos") {
        fen = START_FEN;
        words >> word;
    } else if (word == "fen") {
        while (words >> word && word != "moves") fen += (fen.empty() ? "" : " ") + word;
    } else {
        *complaint = "position: startpos or fen expected";
        return PositionOutcome::REFUSED;
    }
    const SetupResult result = uci_game.set_up_fen(
        fen, uci_options.chess960 ? CastlingField::CHESS960 : CastlingField::STANDARD);
    if (result != SetupResult::PLAYABLE) {
        *complaint = std::string(setup_complaint(result)) + ": " + fen;
        return PositionOutcome::REFUSED;
    }
    *carried_out = arguments;
    if (!words) return PositionOutcome::SET;
    if (word != "moves") {
        *complaint = "position: moves expected, not " + word;
        return PositionOutcome::REFUSED;
    }
    std::streamoff before_move = words.tellg();
    while (words >> word) {
        if (!play_move_text(word)) {
            *complaint =
                (uci_game.record_full() ? "game record full at move " : "illegal move ") + word;
            *carried_out = arguments.substr(0, static_cast<std::size_t>(before_move));
            return PositionOutcome::PARTIAL;
        }
        before_move = words.tellg();
    }
    return PositionOutcome::SET;
}

}  // namespace

// A move list is played up to a move that cannot be played, as hosts expect:
// the position then is the one where that move was to be made. A position
// refused whole leaves the last one set up.
void command_position(const std::string& arguments) {
    std::string complaint;
    std::string carried_out;
    switch (set_up_position(arguments, &complaint, &carried_out)) {
        case PositionOutcome::SET:
            last_good_position = carried_out;
            return;
        case PositionOutcome::PARTIAL:
            last_good_position = carried_out;
            send_info_string(complaint + "; the moves before it are played");
            return;
        case PositionOutcome::REFUSED:
            send_info_string(complaint + "; the position stays as it was");
            set_up_position(last_good_position, &complaint, &carried_out);
            return;
    }
}

void reset_position_command() { last_good_position = "startpos"; }
