/*
 * Turns a JSON asset into a settings object that starts out with its initial values. Load reads
 * the file, parses it and checks that the top level is an object; each of these steps can end the
 * load early with an error line and the untouched object. After that, small readers handle one
 * field each, so one bad field does not affect the others.
 */
#include "game/persistence/ProjectData.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace game {

namespace {

using Json = nlohmann::json;

void Bad(const std::string& file, const std::string& field, const std::string& why) {
    engine::Log::Error("ProjectData: " + file + ": field '" + field + "' " + why + "; using its initial value");
}

// A missing field is silent and keeps its initial value. The readers below follow the same
// pattern, and test contains first because operator[] on a const Json needs the key to exist.
void ReadBool(const Json& doc, const std::string& file, const char* field, bool& out) {
    if (!doc.contains(field)) return;
    if (!doc[field].is_boolean()) return Bad(file, field, "is not true or false");
    out = doc[field].get<bool>();
}

void ReadInt(const Json& doc, const std::string& file, const char* field, int minimum, int& out) {
    if (!doc.contains(field)) return;
    if (!doc[field].is_number_integer()) return Bad(file, field, "is not an integer");
    // Read wide and checked before narrowing: 3000000000 is reported as out of range instead of
    // wrapping in the cast to int.
    const long long v = doc[field].get<long long>();
    if (v < minimum || v > 1000000) return Bad(file, field, "is out of range");
    out = static_cast<int>(v);
}

void ReadFloat(const Json& doc, const std::string& file, const char* field, float minimum, float& out) {
    if (!doc.contains(field)) return;
    // Whole numbers pass too, so 2 is as good as 2.5.
    if (!doc[field].is_number()) return Bad(file, field, "is not a number");
    const double v = doc[field].get<double>();
    // Written as a negated comparison, so a NaN would be refused as well.
    if (!(v >= minimum) || v > 1e6) return Bad(file, field, "is out of range");
    out = static_cast<float>(v);
}

void ReadClip(const Json& doc, const std::string& file, const char* field, std::shared_ptr<engine::AudioClip>& out) {
    // An explicit null means the same as a missing field: no clip is loaded.
    if (!doc.contains(field) || doc[field].is_null()) return;
    if (!doc[field].is_string()) return Bad(file, field, "is not a sound path");
    out = engine::AudioClip::Load(doc[field].get<std::string>());  // logs its own error when missing
}

}  // namespace

std::shared_ptr<ProjectData> ProjectData::Load(const std::string& assetPath) {
    // Created first, so every early return below hands back a usable object, never null.
    auto data = std::make_shared<ProjectData>();
    const engine::FileRead file = engine::Assets::Read(assetPath);
    if (!file) {
        engine::Log::Error("ProjectData: " + assetPath + ": " + file.Error() + "; using the initial settings");
        return data;
    }
    const std::string text = file.Text();
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        engine::Log::Error("ProjectData: " + assetPath + ": not valid JSON (byte " + std::to_string(e.byte) +
                           "); using the initial settings");
        return data;
    } catch (const Json::exception&) {
        // The parser throws out_of_range, not parse_error, for a number too large for a double.
        engine::Log::Error("ProjectData: " + assetPath +
                           ": not valid JSON (a number too large); using the initial settings");
        return data;
    }
    // Without this check, an array or a bare number would pass silently, since contains is false
    // for anything but an object.
    if (!doc.is_object()) {
        engine::Log::Error("ProjectData: " + assetPath + ": expected an object; using the initial settings");
        return data;
    }
    ReadBool(doc, assetPath, "isOrthographicCamera", data->isOrthographicCamera);
    ReadInt(doc, assetPath, "showInterstitialDelay", 0, data->showInterstitialDelay);
    ReadInt(doc, assetPath, "comboStartColums", 0, data->comboStartColums);
    // The minimum is 1 here, so a 0 is reported and 20 stays.
    ReadInt(doc, assetPath, "comboRequireColums", 1, data->comboRequireColums);
    ReadFloat(doc, assetPath, "comboActiveTime", 0.0f, data->comboActiveTime);
    ReadClip(doc, assetPath, "destructAudioClip", data->destructAudioClip);
    ReadClip(doc, assetPath, "bounceAudioClip", data->bounceAudioClip);
    ReadClip(doc, assetPath, "playerHitAudioClip", data->playerHitAudioClip);
    ReadClip(doc, assetPath, "playerDeathAudioClip", data->playerDeathAudioClip);
    ReadClip(doc, assetPath, "winSound", data->winSound);
    ReadClip(doc, assetPath, "fireStartAudioClip", data->fireStartAudioClip);
    ReadClip(doc, assetPath, "fireWarningAudioClip", data->fireWarningAudioClip);
    ReadClip(doc, assetPath, "coinAudioClip", data->coinAudioClip);
    ReadClip(doc, assetPath, "perfectAudioClip", data->perfectAudioClip);
    ReadClip(doc, assetPath, "impactAudioClip", data->impactAudioClip);
    return data;
}

}  // namespace game
