#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

class CanvasGroup;
class Image;
class GameObject;
class Transform;

// How every dialog of the game comes and goes: the dim behind it fades in while the card
// rises into place with a slight overshoot and fades in, after an optional wait during which the
// panel is invisible and lets every touch through. Closing plays the same backwards, then
// hides the panel. It runs on real time, so it plays while the game is paused.
//
// On the panel's root object, which carries the dim (`dim`, its alpha as built is where it
// fades to) and a CanvasGroup (`gate`) that hides the whole panel and gates its touches; the
// card sits in its own object (`card`) with a CanvasGroup of its own (`cardGroup`).
class PanelEntrance : public Behaviour {
public:
    static constexpr float DIM_SEC = 0.18f;
    static constexpr float CARD_SEC = 0.28f;
    static constexpr float EXIT_SEC = 0.14f;
    // How far below its place the card starts, in canvas units. It slides rather than grows:
    // a text drawn at a new size each frame would be laid out and rasterised again.
    static constexpr float CARD_START_DROP = 120.0f;

    // Puts the motion on `panel`: its Image is the dim, and the panel and `card` get the
    // CanvasGroups it drives (added where missing).
    static PanelEntrance* Attach(GameObject* panel, Transform* card, float delaySec = 0.0f);

    // Each activation: the entrance starts again from the first frame (nothing shown yet).
    void OnEnable() override;
    // Every frame while it moves: the dim, the card and the gate from real time.
    void Update() override;

    // Plays the exit, then hides the panel, or calls `then` when given (which hides it).
    // While it plays, touches pass through the panel. A panel not shown calls `then` at once.
    void Close(std::function<void()> then = {});

    // The whole entrance has played: the card is still and fully shown.
    bool settled() const { return !isClosing && elapsedSec >= delaySec + CARD_SEC; }
    // Invisible and takes no touches until then, counted from each activation.
    float delaySec = 0.0f;
    // While this panel is shown over the card, the card waits unseen; it enters once the
    // panel goes (a result card under an offer that covers it).
    Ref<GameObject> coveredBy;

    Ref<Image> dim;
    Ref<CanvasGroup> gate;
    Ref<Transform> card;
    Ref<CanvasGroup> cardGroup;

private:
    void Apply();
    void ApplyEntrance(float t, bool covered);
    bool Covered() const;
    void ApplyExit(float t);
    void ShowCard(float drop, float alpha);
    // The dim's alpha and the card's place as built, read before the first change.
    void RememberRest();

    float dimAlpha = 1.0f;
    float cardRestY = 0.0f;
    bool restKnown = false;
    double startedAt = 0.0;
    float elapsedSec = 0.0f;
    bool isClosing = false;
    bool moving = false;
    std::function<void()> afterClose;
};

}  // namespace engine
