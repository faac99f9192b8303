/*
 * Builds the settings of the run from built-in defaults and up to three JSON files, and holds them
 * in one shared value. Load reads the files in order, ApplyFile handles those that cannot be read,
 * and Apply checks the fields of one file through FieldReader. Current loads on first use. Reload
 * and SetOverrideFile build the value anew from the defaults, which drops anything stored by Set.
 */
#include "sdk/ServiceSettings.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace sdk {

namespace {

using Json = nlohmann::json;

// Empty until the first load or Set, which is how Current tells "not read yet" from settings that
// happen to equal the defaults.
std::optional<ServiceSettings>& Stored() {
    static std::optional<ServiceSettings> settings;
    return settings;
}

// Empty means no override. The path stays set, so a later Reload reads that file again.
std::string& OverrideFile() {
    static std::string path;
    return path;
}

// Searching backwards from position 0 can match at the start alone, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Besides the scheme, this refuses spaces, control characters and DEL anywhere in the address. The
// characters are read as unsigned so that bytes from 0x80 up do not turn negative and fail the
// first comparison.
bool IsWebHost(const std::string& url) {
    if (!StartsWith(url, "https://") && !StartsWith(url, "http://")) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;
    return true;
}

bool IsUpperHex32(const std::string& text) {
    if (text.size() != 32) return false;
    return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// Applies one file's fields, with an error line per bad field naming file and field.
class FieldReader {
public:
    // The JSON root is kept by reference and must outlive the reader; the file name is copied.
    FieldReader(const Json& root, const std::string& fileName) : root(root), fileName(fileName) {}

    // Returns null both for an absent section and for one that is not an object, so the caller
    // skips it and its fields keep their earlier values. The pointer leads into the root.
    const Json* Section(const char* name) {
        auto it = root.find(name);
        if (it == root.end()) return nullptr;
        if (!it->is_object()) {
            Bad(name, "must be an object");
            return nullptr;
        }
        return &*it;
    }

    // `out` comes in with the earlier value, which is quoted in the error line and replaced after
    // the checks pass. A null `valid` accepts any string. A JSON null is not a string, so it gives
    // an error and does not clear the field.
    void Text(const Json* section, const char* sectionName, const char* field, std::string& out,
              bool (*valid)(const std::string&), const char* rule) {
        const Json* v = Find(section, field);
        if (!v) return;
        if (!v->is_string() || (valid && !valid(v->get<std::string>()))) {
            Bad(Path(sectionName, field), rule, "'" + out + "'");
            return;
        }
        out = v->get<std::string>();
    }

    void Flag(const Json* section, const char* sectionName, const char* field, bool& out) {
        const Json* v = Find(section, field);
        if (!v) return;
        if (!v->is_boolean()) {
            Bad(Path(sectionName, field), "must be true or false", out ? "true" : "false");
            return;
        }
        out = v->get<bool>();
    }

    // The range is checked as a double, before narrowing to float: 0 and 60.5 are refused, 60 is
    // accepted.
    void Seconds(const Json* section, const char* sectionName, const char* field, float& out) {
        const Json* v = Find(section, field);
        if (!v) return;
        if (!v->is_number() || !(v->get<double>() > 0.0) || v->get<double>() > 60.0) {
            Bad(Path(sectionName, field), "must be seconds above 0 and at most 60", std::to_string(out));
            return;
        }
        out = v->get<float>();
    }

    // A value that is not a string leaves `value` empty and ends in the same error as an unknown
    // name. A consent status must therefore be written "Required"; the number 2 is refused.
    template <typename E>
    void Name(const Json* section, const char* sectionName, const char* field, E& out) {
        const Json* v = Find(section, field);
        if (!v) return;
        std::optional<E> value;
        if (v->is_string()) value = FromString<E>(v->get<std::string>());
        if (!value) {
            Bad(Path(sectionName, field), "is not a name the service knows", "'" + ToString(out) + "'");
            return;
        }
        out = *value;
    }

    // A null section means the top level. It just reports, so the known fields beside a misspelt
    // one still apply. The list must match the fields that Apply reads, or a valid field is
    // reported as ignored.
    void Unknown(const Json* section, const char* sectionName, std::initializer_list<const char*> known) {
        const Json& object = section ? *section : root;
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (!found)
                engine::Log::Error("ServiceSettings: " + fileName + ": unknown field '" +
                                   (section ? std::string(sectionName) + "." : std::string()) + it.key() +
                                   "' is ignored");
        }
    }

private:
    const Json* Find(const Json* section, const char* field) {
        if (!section) return nullptr;
        auto it = section->find(field);
        return it == section->end() ? nullptr : &*it;
    }
    static std::string Path(const char* section, const char* field) { return std::string(section) + "." + field; }
    void Bad(const std::string& field, const char* rule, const std::string& kept = "") {
        // Section passes nothing to keep, so its line ends after the rule. Text adds quotes first,
        // so even an empty earlier value is shown, as ''.
        engine::Log::Error("ServiceSettings: " + fileName + ": field '" + field + "' " + rule +
                           (kept.empty() ? "" : "; keeping " + kept));
    }

    const Json& root;
    std::string fileName;
};

bool ValidCollector(const std::string& url) { return ServiceSettings::IsAllowedCollector(url); }
bool ValidHost(const std::string& url) { return IsWebHost(url); }
bool ValidDeviceId(const std::string& id) { return IsUpperHex32(id); }

// Applies one settings file over `settings`; a file that cannot be read is skipped with one
// line (an absent one quietly unless `required`).
void ApplyFile(ServiceSettings& settings, const engine::FileRead& file, const std::string& name, bool required) {
    if (file) {
        settings = ServiceSettings::Apply(settings, file.Text(), name);
        return;
    }
    // Being absent is normal for an optional file; one that exists but cannot be read still gets a
    // line.
    if (file.Missing() && !required) return;
    engine::Log::Error("ServiceSettings: cannot read " + name + ": " + file.Error() + "; file ignored");
}

// Order sets precedence: each call starts from the result of the one before. If the asset says
// timeoutSec 5 and the data file 10, the result is 10, unless the override file names the field
// too.
ServiceSettings Load() {
    ServiceSettings settings;
    ApplyFile(settings, engine::Assets::Read(ServiceSettings::ASSET_PATH), ServiceSettings::ASSET_PATH, false);
    const std::string dataFile = engine::Application::persistentDataPath() + "/" + ServiceSettings::DATA_FILE_NAME;
    ApplyFile(settings, engine::RegularFile::Read(dataFile, engine::FileKind::Settings), dataFile, false);
    if (!OverrideFile().empty())
        ApplyFile(settings, engine::RegularFile::Read(OverrideFile(), engine::FileKind::Settings), OverrideFile(),
                  true);
    return settings;
}

}  // namespace

