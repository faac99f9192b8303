#pragma once

#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class FontLibrary;
class GameObject;
class GlyphAtlas;
class TextLayout;
struct RectPlacement;

// Builds the frame's UI draw list in phase 8 (OnRender): every root canvas in sorting order,
// each object's graphics after its parent's and before its later siblings', faded by the
// canvas groups above, with Selectables' tints applied. Register it before the renderer, or
// have the renderer call EnsureBuilt() first; either way the list is built once per frame.
// It owns the fonts, glyph atlas and text layout that texts use (the fonts are looked up
// the first time a text is drawn). After warm-up a frame like the last allocates nothing.
class UiSystem : public FrameSystem {
public:
    UiSystem();
    // Shares fonts owned elsewhere (tests reuse one library: fontconfig is slow to start).
    explicit UiSystem(FontLibrary& sharedFonts);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The one that exists, or null.
    static UiSystem* Current();

    void OnRender() override;
    // Frees the glyph atlas; texts lay out (and their glyphs rasterise) again when next drawn.
    void OnLowMemory() override;

    // Builds the list now.
    void Build();
    // Builds it unless it was already built this frame.
    void EnsureBuilt();
    const UiDrawList& drawList() const { return list; }

    GlyphAtlas* glyphAtlas();
    TextLayout* textLayout();

private:
    void Walk(GameObject* object, const RectPlacement& placement, UiGroupState state);
    void EnsureFonts();

    std::unique_ptr<FontLibrary> ownedFonts;
    FontLibrary* fonts = nullptr;
    std::unique_ptr<GlyphAtlas> atlas;
    std::unique_ptr<TextLayout> layout;
    bool fontsTried = false;
    UiDrawList list;
    std::vector<Canvas*> canvases;
    long long builtFrame = -1;
    UiSystem* previous = nullptr;
};

}  // namespace engine
