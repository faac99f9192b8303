#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::Clear() {
    vertexList.clear();
    indexList.clear();
    batchList.clear();
}

void UiDrawList::Use(const UiTexture& texture, std::uint32_t addedIndices) {
    if (batchList.empty() || !(batchList.back().texture == texture)) {
        UiBatch batch;
        batch.texture = texture;
        batch.firstIndex = static_cast<std::uint32_t>(indexList.size()) - addedIndices;
        batchList.push_back(batch);
    }
    batchList.back().indexCount += addedIndices;
}

void UiDrawList::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, const Color& color,
                         const UiTexture& texture) {
    const auto base = static_cast<std::uint32_t>(vertexList.size());
    vertexList.push_back({{min.x, min.y}, {uvTopLeft.x, uvBottomRight.y}, color});
    vertexList.push_back({{min.x, max.y}, {uvTopLeft.x, uvTopLeft.y}, color});
    vertexList.push_back({{max.x, max.y}, {uvBottomRight.x, uvTopLeft.y}, color});
    vertexList.push_back({{max.x, min.y}, {uvBottomRight.x, uvBottomRight.y}, color});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indexList.push_back(base + i);
    Use(texture, 6);
}

void UiDrawList::AddFan(const UiVertex* vertices, int count, const UiTexture& texture) {
    if (count < 3) return;
    const auto base = static_cast<std::uint32_t>(vertexList.size());
    for (int i = 0; i < count; ++i) vertexList.push_back(vertices[i]);
    for (int i = 1; i + 1 < count; ++i) {
        indexList.push_back(base);
        indexList.push_back(base + static_cast<std::uint32_t>(i));
        indexList.push_back(base + static_cast<std::uint32_t>(i + 1));
    }
    Use(texture, static_cast<std::uint32_t>(3 * (count - 2)));
}

}  // namespace engine