bool ServiceSettings::IsAllowedCollector(const std::string& url) {
    // Must come before the host check, which would refuse an empty address.
    if (url.empty()) return true;
    if (!IsWebHost(url)) return false;
    if (StartsWith(url, "https://")) return true;
    return StartsWith(url, "http://127.0.0.1:") || StartsWith(url, "http://127.0.0.1/") ||
           StartsWith(url, "http://localhost:") || StartsWith(url, "http://localhost/");
}

ServiceSettings ServiceSettings::Apply(const ServiceSettings& base, const std::string& jsonText,
                                       const std::string& fileName) {
    Json root;
    try {
        root = Json::parse(jsonText);
    } catch (const Json::parse_error& e) {
        // The byte offset only: the parser's own message quotes the bad bytes, raw.
        engine::Log::Error("ServiceSettings: " + fileName + ": not valid JSON (syntax error at byte " +
                           std::to_string(e.byte) + "); file ignored");
        return base;
    } catch (const Json::exception&) {
        // The parser throws out_of_range, not parse_error, for a number too large for a double.
        engine::Log::Error("ServiceSettings: " + fileName + ": not valid JSON (a number too large); file ignored");
        return base;
    }
    if (!root.is_object()) {
        engine::Log::Error("ServiceSettings: " + fileName + ": the top level must be an object; file ignored");
        return base;
    }
    // Fields are changed in a copy, so `base` stays as it was and a field the file does not name
    // keeps its value.
    ServiceSettings s = base;
    FieldReader r(root, fileName);
    r.Unknown(nullptr, "", {"analytics", "countryLookup", "consent", "inAppUpdate", "review"});

    if (const Json* a = r.Section("analytics")) {
        r.Unknown(a, "analytics", {"collectorUrl", "dependencyStatus"});
        r.Text(a, "analytics", "collectorUrl", s.collectorUrl, ValidCollector,
               "must be empty (off) or an https address");
        r.Name(a, "analytics", "dependencyStatus", s.dependencyStatus);
    }
    if (const Json* c = r.Section("countryLookup")) {
        r.Unknown(c, "countryLookup", {"enabled", "host", "timeoutSec"});
        r.Flag(c, "countryLookup", "enabled", s.countryLookupEnabled);
        r.Text(c, "countryLookup", "host", s.countryHost, ValidHost, "must be an http or https address");
        while (!s.countryHost.empty() && s.countryHost.back() == '/') s.countryHost.pop_back();
        r.Seconds(c, "countryLookup", "timeoutSec", s.countryTimeoutSec);
    }
    if (const Json* c = r.Section("consent")) {
        r.Unknown(
            c, "consent",
            {"testDeviceId", "status", "statusAfterDismiss", "formAvailable", "updateError", "loadError", "showError"});
        r.Text(c, "consent", "testDeviceId", s.consentTestDeviceId, ValidDeviceId,
               "must be 32 upper-case hexadecimal digits");
        r.Name(c, "consent", "status", s.consentStatus);
        r.Name(c, "consent", "statusAfterDismiss", s.consentStatusAfterDismiss);
        r.Flag(c, "consent", "formAvailable", s.consentFormAvailable);
        // Any text is accepted for the three errors, including an empty one, which lets a later
        // file clear an error set by an earlier one.
        r.Text(c, "consent", "updateError", s.consentUpdateError, nullptr, "must be text");
        r.Text(c, "consent", "loadError", s.consentLoadError, nullptr, "must be text");
        r.Text(c, "consent", "showError", s.consentShowError, nullptr, "must be text");
    }
    if (const Json* u = r.Section("inAppUpdate")) {
        r.Unknown(u, "inAppUpdate", {"checkError", "availability", "immediateError", "flexibleError"});
        r.Name(u, "inAppUpdate", "checkError", s.updateCheckError);
        r.Name(u, "inAppUpdate", "availability", s.updateAvailability);
        r.Name(u, "inAppUpdate", "immediateError", s.immediateUpdateError);
        r.Name(u, "inAppUpdate", "flexibleError", s.flexibleUpdateError);
    }
    if (const Json* v = r.Section("review")) {
        r.Unknown(v, "review", {"requestError", "launchError"});
        r.Name(v, "review", "requestError", s.reviewRequestError);
        r.Name(v, "review", "launchError", s.reviewLaunchError);
    }
    return s;
}

// The reference leads to the shared value, so a later Set or Reload changes what it shows; copy
// the settings to keep a snapshot.
const ServiceSettings& ServiceSettings::Current() {
    if (!Stored()) Stored() = Load();
    return *Stored();
}

// When called before the first Current, this also keeps the files from being read.
void ServiceSettings::Set(const ServiceSettings& settings) { Stored() = settings; }

void ServiceSettings::Reload() { Stored() = Load(); }

// An empty path removes the override.
void ServiceSettings::SetOverrideFile(std::string path) {
    OverrideFile() = std::move(path);
    // Read at once, so a missing or bad file is reported when the run starts.
    Stored() = Load();
}

}  // namespace sdk
