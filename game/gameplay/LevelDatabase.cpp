/*
 * Reads the level JSON into a LevelDatabase and hands out its levels. Damage is handled at two
 * depths: a file that cannot be used as a whole ends in an exception and is replaced by BuiltIn,
 * while a bad colour, ring or type id is logged and patched where it stands. Types are read before
 * levels, because a level needs its type's part count. A loaded database is not linked yet: Init
 * must run before levelPlatformType is used, and GetLevel sets levelColorPreset on the level it
 * returns.
 */
#include "game/gameplay/LevelDatabase.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "game/persistence/CoreExtensions.h"

namespace game {

using nlohmann::json;

namespace {

constexpr int MAX_PARTS = 64;
// Ring count of the built-in level and of a level whose ring list cannot be used.
constexpr int FALLBACK_RINGS = 20;

// A short rendering of an offending value for an error line.
std::string Shown(const json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Takes a hex string or an array of three or four numbers from 0 to 1; with three, alpha stays 1.
// The channels are gathered apart, so a bad array leaves `out` as it was.
bool ParseColor(const json& value, engine::Color& out) {
    if (value.is_string()) return engine::Color::FromHex(value.get_ref<const std::string&>().c_str(), out);
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return false;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        const double c = value[i].get<double>();
        // Negated so that a NaN, which fails both comparisons, is refused too.
        if (!(c >= 0.0 && c <= 1.0)) return false;
        channels[i] = static_cast<float>(c);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// Ring bytes from "0010..." (one digit per part) or [0, 0, 1, ...]; false when neither.
bool ParseRing(const json& value, std::vector<std::uint8_t>& out) {
    // On false, `out` may hold the parts read before the bad one; ReadLevel overwrites them.
    out.clear();
    if (value.is_string()) {
        const std::string& digits = value.get_ref<const std::string&>();
        out.reserve(digits.size());
        // "012" gives the bytes 0, 1 and 2, so a value above 9 needs the array form.
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            out.push_back(static_cast<std::uint8_t>(c - '0'));
        }
        return true;
    }
    if (!value.is_array()) return false;
    for (const json& b : value) {
        // A number written as 1.0 counts as floating point and is refused.
        if (!b.is_number_integer()) return false;
        const auto v = b.get<long long>();
        if (v < 0 || v > 255) return false;
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return true;
}

// The round brackets matter: (8, 0) makes eight zero bytes, while braces would make two bytes, 8
// and 0.
std::vector<LevelBytes> BreakableRings(int count, int parts) {
    return std::vector<LevelBytes>(static_cast<size_t>(count),
                                   LevelBytes(std::vector<std::uint8_t>(static_cast<size_t>(parts), 0)));
}

std::shared_ptr<LevelColorPreset> BuiltInPreset() {
    auto preset = std::make_shared<LevelColorPreset>();
    preset->startColor = {1.0f, 0.36f, 0.45f, 1.0f};
    preset->endColor = {1.0f, 0.78f, 0.25f, 1.0f};
    preset->cameraStartColor = {0.11f, 0.12f, 0.24f, 1.0f};
    preset->cameraEndColor = preset->cameraStartColor;
    return preset;
}

// Thrown inside the loader for problems that make the whole file unusable.
struct MalformedFile {
    std::string reason;
};

// Carries the file label through the reading steps, so that a problem found deep inside a level is
// still logged with its file.
class Loader {
public:
    explicit Loader(std::string fileLabel) : file(std::move(fileLabel)) {}

    LevelDatabase Load(const std::string& text) {
        json root;
        try {
            // Parsing has its own try, so a syntax error can report its byte position. parse_error
            // derives from json::exception and has to be caught first.
            root = json::parse(text);
        } catch (const json::parse_error& e) {
            return Fallback("JSON syntax error at byte " + std::to_string(e.byte));
        } catch (const json::exception&) {
            // The parser throws out_of_range, not parse_error, for a number too large for a double.
            return Fallback("a number too large");
        }
        try {
            return Build(root);
        } catch (const MalformedFile& e) {
            return Fallback(e.reason);
        } catch (const json::exception& e) {
            return Fallback(e.what());
        }
    }

private:
    // Whatever Build had read is dropped with its local database, so no half-read one gets out.
    LevelDatabase Fallback(const std::string& reason) {
        Problem("malformed file (" + reason + "); using the built-in level");
        return LevelDatabase::BuiltIn();
    }

    void Problem(const std::string& text) { engine::Log::Error("LevelDatabase: " + file + ": " + text); }

    // Levels are counted from 1 in the log; rings, ring types and presets from 0.
    static std::string LevelName(size_t index) { return "level " + std::to_string(index + 1); }

    LevelDatabase Build(const json& root) {
        if (!root.is_object()) throw MalformedFile{"not a JSON object"};
        LevelDatabase db;
        ReadTypes(root, db);
        ReadPresets(root, db);
        ReadLevels(root, db);
        return db;
    }

    // Strict where the other readers patch: levels name a type by its position, so leaving out a
    // bad entry would shift the ids after it.
    void ReadTypes(const json& root, LevelDatabase& db) {
        const auto it = root.find("levelPlatformTypes");
        if (it == root.end() || !it->is_array() || it->empty())
            throw MalformedFile{"'levelPlatformTypes' must be a non-empty array"};
        for (size_t i = 0; i < it->size(); ++i) {
            const json& entry = (*it)[i];
            const std::string where = "ring type " + std::to_string(i);
            if (!entry.is_object()) throw MalformedFile{where + " is not an object"};
            LevelPlatformType type;
            const auto amount = entry.find("elementsAmount");
            if (amount == entry.end() || !amount->is_number_integer() || amount->get<long long>() < 1 ||
                amount->get<long long>() > MAX_PARTS)
                throw MalformedFile{where + ": 'elementsAmount' must be a whole number from 1 to " +
                                    std::to_string(MAX_PARTS)};
            type.elementsAmount = static_cast<std::int32_t>(amount->get<long long>());
            const auto tmpl = entry.find("ringTemplate");
            if (tmpl == entry.end() || !tmpl->is_string() || tmpl->get_ref<const std::string&>().empty())
                throw MalformedFile{where + ": 'ringTemplate' must name a template"};
            type.ringTemplate = tmpl->get<std::string>();
            const auto name = entry.find("name");
            type.name = (name != entry.end() && name->is_string()) ? name->get<std::string>() : type.ringTemplate;
            db.levelPlatformTypes.push_back(std::move(type));
        }
    }

    // An absent or empty list is patched, while a value that is not an array rejects the file. On
    // return the list holds at least one preset for GetLevel to draw.
    void ReadPresets(const json& root, LevelDatabase& db) {
        const auto it = root.find("levelColorPresets");
        if (it != root.end() && !it->is_array()) throw MalformedFile{"'levelColorPresets' is not an array"};
        if (it == root.end() || it->empty()) {
            Problem("no colour presets; using the built-in preset");
            db.levelColorPresets.push_back(BuiltInPreset());
            return;
        }
        static const char* const KEYS[] = {"startColor", "endColor", "cameraStartColor", "cameraEndColor"};
        for (size_t i = 0; i < it->size(); ++i) {
            const json& entry = (*it)[i];
            const std::string where = "colour preset " + std::to_string(i);
            auto preset = std::make_shared<LevelColorPreset>();
            // Added before it is filled: the list and this pointer share one preset, so an entry
            // that is not an object keeps its place as an all white one.
            db.levelColorPresets.push_back(preset);
            if (!entry.is_object()) {
                Problem(where + ": not an object; using white");
                continue;
            }
            // Same order as KEYS, as the index k pairs the two.
            engine::Color* fields[] = {&preset->startColor, &preset->endColor, &preset->cameraStartColor,
                                       &preset->cameraEndColor};
            for (int k = 0; k < 4; ++k) {
                const auto value = entry.find(KEYS[k]);
                if (value == entry.end()) continue;  // absent colours stay white
                if (!ParseColor(*value, *fields[k]))
                    Problem(where + ": bad " + KEYS[k] + " " + Shown(*value) + "; using white");
            }
        }
    }

    void ReadLevels(const json& root, LevelDatabase& db) {
        const auto it = root.find("levels");
        if (it == root.end() || !it->is_array() || it->empty())
            throw MalformedFile{"'levels' must be a non-empty array"};
        // A bad entry still yields a level, so positions in the file and the ids GetLevel takes
        // stay equal.
        for (size_t i = 0; i < it->size(); ++i) db.levels.push_back(ReadLevel((*it)[i], i, db));
    }

    Level ReadLevel(const json& entry, size_t index, const LevelDatabase& db) {
        const std::string where = LevelName(index);
        Level level;
        if (!entry.is_object()) {
            Problem(where + ": not an object; using " + std::to_string(FALLBACK_RINGS) + " breakable rings");
            // levelPlatformTypeID is still 0 here, so the part count must come from type 0;
            // ReadTypes has made sure that it exists.
            level.levelPlatformsData = BreakableRings(FALLBACK_RINGS, db.levelPlatformTypes[0].elementsAmount);
            return level;
        }
        level.levelPlatformTypeID = ReadTypeId(entry, where, db);
        const LevelPlatformType& type = db.levelPlatformTypes[static_cast<size_t>(level.levelPlatformTypeID)];

        const auto rings = entry.find("levelPlatformsData");
        if (rings == entry.end() || !rings->is_array() || rings->empty()) {
            const bool empty = rings != entry.end() && rings->is_array();
            Problem(where + (empty ? ": no rings" : ": 'levelPlatformsData' is missing or not an array") + "; using " +
                    std::to_string(FALLBACK_RINGS) + " breakable rings");
            level.levelPlatformsData = BreakableRings(FALLBACK_RINGS, type.elementsAmount);
            return level;
        }
        // Rings longer than this are logged and cut, shorter ones stay short: with 8 parts, ten
        // digits end as 8 bytes and three digits stay 3.
        const size_t parts = static_cast<size_t>(type.elementsAmount);
        level.levelPlatformsData.reserve(rings->size());
        for (size_t r = 0; r < rings->size(); ++r) {
            // A lambda, so the text is put together only for a ring with a problem.
            auto ringWhere = [&] { return where + " ring " + std::to_string(r); };
            std::vector<std::uint8_t> bytes;
            if (!ParseRing((*rings)[r], bytes)) {
                Problem(ringWhere() + ": bad ring data " + Shown((*rings)[r]) + "; using breakable parts");
                bytes.assign(parts, 0);
            } else if (bytes.size() > parts) {
                Problem(ringWhere() + ": " + std::to_string(bytes.size()) + " bytes but ring type '" + type.name +
                        "' has " + std::to_string(parts) + " parts");
                bytes.resize(parts);
            }
            level.levelPlatformsData.emplace_back(std::move(bytes));
        }
        return level;
    }

    // Whatever the entry holds, the result is a valid index into levelPlatformTypes, which lets
    // ReadLevel use it without a check.
    std::int32_t ReadTypeId(const json& entry, const std::string& where, const LevelDatabase& db) {
        const auto id = entry.find("levelPlatformTypeID");
        const std::string count = std::to_string(db.levelPlatformTypes.size());
        if (id == entry.end()) {
            Problem(where + ": no ring type id; using type 0");
            return 0;
        }
        if (!id->is_number_integer()) {
            Problem(where + ": ring type id " + Shown(*id) + " is not a whole number; using type 0");
            return 0;
        }
        const long long value = id->get<long long>();
        if (value < 0 || value >= static_cast<long long>(db.levelPlatformTypes.size())) {
            Problem(where + ": ring type " + std::to_string(value) + " is not one of the " + count +
                    " ring types; using type 0");
            return 0;
        }
        return static_cast<std::int32_t>(value);
    }

    std::string file;
};

}  // namespace

// The copied levels still point into the other database's types, so these pointers are cleared
// and, if the source was linked, set again by Init to this object's own list. The levelColorPreset
// pointers can stay, as both databases share the presets through shared_ptr.
LevelDatabase::LevelDatabase(const LevelDatabase& other)
    : levels(other.levels), levelPlatformTypes(other.levelPlatformTypes), levelColorPresets(other.levelColorPresets) {
    for (Level& level : levels)
        if (level.levelPlatformType) level.levelPlatformType = nullptr;
    bool linked = false;
    for (const Level& level : other.levels) linked = linked || level.levelPlatformType != nullptr;
    if (linked) Init();
}

LevelDatabase& LevelDatabase::operator=(const LevelDatabase& other) {
    // Goes through the copy constructor, so the relinking is written only there.
    if (this != &other) *this = LevelDatabase(other);
    return *this;
}

// Points each level at an element of levelPlatformTypes. Adding to that vector afterwards can move
// its elements and leave the pointers dangling until Init runs again.
void LevelDatabase::Init() {
    for (size_t i = 0; i < levels.size(); ++i) {
        Level& level = levels[i];
        const std::int32_t id = level.levelPlatformTypeID;
        if (id >= 0 && id < static_cast<std::int32_t>(levelPlatformTypes.size())) {
            level.levelPlatformType = &levelPlatformTypes[static_cast<size_t>(id)];
            continue;
        }
        engine::Log::Error("LevelDatabase: level " + std::to_string(i + 1) + ": ring type " + std::to_string(id) +
                           " is not one of the " + std::to_string(levelPlatformTypes.size()) + " ring types");
        // The unknown id itself stays in levelPlatformTypeID; the pointer is null only when there
        // are no types at all.
        level.levelPlatformType = levelPlatformTypes.empty() ? nullptr : &levelPlatformTypes[0];
    }
}

// Ids count from 0, and one out of range gives null. The result points at the stored level, so a
// second call with the same id changes the preset for holders of the first pointer as well.
Level* LevelDatabase::GetLevel(std::int32_t id) {
    if (id < 0 || id >= static_cast<std::int32_t>(levels.size())) return nullptr;
    Level& level = levels[static_cast<size_t>(id)];
    if (levelColorPresets.empty()) {
        // Only a database built in code can get here; the loader never leaves the list empty.
        static const std::shared_ptr<LevelColorPreset> fallback = BuiltInPreset();
        engine::Log::Error("LevelDatabase: no colour presets; level " + std::to_string(id + 1) +
                           " uses the built-in preset");
        // The raw pointer stays valid because the static above owns the preset until the program
        // ends.
        level.levelColorPreset = fallback.get();
        return &level;
    }
    level.levelColorPreset = CoreExtensions::GetRandomItem(levelColorPresets).get();
    return &level;
}

LevelDatabase LevelDatabase::LoadFromAsset(const std::string& assetPath) {
    const engine::FileRead file = engine::Assets::Read(assetPath);
    if (!file) {
        engine::Log::Error("LevelDatabase: " + assetPath + ": " + file.Error() + "; using the built-in level");
        return BuiltIn();
    }
    return LoadFromText(file.Text(), assetPath);
}

LevelDatabase LevelDatabase::LoadFromText(const std::string& text, const std::string& fileLabel) {
    return Loader(fileLabel).Load(text);
}

LevelDatabase LevelDatabase::BuiltIn() {
    LevelDatabase db;
    // The first type's 8 parts must match the 8 given to BreakableRings below, since each ring
    // byte stands for one part.
    db.levelPlatformTypes = {{"Ring8", 8, "Ring8"}, {"Ring10", 10, "Ring10"}, {"Ring12", 12, "Ring12"}};
    db.levelColorPresets.push_back(BuiltInPreset());
    Level level;
    level.levelPlatformTypeID = 0;
    level.levelPlatformsData = BreakableRings(FALLBACK_RINGS, 8);
    db.levels.push_back(std::move(level));
    return db;
}

}  // namespace game
