/*
 * Covers the path from the files on disk to a text on screen: the locale list and tables are
 * loaded by InitializationOperation, a locale is selected, and lookups fall back to English and
 * then to the key itself. LocalizationSettings is static, so the fixture resets it around each
 * test. Tests of broken files build a temporary assets folder first and then initialize; the
 * others use the assets root as it stands, or a list given to UseLocales.
 */
#include "sdk/localization/LocalizationSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "sdk/localization/StringTable.h"

using namespace engine;
using sdk::Locale;
using sdk::LocalizationSettings;

namespace {

// A throw-away assets folder holding only the files a test writes.
class TempAssets {
public:
    // The old root is remembered before it is replaced, because it is shared by the whole process.
    // The random number keeps test programs that run at the same time out of each other's folder.
    TempAssets() : previous(Assets::Root()) {
        root = std::filesystem::temp_directory_path() / ("ringfall-l10n-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "Localization");
        Assets::SetRoot(root.string());
    }
    ~TempAssets() {
        Assets::SetRoot(previous);
        // The error-code form does not throw when removal fails, which matters in a destructor: an
        // exception there would end the program.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // The temporary stream is destroyed at the end of the statement, so the text is on file before
    // the next line loads it. Writing the same name again replaces the old content.
    void Write(const std::string& relative, const std::string& text) const { std::ofstream(root / relative) << text; }

private:
    std::string previous;
    std::filesystem::path root;
};

class LocalizationSettingsTest : public ::testing::Test {
protected:
    LocalizationSettingsTest() { LocalizationSettings::Reset(); }
    ~LocalizationSettingsTest() override { LocalizationSettings::Reset(); }
    // Returns the address of the entry in the list itself, not of a copy, because
    // SetSelectedLocale refuses a locale that is not from the list. It gives null for an unknown
    // code.
    static const Locale* Find(const std::string& code) {
        for (const Locale& l : LocalizationSettings::AvailableLocales())
            if (l.code() == code) return &l;
        return nullptr;
    }
    LogCapture log;
};

constexpr const char* THREE_LOCALES =
    R"({"locales": [{"code": "en", "name": "English"}, {"code": "fr", "name": "Français"},
                    {"code": "de", "name": "Deutsch"}]})";

}  // namespace

TEST_F(LocalizationSettingsTest, AMissingKeyGivesEnglishAfterOneWarning) {
    TempAssets assets;
    assets.Write("Localization/Locales.json", THREE_LOCALES);
    assets.Write("Localization/en.json", R"({"hud.score": "Score", "pause.resume": "Resume"})");
    assets.Write("Localization/fr.json", R"({"hud.score": "Score FR"})");
    assets.Write("Localization/de.json", R"({"hud.score": "Punkte", "pause.resume": "Fortsetzen"})");

    // The operation is already done when it returns, so the tests can look at the results without
    // running frames.
    EXPECT_TRUE(LocalizationSettings::InitializationOperation()->isDone());
    // Gaps are reported while loading, one line for the French table's single missing key; the
    // complete German table adds none.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Localization: Localization/fr.json has no \"pause.resume\"; English used"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("pause.resume", Find("fr")), "Resume");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("hud.score", Find("fr")), "Score FR");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("pause.resume", Find("de")), "Fortsetzen");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "lookups add no lines";
}

