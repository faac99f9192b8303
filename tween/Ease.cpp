/*
 * Maps a tween's progress to an eased value and converts between curves and their names. Evaluate
 * settles the ends itself and passes what lies between to EvaluateExact, which picks the formula
 * and works in double. The name table is indexed by the enum's value in both directions, so
 * lookups depend on the two sharing one order.
 */
#include "tween/Ease.h"

#include <array>
#include <cmath>

namespace tween {

namespace {

constexpr double PI = 3.14159265358979323846;

// Dips below zero before it rises: at p = 0.5 it gives 0.125 - 0.5 = -0.375. Callers must accept
// results outside 0 to 1.
double InBack(double p) { return p * p * p - p * std::sin(PI * p); }

// Four parabolas that meet at height 1, where p is 4/11, 8/11 and 9/10. The second sinks to 0.7 at
// p = 6/11. Changing one arc's constants alone would make the curve jump at a joint.
double OutBounce(double p) {
    if (p < 4.0 / 11.0) return 121.0 * p * p / 16.0;
    if (p < 8.0 / 11.0) return 363.0 / 40.0 * p * p - 99.0 / 10.0 * p + 17.0 / 5.0;
    if (p < 9.0 / 10.0) return 4356.0 / 361.0 * p * p - 35442.0 / 1805.0 * p + 16061.0 / 1805.0;
    return 54.0 / 5.0 * p * p - 513.0 / 25.0 * p + 268.0 / 25.0;
}

// Swings to both sides of zero while its size grows from 2^-10 to 1. The sine makes 3.25 turns, so
// it peaks exactly at p = 1.
double InElastic(double p) { return std::sin(13.0 * PI / 2.0 * p) * std::pow(2.0, 10.0 * (p - 1.0)); }

// The families are written as their "in" curve; "out" mirrors it and "in-out" joins the two halves.
double Out(double (*in)(double), double p) { return 1.0 - in(1.0 - p); }
// The halves meet at 0.5 when in(1) is 1. With InQuad, 0.25 gives 0.125 and 0.75 gives 0.875.
double InOut(double (*in)(double), double p) { return p < 0.5 ? 0.5 * in(2.0 * p) : 1.0 - 0.5 * in(2.0 - 2.0 * p); }

double InSine(double p) { return 1.0 - std::cos(p * PI / 2.0); }
double InQuad(double p) { return p * p; }
double InCubic(double p) { return p * p * p; }
double InQuart(double p) { return p * p * p * p; }
double InQuint(double p) { return p * p * p * p * p; }
// At p = 0 this is 2^-10, about 0.001, and not zero; Evaluate supplies the exact 0 there.
double InExpo(double p) { return std::pow(2.0, 10.0 * p - 10.0); }
double InCirc(double p) { return 1.0 - std::sqrt(1.0 - p * p); }
// Bounce is the family written as its "out" curve, so the mirroring runs the other way and the
// switch calls OutBounce directly.
double InBounce(double p) { return 1.0 - OutBounce(1.0 - p); }

// A value outside the enum matches no case and falls through to p, which is the linear curve.
double EvaluateExact(Ease ease, double p) {
    switch (ease) {
        case Ease::Linear: return p;
        case Ease::InSine: return InSine(p);
        case Ease::OutSine: return Out(InSine, p);
        case Ease::InOutSine: return InOut(InSine, p);
        case Ease::InQuad: return InQuad(p);
        case Ease::OutQuad: return Out(InQuad, p);
        case Ease::InOutQuad: return InOut(InQuad, p);
        case Ease::InCubic: return InCubic(p);
        case Ease::OutCubic: return Out(InCubic, p);
        case Ease::InOutCubic: return InOut(InCubic, p);
        case Ease::InQuart: return InQuart(p);
        case Ease::OutQuart: return Out(InQuart, p);
        case Ease::InOutQuart: return InOut(InQuart, p);
        case Ease::InQuint: return InQuint(p);
        case Ease::OutQuint: return Out(InQuint, p);
        case Ease::InOutQuint: return InOut(InQuint, p);
        case Ease::InExpo: return InExpo(p);
        case Ease::OutExpo: return Out(InExpo, p);
        case Ease::InOutExpo: return InOut(InExpo, p);
        case Ease::InCirc: return InCirc(p);
        case Ease::OutCirc: return Out(InCirc, p);
        case Ease::InOutCirc: return InOut(InCirc, p);
        case Ease::InBack: return InBack(p);
        case Ease::OutBack: return Out(InBack, p);
        case Ease::InOutBack: return InOut(InBack, p);
        case Ease::InElastic: return InElastic(p);
        case Ease::OutElastic: return Out(InElastic, p);
        case Ease::InOutElastic: return InOut(InElastic, p);
        case Ease::InBounce: return InBounce(p);
        case Ease::OutBounce: return OutBounce(p);
        case Ease::InOutBounce: return InOut(InBounce, p);
    }
    return p;
}

// Must follow the order of Ease. Leaving out an entry still compiles: later names shift and the
// last slot becomes an empty string.
constexpr std::array<std::string_view, EASE_COUNT> NAMES = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares with '_' and '-' in `text` skipped, ignoring case.
bool SameName(std::string_view text, std::string_view name) {
    // Counts the characters of name matched so far. The check at the end rejects text that stops
    // early, such as "In" against "InQuad".
    size_t j = 0;
    for (char c : text) {
        if (c == '_' || c == '-') continue;
        if (j >= name.size() || Lower(c) != Lower(name[j])) return false;
        ++j;
    }
    return j == name.size();
}

}  // namespace

// The negated test also catches NaN, which returns 0.
float Evaluate(Ease ease, float p) {
    // The ends are exact, so a tween at p = 0 or 1 sits exactly on its start or end value.
    if (!(p > 0.0f)) return 0.0f;
    if (p >= 1.0f) return 1.0f;
    return static_cast<float>(EvaluateExact(ease, p));
}

std::string_view EaseName(Ease ease) {
    const int index = static_cast<int>(ease);
    return (index >= 0 && index < EASE_COUNT) ? NAMES[static_cast<size_t>(index)] : std::string_view("Linear");
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (int i = 0; i < EASE_COUNT; ++i) {
        const std::string_view candidate = NAMES[static_cast<size_t>(i)];
        if (SameName(name, candidate)) return static_cast<Ease>(i);
        // Accepts an "ease" prefix, so "ease-in-quad" finds InQuad: the remaining "-in-quad" loses
        // its dashes in SameName. "ease" alone matches nothing.
        if (name.size() > 4 && SameName(name.substr(0, 4), "ease") && SameName(name.substr(4), candidate))
            return static_cast<Ease>(i);
    }
    return std::nullopt;
}

}  // namespace tween
