/*
 * Forwards messages to one stored sink; ShowGameMessage does nothing while the sink is empty.
 */
#include "message.h"

#include <utility>

namespace velva::game {

namespace {

GameMessageSink& Sink() {
  static GameMessageSink sink;
  return sink;
}

}  // namespace

void SetGameMessageSink(GameMessageSink sink) { Sink() = std::move(sink); }

void ShowGameMessage(const std::string& title, const std::string& text) {
  if (Sink()) Sink()(title, text);
}

}  // namespace velva::game