TEST_F(LocalizationSettingsTest, AMalformedTableGivesOneErrorNamingTheFileAndEnglish) {
    // The cases are text cut short, a root that is not an object, a value that is not a string, a
    // key with a control character, a "meta." field of the wrong type, one that is not accepted at
    // all, and an empty file. `mentions` is what the error must name besides the file, where there
    // is something more exact than the file.
    struct Case {
        const char* content;
        const char* mentions;
    };
    for (const Case& c :
         {Case{"{\"hud.score\": \"Punkte\",", "Localization/de.json"}, Case{"[\"Punkte\"]", "Localization/de.json"},
          Case{"{\"hud.score\": 5}", "\"hud.score\""}, Case{"{\"hud\\rscore\": 5}", "\"hud\\rscore\""},
          Case{"{\"meta.review\": 3}", "\"meta.review\""}, Case{"{\"meta.author\": \"Kim\"}", "\"meta.author\""},
          Case{"", "Localization/de.json"}}) {
        // The fixture resets once per test, so each round has to drop the tables and log lines of
        // the round before.
        LocalizationSettings::Reset();
        log.Clear();
        TempAssets assets;
        assets.Write("Localization/Locales.json", THREE_LOCALES);
        assets.Write("Localization/en.json", R"({"hud.score": "Score"})");
        assets.Write("Localization/fr.json", R"({"hud.score": "Score FR"})");
        assets.Write("Localization/de.json", c.content);
        LocalizationSettings::InitializationOperation();
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.content;
        EXPECT_NE(errors[0].find("Localization/de.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
        // The key with a carriage return must appear in escaped form, or it would break the log
        // entry into two lines.
        EXPECT_EQ(errors[0].find_first_of("\r\n"), std::string::npos) << "one line: " << errors[0];
        // A refused table is replaced by English as a whole, so its missing keys are not reported
        // on top of the error.
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << c.content;
        EXPECT_EQ(LocalizationSettings::GetLocalizedString("hud.score", Find("de")), "Score") << c.content;
        // The damage stays with the one table: French still has its own text.
        EXPECT_EQ(LocalizationSettings::GetLocalizedString("hud.score", Find("fr")), "Score FR");
    }
}

// The lists fail in four ways: no entries, an entry without a name, two codes that differ just in
// case and so count as duplicates, and text that is not JSON. Each gives one error and leaves
// English usable.
TEST_F(LocalizationSettingsTest, ABrokenLocaleListLeavesEnglishOnly) {
    TempAssets assets;
    assets.Write("Localization/en.json", R"({"hud.score": "Score"})");
    for (const char* list :
         {"{\"locales\": []}", "{\"locales\": [{\"code\": \"en\"}]}",
          "{\"locales\": [{\"code\": \"fr\", \"name\": \"a\"}, {\"code\": \"FR\", \"name\": \"b\"}]}", "nonsense"}) {
        LocalizationSettings::Reset();
        log.Clear();
        assets.Write("Localization/Locales.json", list);
        LocalizationSettings::InitializationOperation();
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << list;
        ASSERT_EQ(LocalizationSettings::AvailableLocales().size(), 1u) << list;
        EXPECT_EQ(LocalizationSettings::AvailableLocales()[0].code(), "en");
    }
}

// The second lookup returns the key again without a second warning, so a label that asks
// repeatedly cannot flood the log.
TEST_F(LocalizationSettingsTest, AKeyNoTableHasComesBackAsItselfWithOneWarning) {
    LocalizationSettings::InitializationOperation();
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("no.such.key"), "no.such.key");
    EXPECT_EQ(LocalizationSettings::GetLocalizedString("no.such.key"), "no.such.key");
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Localization: no text for \"no.such.key\" in any table"});
}

// UseLocales supplies the list but does not publish it; that happens at initialization.
TEST_F(LocalizationSettingsTest, NothingIsListedOrSelectedBeforeInitialization) {
    LocalizationSettings::UseLocales({Locale("en", "English")});
    EXPECT_TRUE(LocalizationSettings::AvailableLocales().empty());
    EXPECT_EQ(LocalizationSettings::SelectedLocale(), nullptr);
    EXPECT_FALSE(LocalizationSettings::IsInitialized());
    LocalizationSettings::InitializationOperation();
    EXPECT_EQ(LocalizationSettings::AvailableLocales().size(), 1u);
}

