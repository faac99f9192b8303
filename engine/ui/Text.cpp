/*
 * Lays out a label's glyphs when something that affects them has changed, and otherwise redraws
 * the stored quads at the rectangle's current position. The setters only raise the dirty flag;
 * Populate compares that flag, the pixel size and the atlas state with the last layout, lays out
 * again if needed, then emits the shadow and the text from the same quads. Position, colour and
 * shadow stay out of the check, so changing them costs no layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

TextAlignH AlignH(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: return TextAlignH::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: return TextAlignH::Right;
        default: return TextAlignH::Left;
    }
}

TextAlignV AlignV(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight: return TextAlignV::Middle;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight: return TextAlignV::Bottom;
        default: return TextAlignV::Top;
    }
}

// Setting an equal value leaves the flag alone, so callers may repeat a setter every frame without
// causing a layout.
template <typename T>
void Change(T& field, const T& value, bool& dirty) {
    if (field == value) return;
    field = value;
    dirty = true;
}

}  // namespace

void Text::SetText(std::string_view value) {
    if (content == value) return;
    content.assign(value);
    dirty = true;
}

void Text::SetFontSize(float value) { Change(size, std::max(value, 0.0f), dirty); }
void Text::SetAlignment(TextAnchor value) { Change(anchor, value, dirty); }
void Text::SetFontStyle(FontStyle value) { Change(style, value, dirty); }
void Text::SetWrap(bool value) { Change(wrapLines, value, dirty); }
void Text::SetLineSpacing(float value) { Change(spacing, value, dirty); }
void Text::SetResizeTextForBestFit(bool value) { Change(bestFit, value, dirty); }
void Text::SetResizeTextMinSize(float value) { Change(bestFitMin, std::max(value, 0.0f), dirty); }
void Text::SetResizeTextMaxSize(float value) { Change(bestFitMax, std::max(value, 0.0f), dirty); }
void Text::SetEllipsis(bool value) { Change(cutWithEllipsis, value, dirty); }

// With 40 and 20, best fit runs between 20 and 40; with equal sizes, or a minimum above the
// maximum, it is off and the text stays at maxSize.
void Text::SetFitting(float maxSize, float minSize, bool wrapLines, bool cut) {
    SetFontSize(maxSize);
    SetResizeTextMaxSize(maxSize);
    SetResizeTextMinSize(std::min(minSize, maxSize));
    SetResizeTextForBestFit(minSize < maxSize);
    SetWrap(wrapLines);
    SetEllipsis(cut);
}

void Text::Populate(const RectPlacement& placement, UiBuildContext& context) {
    if (!context.textLayout) return;
    Rect area = placement.OnScreen();
    // Drawn scaled: the layout is the one of the rectangle at its own scale 1, about the pivot.
    float drawScale = 1.0f;
    if (scaledDraw) {
        const float own = std::abs(transform()->localScale().y);
        // At a vertical scale of 1.25, a rectangle 125 pixels high is laid out as 100 and its
        // quads are enlarged by 1.25 later. A scale near zero is left out because it would be
        // divided by.
        if (own > 1e-4f && own != 1.0f) {
            drawScale = own;
            const glm::vec2 pivot = placement.origin;
            area = {pivot.x + (area.x - pivot.x) / own, pivot.y + (area.y - pivot.y) / own, area.width / own,
                    area.height / own};
        }
    }
    const float pixelScale = std::abs(placement.scale.y) / drawScale;
    // Undoing a drawn scale leaves rounding in the last bits: that is not a new size.
    const auto same = [this](float a, float b) {
        return scaledDraw ? std::abs(a - b) <= 1e-4f * std::max(1.0f, std::abs(b)) : a == b;
    };
    // The quads hold uv into atlas pages, so a cleared atlas makes them stale even when the text
    // is the same.
    if (dirty || !same(area.width, laidWidth) || !same(area.height, laidHeight) || !same(pixelScale, laidScale) ||
        laidWith != context.textLayout || laidAtlasClears != context.textLayout->glyphAtlas().Clears()) {
        TextStyle textStyle;
        // Best fit starts from its own maximum and ignores the plain font size.
        textStyle.fontSize = (bestFit ? bestFitMax : size) * pixelScale;
        textStyle.minFontSize = bestFit ? std::min(bestFitMin, bestFitMax) * pixelScale : 0.0f;
        textStyle.fontStyle = style;
        textStyle.alignH = AlignH(anchor);
        textStyle.alignV = AlignV(anchor);
        textStyle.wrap = wrapLines;
        textStyle.lineSpacing = spacing;
        textStyle.ellipsis = cutWithEllipsis;
        layoutResult = context.textLayout->Layout(content, area.width, area.height, textStyle, quads);
        shown = layoutResult.cut ? context.textLayout->ShownText() : content;
        laidWidth = area.width;
        laidHeight = area.height;
        laidScale = pixelScale;
        laidWith = context.textLayout;
        laidAtlasClears = context.textLayout->glyphAtlas().Clears();
        dirty = false;
        ++layouts;
    }
    const Color color = DrawColor(context.groupAlpha);
    // Tested after the layout, so an invisible text still keeps lastLayout and shownText current;
    // its shadow is skipped as well.
    if (color.a <= 0.0f) return;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    const float left = std::round(area.x);
    const float top = std::round(area.y + area.height);
    const glm::vec2 pivot = placement.origin;
    const auto addGlyphs = [&](glm::vec2 shift, const Color& tint) {
        for (const GlyphQuad& q : quads) {
            // Layout y runs down and screen y up, so y1 gives the lower edge: with top 500, y0 3
            // and y1 13, the quad spans 487 to 497.
            glm::vec2 low{left + q.x0 + shift.x, top - q.y1 + shift.y},
                high{left + q.x1 + shift.x, top - q.y0 + shift.y};
            if (drawScale != 1.0f) {
                // The shift is already included, so the shadow's distance scales with the text.
                low = pivot + (low - pivot) * drawScale;
                high = pivot + (high - pivot) * drawScale;
            }
            context.list.AddQuad(low, high, {q.u0, q.v0}, {q.u1, q.v1}, tint, UiTexture::Glyphs(q.page));
        }
    };
    // The shadow first, under the text, from the same glyphs: its alpha goes with the text's.
    if (shadowColor.a > 0.0f)
        addGlyphs(glm::vec2(std::round(shadowShift.x * pixelScale), std::round(shadowShift.y * pixelScale)),
                  Color(shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * color.a));
    addGlyphs(glm::vec2(0.0f), color);
}

}  // namespace engine
