/*
 * Lays out a level database as JSON text by hand and moves whole files between memory and disk.
 * Write builds the text in memory, ring types first, then colour presets, then levels, passing
 * colours through Hex and ring bytes through Ring. Save and Read handle raw text and report an
 * unopened file through their return value; neither parses it.
 */
#include "tools/levels/lib/LevelFile.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace levelkit {

namespace {

std::string Hex(const engine::Color& c) {
    // Clamps to 0..1 before scaling, so each channel fits two hex digits: 0.5 gives 127.5, rounds
    // to 128 and prints as 80.
    auto channel = [](float v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); };
    char text[16];
    if (channel(c.a) == 255)
        std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    else
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    return text;
}

std::string Ring(const std::vector<std::uint8_t>& bytes) {
    bool digits = true;
    // One byte above 9 would need two characters, so it switches the whole ring to an array:
    // {0,1,0} becomes "010", {0,12} becomes [0,12].
    for (auto b : bytes) digits = digits && b <= 9;
    std::string out;
    if (digits) {
        out = "\"";
        for (auto b : bytes) out += static_cast<char>('0' + b);
        return out + "\"";
    }
    out = "[";
    for (size_t i = 0; i < bytes.size(); ++i) out += (i ? "," : "") + std::to_string(bytes[i]);
    return out + "]";
}

}  // namespace

std::string LevelFile::Write(const game::LevelDatabase& db, const std::vector<std::string>& presetNames) {
    std::ostringstream out;
    out << "{\n  \"levelPlatformTypes\": [\n";
    for (size_t i = 0; i < db.levelPlatformTypes.size(); ++i) {
        const auto& type = db.levelPlatformTypes[i];
        out << "    {\"name\": " << nlohmann::json(type.name).dump() << ", \"elementsAmount\": " << type.elementsAmount
            << ", \"ringTemplate\": " << nlohmann::json(type.ringTemplate).dump() << "}"
            << (i + 1 < db.levelPlatformTypes.size() ? ",\n" : "\n");
    }
    out << "  ],\n  \"levelColorPresets\": [\n";
    for (size_t i = 0; i < db.levelColorPresets.size(); ++i) {
        // Every preset pointer must be non-null.
        const auto& p = *db.levelColorPresets[i];
        out << "    {";
        // Names pair with presets by index; presets past the end of the list get no name field.
        if (i < presetNames.size()) out << "\"name\": " << nlohmann::json(presetNames[i]).dump() << ", ";
        out << "\"startColor\": \"" << Hex(p.startColor) << "\", \"endColor\": \"" << Hex(p.endColor)
            << "\", \"cameraStartColor\": \"" << Hex(p.cameraStartColor) << "\", \"cameraEndColor\": \""
            << Hex(p.cameraEndColor) << "\"}" << (i + 1 < db.levelColorPresets.size() ? ",\n" : "\n");
    }
    out << "  ],\n  \"levels\": [\n";
    for (size_t i = 0; i < db.levels.size(); ++i) {
        const auto& level = db.levels[i];
        out << "    {\"levelPlatformTypeID\": " << level.levelPlatformTypeID << ", \"levelPlatformsData\": [";
        for (size_t r = 0; r < level.levelPlatformsData.size(); ++r)
            out << (r ? "," : "") << Ring(level.levelPlatformsData[r].data);
        out << "]}" << (i + 1 < db.levels.size() ? ",\n" : "\n");
    }
    out << "  ]\n}\n";
    return out.str();
}

bool LevelFile::Save(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << text;
    return static_cast<bool>(file);
}

std::optional<std::string> LevelFile::Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    // An empty file yields an empty string, distinct from the nullopt of a failed open.
    text << file.rdbuf();
    return text.str();
}

}  // namespace levelkit
