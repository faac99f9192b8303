/*
 * Applies element bytes to a ring's parts, then pulses the ring or throws it apart when the ball
 * asks for it. Awake records each part's components and starting placement in parallel arrays, and
 * Init, run before each use, relies on them to undo the last smash before applying the new look
 * and tags. The tags are what the ball's probe reads. The tweens started here name the ring as
 * owner, so OnDestroy can cancel them together.
 */
#include "game/gameplay/Platform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/PlayerController.h"
#include "tween/Tweens.h"

namespace game {

using namespace engine;
using tween::Ease;
using tween::Tweens;

void Platform::Awake() { InitializeComponent(); }

void Platform::OnDestroy() { Tweens::KillAllOf(this); }

// Slot i of each array belongs to platformParts[i]. A missing part keeps its slot, with null
// components and a neutral placement, so later indexes still match the element bytes.
void Platform::InitializeComponent() {
    const size_t count = platformParts.size();
    if (count == 0) Log::Warning("Platform: ring \"" + gameObject()->name() + "\" has no parts");
    platformColliders.assign(count, nullptr);
    platformRenderer.assign(count, nullptr);
    defaultPositions.assign(count, glm::vec3(0.0f));
    defaultRotations.assign(count, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    for (size_t i = 0; i < count; ++i) {
        Transform* part = platformParts[i].Get();
        if (!part) continue;
        platformColliders[i] = part->GetComponent<Collider>();
        platformRenderer[i] = part->GetComponent<MeshRenderer>();
        // Placement is stored relative to the ring, so it stays valid wherever the ring itself is
        // moved. It has to be read before the first smash moves the parts.
        defaultPositions[i] = part->localPosition();
        defaultRotations[i] = part->localRotation();
    }
    colorOverride = MaterialPropertyBlock();
}

void Platform::Init(int index, const std::vector<std::uint8_t>& elements, const Color& platformColor, float pitch,
                    std::shared_ptr<Material> defaultMaterial, std::shared_ptr<Material> obstacleMaterial) {
    // The first use skips this, since the parts still stand where Awake found them. Later uses
    // need it because DestructObject leaves the parts scattered and their colliders off.
    if (isInitted) ResetPositions();
    platformIndex = index;
    pitchValue = pitch;

    // Bytes past the last part are an authoring error the level loader reports; they are ignored.
    const size_t count = std::min(elements.size(), platformParts.size());
    // The shorter length wins: with 3 bytes and 8 parts, parts 3 to 7 keep the material and tag
    // they already had.
    for (size_t j = 0; j < count; ++j) {
        Transform* part = platformParts[j].Get();
        if (!part) continue;
        MeshRenderer* renderer = j < platformRenderer.size() ? platformRenderer[j].Get() : nullptr;
        switch (elements[j]) {
            case 0:
                if (renderer) {
                    if (defaultMaterial) renderer->SetSharedMaterial(defaultMaterial);
                    // The renderer's own block is read first, so only the colour entry changes.
                    // colorOverride is a scratch block shared by the parts in turn.
                    renderer->GetPropertyBlock(colorOverride);
                    colorOverride.SetColor(COLOR_PROPERTY, platformColor);
                    renderer->SetPropertyBlock(colorOverride);
                }
                part->gameObject()->SetTag(UNTAGGED_TAG);
                break;
            case 1:
                if (renderer) {
                    // A part that was breakable in an earlier use still carries that ring's
                    // colour, which would otherwise tint the obstacle material.
                    if (renderer->HasPropertyBlock()) renderer->ClearOverrides();
                    if (obstacleMaterial) renderer->SetSharedMaterial(obstacleMaterial);
                }
                // PlayerController::CheckPlatformGround looks for this tag, so it decides whether
                // the part can be smashed, whatever its material shows.
                part->gameObject()->SetTag(OBSTACLE_TAG);
                break;
            default: break;
        }
    }
    isInitted = true;
}

void Platform::ResetPositions() {
    for (size_t i = 0; i < platformParts.size(); ++i) {
        Transform* part = platformParts[i].Get();
        if (!part || i >= defaultPositions.size()) continue;
        part->SetLocalPosition(defaultPositions[i]);
        part->SetLocalRotation(defaultRotations[i]);
        if (Collider* collider = platformColliders[i].Get()) collider->SetEnabled(true);
    }
    ShowPartsAs(standingPartMesh);
}

void Platform::ShowWhole() { ShowPartsAs(wholePartMesh); }

void Platform::ShowPartsAs(const std::shared_ptr<Mesh>& mesh) {
    for (const Ref<MeshRenderer>& renderer : platformRenderer) {
        MeshRenderer* r = renderer.Get();
        if (!r) continue;
        // A null mesh leaves the current one in place, and an equal one is not set again.
        if (mesh && r->mesh() != mesh) r->SetMesh(mesh);
        // The tower may have left hidden parts undrawn; a ring on its own shows them all.
        if (!r->enabled()) r->SetEnabled(true);
    }
}

void Platform::ScalePlatform() {
    // Wider, the ring shows its inner wall round the pillar.
    ShowWhole();
    // The second half of the pulse starts 0.15 s later, when the ring may be gone, so the callback
    // holds references and checks them instead of keeping raw pointers.
    Ref<Transform> self(transform());
    Ref<Platform> owner(this);
    // X and z grow to 1.4 while the height stays at 1. The chained tween then brings the ring back
    // to 1, so a full pulse lasts 0.3 s.
    Tweens::Scale(transform(), SCALE_POSITION, SCALE_DURATION_SEC, Ease::InBack)
        .SetOwner(this)
        .OnComplete([self, owner] {
            if (Transform* t = self.Get())
                Tweens::Scale(t, 1.0f, SCALE_DURATION_SEC, Ease::Linear).SetOwner(owner.Get());
        });
}

void Platform::DestructObject() {
    PlayerController::PlayDestructSound(pitchValue);

    // Tumbling, the parts show their floors and inner walls.
    ShowWhole();
    // Off before anything moves, so the ball's probes stop finding this ring at once.
    for (const Ref<Collider>& collider : platformColliders)
        if (Collider* c = collider.Get()) c->SetEnabled(false);

    const glm::vec3 ringPosition = transform()->position();
    const Ref<GameObject> ring(gameObject());
    for (const Ref<Transform>& partRef : platformParts) {
        Transform* part = partRef.Get();
        if (!part) continue;
        // A part left of the centre, or level with it, flies left and the others fly right. With
        // the ring at x 0, a part at -0.5 gives 0.5 >= 0, so it heads for -10 plus the jitter.
        const float side = (ringPosition.x - part->position().x) >= 0.0f ? -FLY_SIDE_DISTANCE : FLY_SIDE_DISTANCE;
        const int jitter = Random::Range(-2, 2);
        // Each part's move ends by switching the ring off. The moves are equally long, so the
        // repeats do no more than the first, and the 0.4 s spins are over by then.
        Tweens::MoveWorldXY(part, ringPosition.x + side + static_cast<float>(jitter), ringPosition.y + FLY_HEIGHT,
                            FLY_DURATION_SEC, Ease::Linear)
            .SetOwner(this)
            .OnComplete([ring] {
                if (GameObject* object = ring.Get()) object->SetActive(false);
            });
        const int a = Random::Range(-40, 40);
        const int b = Random::Range(-40, 40);
        const int c = Random::Range(-40, 40);
        const glm::vec3 spin(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c));
        Tweens::RotateLocal(part, part->eulerAngles() + spin, SPIN_DURATION_SEC, Ease::Linear).SetOwner(this);
    }
}

}  // namespace game
