/*
 * Supplies FreeCell's German rules page to the shared help page, titled "FreeCell".
 */
#include "freecell.h"
#include "game/gui/help_page.h"

namespace velva::game {

namespace {

// Each entry is x, y and text; the larger y steps leave blank rows. A literal is split wherever a
// hex-digit letter such as "c" follows a hex escape, so that the letter is not read into the
// escape.
constexpr HelpLine kLines[] = {
    {40, 70, "Ziel: Alle Karten kommen, nach Farben getrennt und vom"},
    {40, 94, "Ass bis zum K\xc3\xb6nig geordnet, auf die vier Ablagen oben rechts."},
    {40, 142, "Karten mit der linken Maustaste ziehen und loslassen."},
    {40, 166, "Auf eine Spalte passt die n\xc3\xa4" "chstniedrigere Karte der"},
    {40, 190, "anderen Farbe (rot auf schwarz, schwarz auf rot), auch"},
    {40, 214, "eine ganze solche Reihe. Eine leere Spalte nimmt nur"},
    {40, 238, "einen K\xc3\xb6nig mit seiner Reihe."},
    {40, 262, "Jede der vier freien Zellen oben links nimmt eine Karte."},
    {40, 286, "Eine Ablage beginnt mit dem Ass und steigt in der Farbe auf."},
    {40, 310, "Passt eine Karte nirgends, kehrt sie an ihren Platz zur\xc3\xbc" "ck."},
    {40, 358, "Strg+Z oder die R\xc3\xbc" "cktaste nimmt den letzten Zug zur\xc3\xbc" "ck."},
    {40, 382, "Ein neues Spiel: Men\xc3\xbc \"Spiel\", \"Neu\" (F2)."},
};

}  // namespace

void FreeCellHelp(GameState& state) { ShowHelpPage(state, {"FreeCell", kLines}); }

}  // namespace velva::game
