#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

enum class LightType { Directional };

// A light that shines along its object's forward (+Z) from infinitely far away. The scene's
// ambient colour lights every lit surface evenly on top of it.
class Light : public Behaviour {
public:
    // Joins the light list.
    void OnEnable() override;
    // Leaves the light list.
    void OnDisable() override;
    ~Light() override;

    LightType type() const { return LightType::Directional; }
    Color color() const { return lightColor; }
    void SetColor(const Color& color) { lightColor = color; }
    float intensity() const { return lightIntensity; }
    void SetIntensity(float value) { lightIntensity = value; }
    // The way the light travels, in world space.
    glm::vec3 direction() const;

    // The first enabled light, or null.
    static Light* main();

    static Color ambientColor() { return ambient; }
    static void SetAmbientColor(const Color& color) { ambient = color; }

private:
    Color lightColor = Color::White();
    float lightIntensity = 1.0f;
    static inline Color ambient{0.35f, 0.35f, 0.38f, 1.0f};
};

}  // namespace engine
