#include "freecell.h"
#include "game/shell/help_page.h"

namespace velva::game {

void FreeCellHelp(GameState& state) {
  static const std::vector<std::string> lines = {
      "Ziel: Alle Karten kommen, nach Farben getrennt und vom",
      "Ass bis zum K\xc3\xb6nig geordnet, auf die vier Ablagen oben rechts.",
      "",
      "Karten mit der linken Maustaste ziehen und loslassen.",
      "Auf eine Spalte passt die n\xc3\xa4" "chstniedrigere Karte der",
      "anderen Farbe (rot auf schwarz, schwarz auf rot), auch",
      "eine ganze solche Reihe. Eine leere Spalte nimmt nur",
      "einen K\xc3\xb6nig mit seiner Reihe.",
      "Jede der vier freien Zellen oben links nimmt eine Karte.",
      "Eine Ablage beginnt mit dem Ass und steigt in der Farbe auf.",
      "Passt eine Karte nirgends, kehrt sie an ihren Platz zur\xc3\xbc" "ck.",
      "",
      "Ein neues Spiel: Men\xc3\xbc \"Spiel\", \"Neu\".",
  };
  DrawHelpPage(state, "FreeCell", lines);
}

}  // namespace velva::game
