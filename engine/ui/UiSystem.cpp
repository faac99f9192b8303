/*
 * Turns the active canvases' object trees into one draw list per frame. EnsureBuilt compares
 * builtFrame with the current frame and calls Build when they differ; Build empties the list,
 * collects the root canvases and recurses through Walk, which hands each child its placement and
 * group state. The glyph atlas and text layout come into being together, on the first text walked
 * or the first call to either getter.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
UiSystem* current = nullptr;
}  // namespace

// Remembers the system that was current, so that destroying this one while it is current puts the
// earlier one back.
UiSystem::UiSystem() : previous(current) {
    current = this;
    canvases.reserve(16);
}

UiSystem::UiSystem(FontLibrary& sharedFonts) : UiSystem() { fonts = &sharedFonts; }

UiSystem::~UiSystem() {
    if (Runtime* runtime = Runtime::Current()) runtime->RemoveSystem(this);
    if (current == this) current = previous;
}

UiSystem* UiSystem::Current() { return current; }

void UiSystem::OnRender() { EnsureBuilt(); }

void UiSystem::OnLowMemory() {
    if (atlas) atlas->Release();
    // Marks no frame as built, so the next EnsureBuilt builds again even within the same frame,
    // instead of keeping a list made with the released glyphs.
    builtFrame = -1;
}

void UiSystem::EnsureBuilt() {
    if (builtFrame != Time::frameCount()) Build();
}

void UiSystem::EnsureFonts() {
    if (fontsTried) return;
    fontsTried = true;
    if (!fonts) {
        ownedFonts = std::make_unique<FontLibrary>();
        fonts = ownedFonts.get();
    }
    // The layout refers to the atlas and both refer to the fonts, hence this order of creation.
    atlas = std::make_unique<GlyphAtlas>(*fonts);
    layout = std::make_unique<TextLayout>(*fonts, *atlas);
}

GlyphAtlas* UiSystem::glyphAtlas() {
    EnsureFonts();
    return atlas.get();
}

TextLayout* UiSystem::textLayout() {
    EnsureFonts();
    return layout.get();
}

void UiSystem::Build() {
    builtFrame = Time::frameCount();
    list.Clear();
    // Still null until the first text is met; Walk then sets it again once the fonts are up.
    list.SetGlyphAtlas(atlas.get());
    Canvas::CollectRootCanvases(canvases);
    for (Canvas* canvas : canvases) Walk(canvas->gameObject(), canvas->Placement(), UiGroupState{});
}

void UiSystem::Walk(GameObject* object, const RectPlacement& placement, UiGroupState state) {
    state = state.Under(object);
    const auto& components = object->Components();
    // Tints go first, in a pass of their own, because a button is often added after its image: in
    // a single pass the image would be drawn with last frame's tint.
    for (const auto& c : components)
        if (auto* selectable = dynamic_cast<Selectable*>(c.get()); selectable && selectable->isActiveAndEnabled())
            selectable->ApplyTint(state.interactable);
    for (const auto& c : components) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->isActiveAndEnabled()) continue;
        // Only a text needs the fonts, so a UI without texts never starts fontconfig.
        UiBuildContext context{list, nullptr, state.alpha};
        if (!graphic->NeedsTextLayout()) {
            graphic->Populate(placement, context);
            continue;
        }
        context.textLayout = textLayout();
        list.SetGlyphAtlas(atlas.get());
        graphic->Populate(placement, context);
    }
    Transform* t = object->transform();
    const int count = t->childCount();
    for (int i = 0; i < count; ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        // Skipping an inactive child skips its whole subtree, so checking the child's own flag is
        // enough at each level.
        if (!child->activeSelf()) continue;
        Walk(child, RectTransform::PlaceChild(child, placement), state);
    }
}

}  // namespace engine