// Of the four calls, two are real changes. Choosing "fr" fires, choosing it again does not, and
// null fires as "none". The last locale has the code "fr" but is not the listed object, so it
// brings a warning, no event, and the selection stays null.
TEST_F(LocalizationSettingsTest, TheChangedEventFiresOncePerRealChange) {
    LocalizationSettings::UseLocales({Locale("en", "English"), Locale("fr", "Français")});
    LocalizationSettings::InitializationOperation();
    std::vector<std::string> seen;
    LocalizationSettings::SelectedLocaleChanged().Add([&](const Locale* l) { seen.push_back(l ? l->code() : "none"); });
    LocalizationSettings::SetSelectedLocale(Find("fr"));
    LocalizationSettings::SetSelectedLocale(Find("fr"));
    LocalizationSettings::SetSelectedLocale(nullptr);
    const Locale stranger("fr", "Not from the list");
    LocalizationSettings::SetSelectedLocale(&stranger);
    EXPECT_EQ(seen, (std::vector<std::string>{"fr", "none"}));
    EXPECT_EQ(LocalizationSettings::SelectedLocale(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "a locale from elsewhere is refused";
}

// The first part of the code, up to "-" or "_", must be exactly two letters and is lower-cased:
// "ZH-TW" gives "zh". "fil" is too long, "-x" starts with an empty part and "z1" has a digit, so
// they have no culture.
TEST(CultureInfoTest, TheLanguageIsTheCodesFirstTwoLetterSubtag) {
    const std::pair<const char*, const char*> cases[] = {
        {"zh-cn", "zh"}, {"ZH-TW", "zh"}, {"pt-br", "pt"},  {"sr-latn-rs", "sr"}, {"en", "en"},
        {"nb_NO", "nb"}, {"-x", nullptr}, {"fil", nullptr}, {"", nullptr},        {"z1", nullptr}};
    for (const auto& [code, language] : cases) {
        const Locale locale(code, "");
        if (!language) {
            EXPECT_EQ(locale.culture(), nullptr) << code;
        } else {
            ASSERT_NE(locale.culture(), nullptr) << code;
            EXPECT_EQ(locale.culture()->twoLetterISOLanguageName, language) << code;
        }
    }
}

// Places are filled by number, not by order, so "{1} / {0}" with a and b gives "b / a". With one
// argument, "{2}" has nothing to show and stays as written, as do "{x}" and a lone brace.
TEST(StringTableTest, FormatFillsNumberedPlaces) {
    EXPECT_EQ(sdk::StringTable::Format("Level {0}", {"7"}), "Level 7");
    EXPECT_EQ(sdk::StringTable::Format("{1} / {0}", {"a", "b"}), "b / a");
    EXPECT_EQ(sdk::StringTable::Format("{2} {x} {", {"a"}), "{2} {x} {") << "unknown places stay";
    EXPECT_EQ(sdk::StringTable::Format("第{0}关", {"12"}), "第12关");
}

// The tables the game ships: all complete, loading without a line, placeholders kept.
TEST_F(LocalizationSettingsTest, TheShippedTablesAreCompleteAndLoadCleanly) {
    LocalizationSettings::InitializationOperation();
    // GoogleTest evaluates the streamed message just on failure, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    // A locale's position is the index saved under "SelectedLocaleIndex": the first fourteen
    // never move, new ones come after them.
    std::vector<std::string> codes;
    for (const Locale& l : LocalizationSettings::AvailableLocales()) codes.push_back(l.code());
    const std::vector<std::string> saved = {"en", "fr",    "de",    "es", "pt-br", "it", "ru",
                                            "tr", "nb-no", "zh-cn", "ar", "fa",    "he", "ur"};
    // This has to stop the test when the list is short, since the lines below step 14 entries past
    // its start.
    ASSERT_GE(codes.size(), 24u);
    EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.begin() + 14), saved);
    std::set<std::string> awaitingReview;
    for (const std::string& code : codes) {
        const std::optional<sdk::StringTable> table = sdk::StringTable::Load("Localization/" + code + ".json");
        ASSERT_TRUE(table) << code;
        if (!table->review().empty()) {
            EXPECT_EQ(table->review(), "awaiting native review") << code;
            awaitingReview.insert(code);
        }
    }
    // The search begins after the fourteen fixed positions, so a new language inserted among them
    // fails here too. These eight must also carry the review mark, so removing it from one of
    // their tables means changing this list.
    for (const char* added : {"ja", "ko", "hi", "th", "vi", "id", "pl", "uk"}) {
        EXPECT_NE(std::find(codes.begin() + 14, codes.end(), added), codes.end()) << added;
        EXPECT_TRUE(awaitingReview.contains(added)) << added << " is marked for review";
    }

    const std::optional<sdk::StringTable> english = sdk::StringTable::Load("Localization/en.json");
    ASSERT_TRUE(english);
    // Matches places with a single digit, "{0}" to "{9}".
    const std::regex place(R"(\{\d\})");
    for (const Locale& l : LocalizationSettings::AvailableLocales()) {
        const std::optional<sdk::StringTable> table = sdk::StringTable::Load("Localization/" + l.code() + ".json");
        ASSERT_TRUE(table) << l.code();
        // Equal sizes, together with every English key being found below, prove that both tables
        // hold the same keys.
        EXPECT_EQ(table->size(), english->size()) << l.code() << " has keys English lacks";
        EXPECT_EQ(*table->Find("language.name"), l.displayName()) << l.code();
        for (const std::string& key : english->keys()) {
            const std::string* text = table->Find(key);
            ASSERT_NE(text, nullptr) << l.code() << " " << key;
            const std::string& source = *english->Find(key);
            // Counts the places in a text. Comparing just the counts lets a translation put them
            // in another order.
            const auto count = [&](const std::string& s) {
                return std::distance(std::sregex_iterator(s.begin(), s.end(), place), std::sregex_iterator());
            };
            EXPECT_EQ(count(*text), count(source)) << l.code() << " " << key;
        }
        EXPECT_TRUE(Assets::Read("Resources/Flags/flag_" + l.code() + ".png")) << "flag for " << l.code();
    }
}
