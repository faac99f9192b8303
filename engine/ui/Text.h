#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label drawn in its rectangle with the UI system's fonts. Sizes are canvas units, so text
// scales with the canvas; glyphs are rasterised at the resulting pixel size. The layout is
// redone only when the text, a style field or the rectangle's pixel size changes; moving the
// rectangle reuses it. Text is given in logical order; the layout shapes it and puts each
// line of right-to-left text into visual order. Best fit shrinks the size from maxSize down to minSize until the
// text fits; wrapping comes only after that, and an ellipsis last (see TextLayout).
// Texts take pointer hits like any graphic unless raycastTarget is cleared.
class Text : public Graphic {
public:
    const std::string& text() const { return content; }
    void SetText(std::string_view value);

    float fontSize() const { return size; }
    void SetFontSize(float value);
    TextAnchor alignment() const { return anchor; }
    void SetAlignment(TextAnchor value);
    FontStyle fontStyle() const { return style; }
    void SetFontStyle(FontStyle value);
    bool bold() const { return style == FontStyle::Bold; }
    void SetBold(bool value) { SetFontStyle(value ? FontStyle::Bold : FontStyle::Regular); }
    bool wrap() const { return wrapLines; }
    void SetWrap(bool value);
    float lineSpacing() const { return spacing; }
    void SetLineSpacing(float value);
    bool resizeTextForBestFit() const { return bestFit; }
    void SetResizeTextForBestFit(bool value);
    float resizeTextMinSize() const { return bestFitMin; }
    float resizeTextMaxSize() const { return bestFitMax; }
    void SetResizeTextMinSize(float value);
    void SetResizeTextMaxSize(float value);
    // Cut what does not fit even at the smallest size, ending it with "…".
    bool ellipsis() const { return cutWithEllipsis; }
    void SetEllipsis(bool value);
    // The fitting rule in one call: shrink from `size` down to `minSize`, then wrap (when
    // `wrapLines`), then cut with an ellipsis (when `cut`).
    void SetFitting(float size, float minSize, bool wrapLines, bool cut);

    // A text whose own scale is animated (a pop): laid out once for its rectangle as at scale 1
    // and drawn scaled about its pivot, instead of laid out again, with glyphs of a new size,
    // at every step of the animation. Its glyphs are those of scale 1: it suits scales near 1.
    bool drawnScaled() const { return scaledDraw; }
    void SetDrawnScaled(bool value) { scaledDraw = value; }

    // A shadow drawn from the text's own glyphs, `shift` canvas units away (y up), under it: no
    // second text to lay out. Its alpha is multiplied by the text's. Clear (the default) for none.
    const Color& shadow() const { return shadowColor; }
    glm::vec2 shadowOffset() const { return shadowShift; }
    void SetShadow(const Color& color, glm::vec2 shift) {
        shadowColor = color;
        shadowShift = shift;
    }

    void Populate(const RectPlacement& placement, UiBuildContext& context) override;
    bool NeedsTextLayout() const override { return true; }

    // The last layout, in pixels with the origin at the rectangle's top-left corner, y down.
    const std::vector<GlyphQuad>& glyphs() const { return quads; }
    const TextLayoutResult& lastLayout() const { return layoutResult; }
    // The text as the last layout showed it (cut with "…" when it did not fit).
    const std::string& shownText() const { return shown; }
    // How many times the text was laid out (a layout per change, not per frame).
    int layoutCount() const { return layouts; }

private:
    std::string content;
    float size = 14.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    FontStyle style = FontStyle::Regular;
    bool wrapLines = true;
    float spacing = 1.0f;
    bool bestFit = false;
    bool cutWithEllipsis = false;
    bool scaledDraw = false;
    Color shadowColor = Color::Clear();
    glm::vec2 shadowShift{0.0f};
    std::string shown;
    float bestFitMin = 10.0f;
    float bestFitMax = 40.0f;

    bool dirty = true;
    float laidWidth = -1.0f;
    float laidHeight = -1.0f;
    float laidScale = -1.0f;
    const TextLayout* laidWith = nullptr;
    std::uint64_t laidAtlasClears = 0;  // the atlas's Clears() when laid out
    std::vector<GlyphQuad> quads;
    TextLayoutResult layoutResult;
    int layouts = 0;
};

}  // namespace engine
