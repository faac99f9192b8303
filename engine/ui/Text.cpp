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
    const Rect area = placement.OnScreen();
    const float pixelScale = std::abs(placement.scale.y);
    if (dirty || area.width != laidWidth || area.height != laidHeight || pixelScale != laidScale ||
        laidWith != context.textLayout || laidAtlasClears != context.textLayout->glyphAtlas().Clears()) {
        TextStyle textStyle;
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
    if (color.a <= 0.0f) return;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    const float left = std::round(area.x);
    const float top = std::round(area.y + area.height);
    for (const GlyphQuad& q : quads) {
        context.list.AddQuad({left + q.x0, top - q.y1}, {left + q.x1, top - q.y0}, {q.u0, q.v0}, {q.u1, q.v1}, color,
                             UiTexture::Glyphs(q.page));
    }
}

}  // namespace engine
