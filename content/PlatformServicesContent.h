#pragma once

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {
class RateUsHandler;
class SendEventLog;
}  // namespace game

namespace content {

// The Init scene's services: the analytics manager (kept across loads), the update check
// (once per run) and the review caller (counts runs, asks on the third).
void AddPlatformServices();

engine::GameObject* AddAnalyticsManager();
engine::GameObject* AddUpdateCheck();
engine::GameObject* AddReviewCaller();

// The privacy-consent panel on its own canvas, wired to a GDPRScript: turn-on and turn-off
// buttons, on and off indicators, and a close button. Kept across loads, so the panel shown
// at start stays until the player answers or closes it.
engine::GameObject* AddConsentPanel(int sortingOrder = 50);

// Makes `button` show `popup` through a RateUsHandler on the button's object.
game::RateUsHandler* AddRateUsHandler(engine::Button* button, engine::GameObject* popup);

// Sends the game-data event each time `object` becomes active.
game::SendEventLog* AddSendEventLog(engine::GameObject* object);

}  // namespace content
